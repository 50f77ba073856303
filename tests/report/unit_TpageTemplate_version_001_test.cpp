/*
 * Renders small templates against JSON values and compares the whole output string, then requires
 * an EpageTemplateError for text that cannot be parsed. Both tests go through Render, which builds
 * a template with an asset lookup that knows one name and collects the page in a fresh string.
 */
#include "report/unit_TpageTemplate_version_001.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

const std::string_view kAsset = "body { color: red }\n";

std::string Render(std::string_view text, const json& values) {
  // Null tells the template that there is no such asset, which is what makes "{{asset nothing}}"
  // fail below. The lookup hands out a pointer, so the text it names is a constant of the file and
  // not a local.
  const TpageTemplate page(text, [](std::string_view name) -> const std::string_view* {
    return name == "style" ? &kAsset : nullptr;
  });
  std::string out;
  page.Render(values, out);
  return out;
}

struct Tcase {
  const char* Label;
  const char* Template;
  json Values;
  const char* Page;
};

TEST(PageTemplate, FillsEachKindOfSlot) {
  const Tcase cases[] = {
      {"text is escaped", "<p title=\"{{t}}\">{{t}}</p>", {{"t", "<b>\"x\" & 'y'</b>"}},
       "<p title=\"&lt;b&gt;&quot;x&quot; &amp; &#39;y&#39;&lt;/b&gt;\">&lt;b&gt;&quot;x&quot; &amp; &#39;y&#39;&lt;/b&gt;</p>"},
      {"numbers as written, a missing name empty", "[{{n}}|{{gone}}]", {{"n", 42}}, "[42|]"},
      {"json for a script block", "<script>{{json d}}</script>", {{"d", {{"a", "</script>"}}}},
       "<script>{\"a\":\"\\u003c/script\\u003e\"}</script>"},
      {"an asset as it is", "<style>\n{{asset style}}</style>", json::object(), "<style>\nbody { color: red }\n</style>"},
      {"a block per element", "{{#xs}}<i>{{v}}</i>{{/xs}}", {{"xs", {{{"v", "a"}}, {{"v", "b"}}}}}, "<i>a</i><i>b</i>"},
      {"\".\" is the element", "{{#xs}}{{.}},{{/xs}}", {{"xs", {"p", "q"}}}, "p,q,"},
      {"a name found outward", "{{#xs}}{{v}}{{w}};{{/xs}}", {{"w", "!"}, {"xs", {{{"v", "a"}}, {{"v", "b"}}}}},
       "a!;b!;"},
      {"true, an object and a string once; false, null, \"\" and [] not",
       "{{#t}}T{{/t}}{{#o}}{{k}}{{/o}}{{#s}}S{{/s}}{{#f}}F{{/f}}{{#z}}Z{{/z}}{{#e}}E{{/e}}{{#a}}A{{/a}}",
       {{"t", true}, {"o", {{"k", "O"}}}, {"s", "x"}, {"f", false}, {"z", nullptr}, {"e", ""}, {"a", json::array()}},
       "TOS"},
      {"an inverted block for what is not there", "{{^f}}F{{/f}}{{^t}}T{{/t}}{{^gone}}G{{/gone}}",
       {{"f", false}, {"t", true}}, "FG"},
      {"'-' drops the white space beside a tag", "<ul>\n  {{- #xs}}<li>{{.}}</li>{{/xs -}}\n</ul>\n{{-}}  \n<p>",
       {{"xs", {"1", "2"}}}, "<ul><li>1</li><li>2</li></ul><p>"},
      {"comments leave nothing", "a{{! a note }}b\n{{! dropped with its line -}}\nc", json::object(), "ab\nc"},
  };
  // The rows share one test, so the label is what tells which of them failed.
  for (const Tcase& c : cases) EXPECT_EQ(Render(c.Template, c.Values), c.Page) << c.Label;
}

TEST(PageTemplate, RefusesTemplatesThatDoNotParse) {
  // In turn: a block left open, an end without a start, an end with another block's name, an
  // unknown asset, and a tag without its closing braces.
  for (const char* text : {"{{#a}}open", "{{/a}}", "{{#a}}{{/b}}", "{{asset nothing}}", "{{a"}) {
    EXPECT_THROW(Render(text, json::object()), EpageTemplateError) << text;
  }
}

}  // namespace
