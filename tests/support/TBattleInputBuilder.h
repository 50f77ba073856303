// Builds the bytes of a Settings.bin: a settings block, then a warrior count
// and entries, with helpers to cut the file short for damaged-input tests.
#ifndef VELDERAN_TESTS_SUPPORT_TBATTLEINPUTBUILDER_H_
#define VELDERAN_TESTS_SUPPORT_TBATTLEINPUTBUILDER_H_

#include <sstream>
#include <string>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "driver/unit_StreamHelpers_version_001.h"

struct TBattleInputBuilder {
  // The settings block of `settings`.
  static std::string Block(const TsimulatorSettings& settings) {
    std::ostringstream out;
    (void)settings.SaveToStream(out);
    return out.str();
  }
  static std::string Integer(int32_t value) {
    std::ostringstream out;
    (void)WriteIntegerToStream(out, value);
    return out.str();
  }
  static std::string Text(const std::string& text) {
    std::ostringstream out;
    (void)WriteStringToStream(out, text);
    return out.str();
  }
  static std::string Entry(const std::string& name, const std::string& path) { return Text(name) + Text(path); }
};

#endif  // VELDERAN_TESTS_SUPPORT_TBATTLEINPUTBUILDER_H_
