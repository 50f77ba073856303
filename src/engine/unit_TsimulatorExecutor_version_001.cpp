#include "battle/unit_Tsimulator_version_001.h"

// Placeholder until the executor lands.
void TSimulator::ExecuteInstruction(TSimulatorProcessQueue&, TPSpaceArray&) {}
