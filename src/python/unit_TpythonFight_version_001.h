// One battle played on the calling thread, for the Python module's fight():
// the warriors together in the core (a duel battle when there are two and
// the settings say duel), MaxRounds rounds, placements drawn from the
// placement seed of pairing `pairing` of a tournament seeded `seed`, so that
// a fight plays exactly as that pairing of such a tournament when it is given
// the pairing's warriors in battle order.
//
// Each thread keeps one simulator and one battle, made for the settings of
// its last fight and reused while the settings stay the same, so that a
// fight allocates nothing but its result. Any number of threads may play at
// once; none of them shares anything with another.
#ifndef VELDERAN_PYTHON_UNIT_TPYTHONFIGHT_VERSION_001_H_
#define VELDERAN_PYTHON_UNIT_TPYTHONFIGHT_VERSION_001_H_

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"

// A battle that Play abandoned because its caller asked it to.
class EfightAbandoned : public std::exception {
 public:
  const char* what() const noexcept override { return "the battle was abandoned"; }
};

class TpythonFight {
 public:
  // The result of one battle of `warriors` (index i in the result is
  // warriors[i]); its Index is `pairing`. Throws Exception when the battle
  // fails. Without `statistics` the battle is played for the scores alone
  // and the sides' counters and detailed scores are 0.
  // REQUIRES: the settings pass TpythonSettings::Check, InstructionSet holds
  // preset 1, and every warrior was read for settings.CoreSize; the settings
  // stay unchanged while any thread plays with them; pairing >= 0.
  // `continueRounds`, when set, is asked before every round: false abandons
  // the battle and Play throws EfightAbandoned.
  static TpairingResult Play(const std::shared_ptr<const TsimulatorSettings>& settings,
                             const std::vector<const TtournamentWarrior*>& warriors, uint64_t seed,
                             int64_t pairing, bool statistics = true,
                             const std::function<bool()>& continueRounds = {});
  // Frees this thread's simulator and battle.
  static void Release();
};

#endif  // VELDERAN_PYTHON_UNIT_TPYTHONFIGHT_VERSION_001_H_
