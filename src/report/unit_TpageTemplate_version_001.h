// A page template: HTML text with slots that a JSON value fills, so that the
// report's markup lives in its own file (report_page.html) and the code
// supplies values only. Every value goes in through the escaping of its
// slot; a value can never add markup.
//
//   {{name}}              the value's text, HTML-escaped (EscapeHtml): for
//                         element content and quoted attribute values
//   {{json name}}         the value as JSON for a <script type=
//                         "application/json"> block (JsonForScriptBlock)
//   {{asset name}}        an asset of the page's own (its style sheet and
//                         scripts), as it is
//   {{#name}}...{{/name}} the block once for each element of an array, once
//                         for any other value but false, null, "" and []
//   {{^name}}...{{/name}} the block once when the value is one of those
//   {{! text }}           nothing
//   {{-}}                 nothing, and the white space around it goes too
//
// A '-' just inside the braces of any tag ("{{- name}}", "{{#name -}}")
// removes the white space, line breaks included, before or after the tag:
// the template may be laid out on lines that the page does not have.
//
// A name is looked up in the element or object of the innermost block that
// has it, then outward to the whole value; "." is the innermost element
// itself. A name found nowhere is empty. Immutable once made; any thread.
#ifndef VELDERAN_REPORT_UNIT_TPAGETEMPLATE_VERSION_001_H_
#define VELDERAN_REPORT_UNIT_TPAGETEMPLATE_VERSION_001_H_

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// A template that does not parse: an unknown tag, a block left open or
// closed twice, an asset that does not exist.
class EpageTemplateError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TpageTemplate {
 public:
  // The asset of a name, or nothing: the template's {{asset name}} slots
  // are resolved when it is made.
  using TassetLookup = std::function<const std::string_view*(std::string_view name)>;

  // Parses `text`. Throws EpageTemplateError.
  TpageTemplate(std::string_view text, const TassetLookup& assets);
  ~TpageTemplate();
  TpageTemplate(const TpageTemplate&) = delete;
  TpageTemplate& operator=(const TpageTemplate&) = delete;

  // The page for `values`, appended to `out`.
  void Render(const nlohmann::json& values, std::string& out) const;

 private:
  struct Tnode;
  static void RenderNodes(const std::vector<Tnode>& nodes, std::vector<const nlohmann::json*>& scopes,
                          std::string& out);

  std::vector<Tnode> Nodes;  // the top level, in order
};

#endif  // VELDERAN_REPORT_UNIT_TPAGETEMPLATE_VERSION_001_H_
