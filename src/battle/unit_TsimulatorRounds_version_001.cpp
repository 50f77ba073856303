#include "battle/unit_Tsimulator_version_001.h"

// Placeholder until the round runner lands: a run plays no round.
void TSimulator::RunRounds() {}
void TSimulator::ClearProcessQueues() {}
void TSimulator::ScoreWinsOnly() {}
void TSimulator::ScoreWinsPlusTies() {}
void TSimulator::ScoreSurvivors() {}
