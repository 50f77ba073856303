// A king of the hill kept in an SQLite database (layout: ThillSchema).
//
// A challenger plays a duel against every member; a pairing the database
// already holds is recalled instead of played. Pairings are facts: the two
// warriors' cells, the settings and the placement seed fix their result, so
// they are stored as they finish and kept whatever becomes of the challenge.
// The hill itself (members, ages, the challenge's record and who left)
// changes only in the challenge's final IMMEDIATE transaction, which ranks
// the members of that moment from the stored pairings. Two processes
// challenging at once therefore give the hill that the two challenges in
// the order of their final transactions give, and a challenge killed at any
// point leaves the hill as it was.
//
// Battle order and seed of a pairing: the warrior with the lower hash is
// placed and moves first; its placements come from
// TtournamentPlan::PairingSeed(hill seed, PairKey(first hash, second hash)).
//
// Ranking: score (points × 100 / rounds over the pairings with the other
// members) descending, then wins, then the earlier arrival, then the hash.
//
// One Thill is one connection and belongs to one thread. Throws EhillError
// (one line) for a file that is not a usable hill and EsqliteError for
// database failures after it was opened.
#ifndef VELDERAN_HILL_UNIT_THILL_VERSION_001_H_
#define VELDERAN_HILL_UNIT_THILL_VERSION_001_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "hill/unit_TsqliteDatabase_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"

class EhillError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ThillConfig {
  int32_t Size = 20;
  uint64_t Seed = 0;
  bool CPrecedence = false;                // how sources are assembled
  std::vector<TsettingValue> Settings;     // TbattleSettingsDescription::Describe order
  std::string Created;                     // UTC, ISO 8601
};

// A warrior as the hill knows it.
struct ThillWarrior {
  int64_t Id = 0;
  TtournamentWarrior Warrior;  // name, file, hash, cells, start offset
  std::string Author;
};

struct ThillStanding {
  int32_t Rank = 0;
  int64_t Warrior = 0;
  std::string Name, Author, Hash;
  int64_t Points = 0, Wins = 0, Losses = 0, Ties = 0, Rounds = 0;
  double Score = 0;  // points × 100 / rounds
  int64_t Age = 0;
  int64_t Joined = 0;  // the challenge that brought it
};

struct TchallengeOutcome {
  std::string Name, File, Hash;
  bool Refused = false;
  std::string Refusal;  // one line, when refused
  int64_t Challenge = 0;
  int32_t Rank = 0;     // reached among the members and itself
  double Score = 0;
  int32_t Members = 0;  // on the hill afterwards
  std::vector<std::string> PushedOff;  // names, lowest rank last
  int64_t Played = 0;    // pairings this challenge played
  int64_t Recalled = 0;  // pairings it found recorded
};

struct ThillHistoryEntry {
  int64_t Challenge = 0;
  std::string At, Name, Hash;
  int32_t Rank = 0;
  double Score = 0;
  int64_t Played = 0, Recalled = 0;
  std::vector<std::string> PushedOff;
};

// One recorded pairing, sides in battle order.
struct ThillPairing {
  int64_t First = 0, Second = 0;  // warrior ids
  int32_t Rounds = 0;
  TpairingSide Sides[2];
};

struct ThillHooks {
  // Called after the pairings were played, before the final transaction
  // (tests use it to let another challenge in between).
  std::function<void()> BeforeCommit;
  // Called with (pairings done, pairings to play) as they finish.
  std::function<void(int64_t, int64_t)> Progress;
};

class Thill {
 public:
  // Creates the hill `path` with `config`. Refuses (EhillError) when `path`
  // exists; the file appears whole or not at all.
  static void Create(const std::string& path, const ThillConfig& config);
  // ReadOnly: the hill is only read (standings, history, verify), from a
  // file or a directory this process may not write; Challenge then fails.
  enum class Taccess { ReadWrite, ReadOnly };
  // Opens an existing hill, checks it and, for ReadWrite, upgrades an older
  // schema. Throws EhillError, leaving the file untouched, when it is not a
  // hill, has a newer schema, is damaged or cannot be opened (the message
  // tells which).
  explicit Thill(const std::string& path, Taccess access = Taccess::ReadWrite);
  ~Thill();
  Thill(const Thill&) = delete;
  Thill& operator=(const Thill&) = delete;

  const ThillConfig& Config() const { return HillConfig; }
  // The battle settings of the hill's duels, ready for a runner.
  const TsimulatorSettings& Settings() const { return *BattleSettings; }
  // The schema version the file had when opened (before any upgrade).
  int OpenedVersion() const { return FoundVersion; }

  // Plays `challenger` (loaded with Settings()) against the hill with `jobs`
  // simulators and re-ranks it. A challenger whose hash is a member's is
  // refused (Refused, nothing changed).
  TchallengeOutcome Challenge(const TtournamentWarrior& challenger, const std::string& author, int32_t jobs,
                              const ThillHooks& hooks = {});
  std::vector<ThillStanding> Standings();
  std::vector<ThillHistoryEntry> History();
  int64_t ChallengeCount();
  // Every recorded pairing, by (first, second).
  std::vector<ThillPairing> Pairings();
  ThillWarrior Warrior(int64_t id);
  // Plays `pairings` again from the stored cells with `jobs` simulators;
  // the results come back in the same order.
  std::vector<ThillPairing> Replay(const std::vector<ThillPairing>& pairings, int32_t jobs);
  // The members and their mutual pairings as a round robin, for the
  // tournament's report page; warriors in rank order.
  TtournamentResult AsTournament();

  // The key of a pair of warrior hashes, 0 .. 2^63-1: FNV-1a over both.
  static int64_t PairKey(const std::string& firstHash, const std::string& secondHash);
  // Points × 100 / rounds, 0 without rounds.
  static double Score(int64_t points, int64_t rounds) { return TbattleSettingsDescription::HillScore(points, rounds); }

 private:
  // The members now, with their cells, in order of arrival.
  std::vector<ThillWarrior> Members();
  // The members now, ranked from their mutual pairings.
  std::vector<ThillStanding> Rank();
  bool HasPairing(int64_t a, int64_t b);
  ThillWarrior ReadWarrior(TsqliteStatement& row) const;
  int64_t StoreWarrior(const TtournamentWarrior& warrior, const std::string& author);
  void StorePairings(const std::vector<ThillPairing>& pairings);
  // Plays each pair (in battle order) and, when `store`, stores each
  // result as it finishes; results in the order of `pairs`.
  std::vector<ThillPairing> Play(const std::vector<std::pair<const ThillWarrior*, const ThillWarrior*>>& pairs,
                                 int32_t jobs, bool store, const ThillHooks& hooks);

  std::string Path;
  std::unique_ptr<TsqliteDatabase> Database;
  ThillConfig HillConfig;
  std::unique_ptr<TsimulatorSettings> BattleSettings;
  int FoundVersion = 0;
};

#endif  // VELDERAN_HILL_UNIT_THILL_VERSION_001_H_
