/*
 * Parses template text into a tree of nodes in the constructor and walks that tree in Render,
 * appending text and filled slots to a string. Trimming, asset lookup and syntax errors are dealt
 * with while parsing, so rendering only looks up names and escapes their values. Blocks nest as
 * child lists, and a stack of scopes follows the recursion through them. The tree does not change
 * after construction, which lets one template render many values.
 */
#include "report/unit_TpageTemplate_version_001.h"

#include "report/unit_HtmlHelpers_version_001.h"

using nlohmann::json;

// Defined here and not in the header, so code that includes the header does not depend on the node
// layout. Children stays empty in the kinds that are not blocks.
struct TpageTemplate::Tnode {
  enum class Tkind { Text, Escaped, Json, Section, Inverted };
  Tkind Kind = Tkind::Text;
  std::string Text;             // Text: the bytes; otherwise the name
  std::vector<Tnode> Children;  // Section, Inverted: the block
};

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The number 0 and an empty object count as true here, so a block over a count of 0 is still
// rendered.
bool Falsy(const json* value) {
  return value == nullptr || value->is_null() || (value->is_boolean() && !value->get<bool>()) ||
         (value->is_string() && value->get_ref<const std::string&>().empty()) ||
         (value->is_array() && value->empty());
}

// The value of `name` in the innermost of `scopes` that has it.
const json* Find(const std::vector<const json*>& scopes, const std::string& name) {
  if (name == ".") return scopes.back();
  for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
    // Scopes that are not objects, such as a string element of an array, are passed over. A member
    // that holds null still counts as found and hides one of the same name further out.
    if ((*scope)->is_object()) {
      const auto found = (*scope)->find(name);
      if (found != (*scope)->end()) return &*found;
    }
  }
  return nullptr;
}

}  // namespace

TpageTemplate::TpageTemplate(std::string_view text, const TassetLookup& assets) {
  using Tkind = Tnode::Tkind;
  // The pointers stay valid because a list grows only while it is innermost: nothing is appended
  // to a parent's list, which could move the child, until the child's block is closed.
  std::vector<std::vector<Tnode>*> open{&Nodes};  // the node lists being filled, innermost last
  std::vector<std::string> names;                 // the names of the open blocks
  bool trimNext = false;                          // the last tag drops the white space after it
  const auto addText = [&](std::string_view piece, bool trimEnd) {
    if (trimNext)
      while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
    if (trimEnd)
      while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
    trimNext = false;
    if (piece.empty()) return;
    std::vector<Tnode>& nodes = *open.back();
    if (nodes.empty() || nodes.back().Kind != Tkind::Text) nodes.push_back({Tkind::Text, {}, {}});
    nodes.back().Text += piece;
  };
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find("{{", at);
    if (start == std::string_view::npos) {
      addText(text.substr(at), false);
      break;
    }
    const size_t end = text.find("}}", start + 2);
    if (end == std::string_view::npos)
      throw EpageTemplateError("a tag that is not closed: " + std::string(text.substr(start, 40)));
    std::string_view tag = text.substr(start + 2, end - start - 2);
    bool trimBefore = false, trimAfter = false;
    // A lone '-' has to be tested first: the branch below would take it as the leading sign and
    // trim only the white space before the tag.
    if (tag == "-") {
      trimBefore = trimAfter = true;
      tag = {};
    } else {
      if (!tag.empty() && tag.front() == '-') trimBefore = true, tag.remove_prefix(1);
      if (!tag.empty() && tag.back() == '-') trimAfter = true, tag.remove_suffix(1);
    }
    tag = Trimmed(tag);
    // The text before the tag goes into the list that is open now, before a block tag changes
    // which list that is.
    addText(text.substr(at, start - at), trimBefore);
    at = end + 2;
    if (tag.empty() || tag.front() == '!') {
      // a comment, or only the trimming
    } else if (tag.front() == '#' || tag.front() == '^') {
      const std::string name(Trimmed(tag.substr(1)));
      std::vector<Tnode>& nodes = *open.back();
      nodes.push_back({tag.front() == '#' ? Tkind::Section : Tkind::Inverted, name, {}});
      open.push_back(&nodes.back().Children);
      names.push_back(name);
    } else if (tag.front() == '/') {
      const std::string name(Trimmed(tag.substr(1)));
      if (names.empty() || names.back() != name) throw EpageTemplateError("{{/" + name + "}} closes no open block");
      open.pop_back();
      names.pop_back();
    } else if (tag.substr(0, 5) == "json ") {
      open.back()->push_back({Tkind::Json, std::string(Trimmed(tag.substr(5))), {}});
    } else if (tag.substr(0, 6) == "asset ") {
      const std::string_view name = Trimmed(tag.substr(6));
      const std::string_view* asset = assets(name);
      if (asset == nullptr) throw EpageTemplateError("no asset '" + std::string(name) + "'");
      const bool keep = trimNext;  // the asset is text of the page, not of the template
      trimNext = false;
      // Becomes part of a text node, so Render copies the asset without escaping it.
      addText(*asset, false);
      trimNext = keep;
    } else {
      open.back()->push_back({Tkind::Escaped, std::string(tag), {}});
    }
    trimNext = trimAfter;
  }
  if (!names.empty()) throw EpageTemplateError("{{#" + names.back() + "}} is not closed");
}

// Stands here because destroying the node lists needs the complete Tnode, which the header only
// declares.
TpageTemplate::~TpageTemplate() = default;

void TpageTemplate::Render(const json& values, std::string& out) const {
  std::vector<const json*> scopes{&values};
  RenderNodes(Nodes, scopes, out);
}

void TpageTemplate::RenderNodes(const std::vector<Tnode>& nodes, std::vector<const json*>& scopes, std::string& out) {
  using Tkind = Tnode::Tkind;
  for (const Tnode& node : nodes) {
    switch (node.Kind) {
      case Tkind::Text:
        out += node.Text;
        break;
      case Tkind::Escaped: {
        const json* value = Find(scopes, node.Text);
        // Strings go in without their JSON quotes; other values use their JSON text, so the number
        // 5 gives 5 and true gives true.
        if (value != nullptr && !value->is_null())
          out += EscapeHtml(value->is_string() ? value->get_ref<const std::string&>() : value->dump());
        break;
      }
      case Tkind::Json: {
        const json* value = Find(scopes, node.Text);
        // A missing name becomes null, so the script block still holds valid JSON.
        out += JsonForScriptBlock(value != nullptr ? *value : json());
        break;
      }
      case Tkind::Section: {
        const json* value = Find(scopes, node.Text);
        if (Falsy(value)) break;
        if (value->is_array()) {
          for (const json& element : *value) {
            scopes.push_back(&element);
            RenderNodes(node.Children, scopes, out);
            scopes.pop_back();
          }
        } else {
          scopes.push_back(value);
          RenderNodes(node.Children, scopes, out);
          scopes.pop_back();
        }
        break;
      }
      case Tkind::Inverted:
        if (Falsy(Find(scopes, node.Text))) RenderNodes(node.Children, scopes, out);
        break;
    }
  }
}
