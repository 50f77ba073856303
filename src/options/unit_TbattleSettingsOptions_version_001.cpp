/*
 * Each row of the settings table becomes one CLI11 option, with a validator and a callback that
 * both work from that row. CLI11 runs the validator on the text first, and the callback then
 * writes the field of the caller's settings. Ranges are shown in the help but not enforced here.
 */
#include "options/unit_TbattleSettingsOptions_version_001.h"

#include "core/unit_NumberText_version_001.h"

namespace {

constexpr const char* kGroup = "battle settings (default in brackets)";

// Refuses what is not a value of `row` on the command line (a 32-bit
// integer, or one of the row's names).
CLI::Validator ValueOf(const TsettingDescription& row) {
  // The lambda holds `row` by reference, so the row must outlive the parse, as rows of the table
  // do but a local copy would not. An empty string tells CLI11 that the value is accepted.
  return CLI::Validator(
      [&row](std::string& text) -> std::string {
        if (row.Form == TsettingForm::Number) {
          int32_t value = 0;
          return ParseDecimal(text, value) ? std::string() : "'" + text + "' is not a 32-bit integer";
        }
        for (const char* name : row.Names)
          if (text == name) return {};
        return "'" + text + "' is not one of " + TbattleSettingsDescription::NameList(row);
      },
      "");
}

}  // namespace

void TbattleSettingsOptions::AddTo(CLI::App& app, TsimulatorSettings& settings) {
  for (const TsettingDescription& row : TbattleSettingsDescription::Table()) {
    std::string help = row.Help;
    if (row.ShowRange) help += ", " + std::to_string(row.Low) + " .. " + std::to_string(row.High);
    help += " [" + TbattleSettingsDescription::DefaultText(row) + "]";
    app.add_option_function<std::string>(
           row.Option,
           [&settings, &row](const std::string& text) {
             // A number goes straight to its field because Set would apply the row's range. So
             // --core-size 1 is stored here and refused later by
             // TbattleSettingsDescription::Check.
             if (row.Form == TsettingForm::Number) {
               int32_t value = 0;
               if (ParseDecimal(text, value)) settings.*row.NumberField = value;  // checked by the validator
             } else {
               (void)TbattleSettingsDescription::Set(settings, row.Key, std::string_view(text));
             }
           },
           help)
        ->check(ValueOf(row))
        ->type_name(row.TypeName)
        ->group(kGroup);
  }
}

void TbattleSettingsOptions::AddAssemblerTo(CLI::App& app, bool& cPrecedence) {
  app.add_flag("--c-precedence", cPrecedence,
               "assemble .red sources grouping chains of operators as C does; by default they group as "
               "the hills' assemblers group them (10-2*3-1 is 5, in C 3), which is what published "
               "warriors' numbers mean")
      ->group("assembler");
}
