#include "battle/unit_TRandomWarriorPositionGenerator_version_002.h"

// Placeholder until placement lands.
TRandomWarriorPositionGenerator::TRandomWarriorPositionGenerator() {}
void TRandomWarriorPositionGenerator::SetCoreSize(int32_t n) { CoreSize = n; }
void TRandomWarriorPositionGenerator::SetBlockSize(int32_t n) { BlockSize = n; }
void TRandomWarriorPositionGenerator::UpdateSegmentCapacity() {}
void TRandomWarriorPositionGenerator::Reset() {}
bool TRandomWarriorPositionGenerator::NextPosition(int32_t&) { return false; }
