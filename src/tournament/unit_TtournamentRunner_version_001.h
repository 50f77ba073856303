// Plays the pairings of a tournament on the battle system: each pairing is
// one battle (two warriors in a duel battle, all of them in a multi battle)
// posted to PendingBattles, run by one of at most `jobs` simulators, and
// collected from FinishedBattles as it comes. Each battle carries the
// placement seed of its pairing, so results do not depend on which
// simulator plays it or in which order pairings finish.
//
// When a call of Play has fewer pairings than simulators, every pairing
// whose rounds are independent (TroundSpread: no LDP, no STP) is played by
// one battle a simulator, which claim blocks of its rounds from one
// TroundClaims until none is left; their results add up to the same result
// as one battle. The others play whole. Rounds are spread over no
// more simulators than the machine has hardware threads, whatever `jobs`
// allows: more would only share the same cores. Simulators are started
// when Play needs them, never more than there is work: pairings, or blocks
// of rounds when spreading.
//
// Owned and used by one thread (the one that created it). The settings and
// the warriors must outlive it; the settings must not change while it lives.
#ifndef VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTRUNNER_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTRUNNER_VERSION_001_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "system/unit_TSimulatorBattleSystem_version_001.h"
#include "tournament/unit_TroundSpread_version_001.h"
#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"

struct TrunProgress {
  int64_t Done = 0;          // pairings collected (rounds, when CountsRounds)
  int64_t Total = 0;         // pairings of this call of Play (their rounds, when CountsRounds)
  bool CountsRounds = false;  // the pairings' rounds are spread over the simulators
  int64_t Instructions = 0;  // executed by the collected pairings
  double Seconds = 0;        // since Play started
};

class TtournamentRunner {
 public:
  // Creates the battle system; Play starts up to `jobs` simulators.
  // REQUIRES: jobs >= 1.
  TtournamentRunner(const TsimulatorSettings& settings, const std::vector<TtournamentWarrior>& warriors,
                    int32_t jobs);
  // Stops and joins the simulators; a battle one of them is running is
  // finished first.
  ~TtournamentRunner();
  TtournamentRunner(const TtournamentRunner&) = delete;
  TtournamentRunner& operator=(const TtournamentRunner&) = delete;

  // Plays `pairings` with the tournament seed `seed`. Each pairing's result
  // is appended to `results` as it finishes; its core map to `maps` when
  // `capture(index)` is true. `progress` (when given) is called after every
  // pairing and about ten times a second. Returns false, at once, when
  // `*stop` becomes true: nothing new is posted, the battles not yet taken
  // by a simulator are withdrawn and running ones are left to finish
  // unread; Play must not be called again then. Throws Exception when a
  // battle fails or the simulators end.
  bool Play(const std::vector<Tpairing>& pairings, uint64_t seed, const std::function<bool(int64_t)>& capture,
            std::vector<TpairingResult>& results, std::vector<TcoreMap>& maps, const std::atomic<bool>* stop,
            const std::function<void(const TrunProgress&)>& progress);
  // As above, for `count` pairings taken one at a time from `next` (false
  // when none is left), each result handed to `collect` as it finishes.
  bool Play(int64_t count, const std::function<bool(Tpairing&)>& next, uint64_t seed,
            const std::function<bool(int64_t)>& capture, const std::function<void(TpairingResult&)>& collect,
            std::vector<TcoreMap>& maps, const std::atomic<bool>* stop,
            const std::function<void(const TrunProgress&)>& progress);

  // The core map of a battle just run: the five sets of every warrior.
  static TcoreMap CaptureCoreMap(TSimulatorBattle& battle, int64_t pairing, int32_t coreSize);

  // Whether the battles keep the warriors' statistics (see
  // TSimulatorBattle::KeepStatistics); set before Play.
  bool KeepStatistics = true;
  // Battles the queues hold at first and at most: a spread run posts all
  // its battles at once where they fit.
  static constexpr int32_t kQueueCapacity = 100;
  static constexpr int32_t kMaxQueueCapacity = 1024;
  // How many pairings, counting from the oldest one still playing, may be
  // taken (at least 1): a pairing that plays long holds back new ones once
  // this many are taken from it on, so that the results that finish early
  // and wait for it (TpairingOutputs keeps index order) stay bounded.
  int64_t Window = kWindow;
  static constexpr int64_t kWindow = int64_t{1} << 16;
  // The simulators rounds are spread over at most (at least 1): the
  // machine's hardware threads unless set before Play.
  int32_t SpreadWidth = HardwareThreads();
  static int32_t HardwareThreads();
  // The most simulators a runner is asked for: the upper end of every
  // program's --jobs and of the Python module's jobs.
  static constexpr int32_t kMaxSimulators = 1024;

  // The simulators started so far (none before the first Play).
  int32_t SimulatorCount() const;

 private:
  // A pairing being played: its battles (one, or one per block of rounds)
  // and the sum of those that came back.
  struct TplayedPairing {
    Tpairing Pairing;
    std::vector<int32_t> Placements;        // of every round, when spread
    std::unique_ptr<TroundClaims> Claims;  // of its rounds, when spread
    int32_t Left = 0;                       // battles not yet back
    TpairingResult Sum;
  };
  // One battle of a pairing: the whole of it, or one of the battles that
  // share its rounds.
  struct Twork {
    int64_t Played = 0;  // key of its pairing in Playing
    bool Spread = false;
  };

  // Before the simulators first start: sizes the queues for
  // `queueCapacity` battles (kQueueCapacity .. kMaxQueueCapacity).
  void SizeQueues(int32_t queueCapacity);
  // Makes simulators until `count` are there (at most Jobs), their gates
  // closed; StartSimulators then opens every gate.
  void MakeSimulators(int32_t count);
  void StartSimulators(int32_t count);
  void Post(const Twork& work, uint64_t seed);
  TpairingResult Collect(TSimulatorBattle& battle, const Tpairing& pairing) const;
  // Throws when no simulator is left to run the battles posted.
  void CheckSimulators() const;
  // Takes back every battle still waiting in PendingBattles.
  void WithdrawPending();
  // No spread pairing hands out any further rounds.
  void CancelClaims();

  const TsimulatorSettings& Settings;
  const std::vector<TtournamentWarrior>& Warriors;
  const int32_t Jobs;
  int32_t MaxInFlight = 4;
  bool Started = false;
  std::unique_ptr<TSimulatorBattleSystem> BattleSystem;
  std::map<int64_t, TplayedPairing> Playing;  // by a key of the call of Play, in the order taken
  std::map<TSimulatorBattle*, Twork> InFlight;  // posted battles and what they play
};

#endif  // VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTRUNNER_VERSION_001_H_
