/*
 * Creates the settings with their legality table and moves the scalar fields to and from a stream.
 * Save and load must list the same fields in the same order and widths, since the block carries no
 * tags or version to realign them. The legality table is not part of the block, so loading leaves
 * it as it was.
 */
#include "config/unit_TsimulatorSettings_version_001.h"

#include "driver/unit_StreamHelpers_version_001.h"

TsimulatorSettings::TsimulatorSettings() : InstructionSet(std::make_unique<TredcodeInstructionSet>()) {
  InstructionSet->LoadPreset(0);
}

bool TsimulatorSettings::SaveToStream(std::ostream& stream) const {
  return WriteByteToStream(stream, PSpaceEnabled) && WriteIntegerToStream(stream, CoreSize) &&
         WriteIntegerToStream(stream, PSpaceSize) && WriteIntegerToStream(stream, MaxWarriorSize) &&
         WriteIntegerToStream(stream, MaxWarriors) && WriteIntegerToStream(stream, MaxProcesses) &&
         WriteIntegerToStream(stream, MaxCycles) && WriteIntegerToStream(stream, MaxRounds) &&
         WriteIntegerToStream(stream, MinDistance) && WriteByteToStream(stream, BattleType) &&
         WriteByteToStream(stream, ScoringType);
}

// The && chain fixes the reading order and stops at the first failure, so a short stream leaves a
// mix of new and old values. Ranges are not checked here; CheckSettingsForRun does that for some
// of the fields.
bool TsimulatorSettings::LoadFromStream(std::istream& stream) {
  return ReadByteFromStream(stream, PSpaceEnabled) && ReadIntegerFromStream(stream, CoreSize) &&
         ReadIntegerFromStream(stream, PSpaceSize) && ReadIntegerFromStream(stream, MaxWarriorSize) &&
         ReadIntegerFromStream(stream, MaxWarriors) && ReadIntegerFromStream(stream, MaxProcesses) &&
         ReadIntegerFromStream(stream, MaxCycles) && ReadIntegerFromStream(stream, MaxRounds) &&
         ReadIntegerFromStream(stream, MinDistance) && ReadByteFromStream(stream, BattleType) &&
         ReadByteFromStream(stream, ScoringType);
}
