// A whole tournament for the Python module's tournament(): the warriors
// already read, the kind from the settings and the opponents, the pairings
// of the plan played on `jobs` simulators, and the core maps chosen as
// velderan-tournament chooses them by default (TtournamentCoreMaps's
// default mode), so that the result's
// document is the one that velderan-tournament --format json writes for the
// same warriors, settings and seed.
//
// Gather builds the same result from pairings played one by one elsewhere
// (fight() on other machines), with the same plan and standings.
//
// Used by one thread, the caller's, which also runs `progress`; the
// simulators are stopped and joined before Play returns.
#ifndef VELDERAN_PYTHON_UNIT_TPYTHONTOURNAMENT_VERSION_001_H_
#define VELDERAN_PYTHON_UNIT_TPYTHONTOURNAMENT_VERSION_001_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"
#include "tournament/unit_TtournamentRunner_version_001.h"

// A tournament that cannot be played as asked; the message is one line.
class EtournamentRequestError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class TpythonTournament {
 public:
  static constexpr int32_t kMaxJobs = TtournamentRunner::kMaxSimulators;

  // Plays the tournament of `entrants` and, for a benchmark, `opponents`
  // (a benchmark when opponents is not empty, a multi tournament when the
  // settings say multi). Names that repeat get " (2)", " (3)", ... . When
  // `*stop` becomes true no new pairing starts, the battles being played
  // are finished, and the result comes back with Partial set.
  // `progress` is called on this thread after every pairing and about ten
  // times a second. Without `statistics` the battles are played for the
  // scores alone: no counters and no core maps. Throws EtournamentRequestError for a tournament that
  // cannot be played (too few warriors, multi with opponents, jobs outside
  // 1 .. kMaxJobs, a battle over the memory limit) and Exception when a
  // battle fails. REQUIRES: the settings pass TpythonSettings::Check and
  // InstructionSet holds preset 1.
  static TtournamentResult Play(const TsimulatorSettings& settings, std::vector<TtournamentWarrior> entrants,
                                std::vector<TtournamentWarrior> opponents, uint64_t seed, int32_t jobs,
                                bool statistics, const std::atomic<bool>* stop,
                                const std::function<void(const TrunProgress&)>& progress);

  // The tournament that Play would play, without its pairings: kind, seed,
  // settings, warriors with unique names, pairing count. Throws
  // EtournamentRequestError as Play does (jobs aside).
  static TtournamentResult Begin(const TsimulatorSettings& settings, std::vector<TtournamentWarrior> entrants,
                                 std::vector<TtournamentWarrior> opponents, uint64_t seed);
  // Every pairing of `tournament` (as Begin gives it), in index order.
  static std::vector<Tpairing> Plan(const TtournamentResult& tournament);
  // The tournament of Begin with `pairings`, results played elsewhere (each
  // pairing's battle in the plan's battle order, side i standing for the
  // plan's warrior i), sorted by index, and Partial when some are missing.
  // No core maps; `statistics` says whether the pairings kept counters. Throws EtournamentRequestError for a pairing that is not
  // in the plan, is given twice, has the wrong number of sides or played
  // other than the settings' rounds.
  static TtournamentResult Gather(const TsimulatorSettings& settings, std::vector<TtournamentWarrior> entrants,
                                  std::vector<TtournamentWarrior> opponents, uint64_t seed,
                                  std::vector<TpairingResult> pairings, bool statistics);
};

#endif  // VELDERAN_PYTHON_UNIT_TPYTHONTOURNAMENT_VERSION_001_H_
