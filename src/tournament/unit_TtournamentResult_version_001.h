// What a tournament is and what it gave: its warriors, its pairings with
// both (or, in a multi tournament, all) sides' scores and counters, the core
// maps of chosen pairings, and the standings computed from the pairings.
// Plain data, filled by the runner or read from part files; used on one
// thread.
#ifndef VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTRESULT_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTRESULT_VERSION_001_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"

// ORDER KIND: the names in kTournamentKindNames.
enum class TtournamentKind { RoundRobin, Benchmark, Multi };
inline constexpr const char* kTournamentKindNames[] = {"round-robin", "benchmark", "multi"};

// ORDER ROLE: the names in kWarriorRoleNames.
enum class TwarriorRole { Entrant, Opponent };
inline constexpr const char* kWarriorRoleNames[] = {"entrant", "opponent"};

struct TtournamentWarrior {
  std::string Name;  // display name, unique within the tournament
  std::string File;  // the file it was read from, as found
  std::string Hash;  // 16 hex digits over its cells and start offset
  int32_t Length = 0;
  TwarriorRole Role = TwarriorRole::Entrant;
  // The code, present when the warrior was loaded (not when read from a part).
  TinstructionArray Instructions;
  int32_t StartOffset = 0;
};

// One warrior's outcome in one pairing.
struct TpairingSide {
  int32_t Points = 0;
  int32_t Wins = 0;  // rounds it alone survived
  int32_t Losses = 0;  // rounds it did not survive
  int32_t Ties = 0;  // rounds it survived with others
  std::array<TstatisticsCount, kStatisticsCounterCount> Counters{};  // 64-bit: never wrapped
  TstatisticsCount DetailedScore = 0;
};

struct TpairingResult {
  int64_t Index = 0;
  std::vector<int32_t> Warriors;  // indexes into the warriors, in battle order
  int32_t Rounds = 0;
  std::vector<TpairingSide> Sides;  // one per entry of Warriors
  int64_t Instructions = 0;  // executed; for progress only, not reported
};

// The bit sets of one side at the end of a pairing's last round, each
// ceil(CoreSize/8) bytes, cell c in bit c%8 of byte c/8.
// ORDER MAP: owned (CurrentOwners), executed, bombed, stunned, spawned.
inline constexpr int kCoreMapLayerCount = 5;
inline constexpr const char* kCoreMapLayerNames[kCoreMapLayerCount] = {"owned", "executed", "bombed", "stunned",
                                                                       "spawned"};
struct TcoreMap {
  int64_t Pairing = 0;
  int32_t CoreSize = 0;
  std::vector<std::array<std::vector<uint8_t>, kCoreMapLayerCount>> Sides;
};

struct TstandingRow {
  int32_t Rank = 0;
  int32_t Warrior = 0;
  int64_t Points = 0;
  int64_t Wins = 0;
  int64_t Losses = 0;
  int64_t Ties = 0;
  int64_t Rounds = 0;
  double HillScore = 0;
  int64_t DetailedScore = 0;
};

struct TtournamentResult {
  TtournamentKind Kind = TtournamentKind::RoundRobin;
  uint64_t Seed = 0;
  std::vector<TsettingValue> Settings;
  std::vector<TtournamentWarrior> Warriors;
  int64_t PairingCount = 0;             // of the whole tournament
  std::vector<TpairingResult> Pairings;  // those played, by index
  bool Partial = false;                 // stopped before every pairing of its share was played
  int32_t ShardIndex = 0;               // a part file's share: indexes = ShardIndex mod ShardCount
  int32_t ShardCount = 0;               // 0: not a part
  std::vector<TcoreMap> CoreMaps;       // by pairing index
  bool Statistics = true;               // false: played for the scores alone; no counters, no maps
  // A tournament whose pairings went to its outputs as they were played
  // keeps, instead of Pairings, every warrior's sums over them (by warrior
  // index, ranks unset; AddToSums) and their number.
  bool Summed = false;
  std::vector<TstandingRow> Sums;
  int64_t SummedPairings = 0;
};

// Adds a played pairing to result.Sums (sized to the warriors first) and
// counts it; sets Summed.
void AddToSums(TtournamentResult& result, const TpairingResult& pairing);
// The pairings played: SummedPairings when Summed, else Pairings.size().
int64_t PlayedPairings(const TtournamentResult& result);

// Sums of every warrior over its played pairings (Sums when Summed),
// sorted by points, then detailed score (both descending), then warrior
// index; ranks 1, 2, ... A benchmark's standings hold its entrants alone,
// each summed over its games against the opponents.
std::vector<TstandingRow> ComputeStandings(const TtournamentResult& result);
// A benchmark's opponents, each summed over its games against the
// entrants, in the same order and ranked 1, 2, ... among themselves; none
// for another kind.
std::vector<TstandingRow> ComputeOpponentResults(const TtournamentResult& result);

#endif  // VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTRESULT_VERSION_001_H_
