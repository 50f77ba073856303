// The hill as a library: what a challenge plays and recalls, who leaves,
// ages, refusals, a challenge that another one overtakes before it commits,
// replays, the schema upgrade, and files that are not usable hills.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "hill/hill_fixture.h"
#include "hill/unit_ThillSchema_version_001.h"
#include "hill/unit_TsqliteDatabase_version_001.h"

namespace {

namespace tw = tournament_warriors;

using Hill = HillFixture;

// Drives real hills in database files through the fixture: each test makes a hill, sends warriors
// at it in a chosen order, then reads back standings, history and pairings. The order of
// challenges matters throughout, since it decides who is a member, who is pushed off and which
// pairings are already recorded. Where two states must be equal, they are reduced to text by
// Fingerprint or compared as file bytes.
struct TchallengeRow {
  const char* File;
  int64_t Played;
  int64_t Recalled;
  int32_t Rank;  // 0: not checked
  std::vector<std::string> PushedOff;
};

// With size 2, Imp plays Suicide (1 played), then Dwarf plays both (2 played) and Suicide drops
// out. On its return, its pairings with Imp and Dwarf are both on record, so 0 are played and 2
// recalled, and it ends third of three.
TEST_F(Hill, ChallengesPlayWhatIsNotRecordedAndRecallTheRest) {
  Thill hill(MakeHill("h.db", 2));
  // Suicide dies at its first step: it loses every pairing and is pushed off
  // by the third arrival; when it returns, every pairing is recalled.
  const TchallengeRow rows[] = {
      {"suicide.load", 0, 0, 1, {}},
      {"imp.load", 1, 0, 1, {}},
      {"dwarf.load", 2, 0, 0, {"Suicide"}},
      {"suicide.load", 0, 2, 3, {"Suicide"}},
  };
  for (const TchallengeRow& row : rows) {
    SCOPED_TRACE(row.File);
    const TchallengeOutcome outcome = Challenge(hill, row.File);
    ASSERT_FALSE(outcome.Refused) << outcome.Refusal;
    EXPECT_EQ(outcome.Played, row.Played);
    EXPECT_EQ(outcome.Recalled, row.Recalled);
    if (row.Rank != 0) {
      EXPECT_EQ(outcome.Rank, row.Rank);
    }
    EXPECT_EQ(outcome.PushedOff, row.PushedOff);
  }
  // Imp outlived challenges 3 and 4, Dwarf challenge 4.
  const std::vector<ThillStanding> standings = hill.Standings();
  ASSERT_EQ(standings.size(), 2u);
  for (const ThillStanding& row : standings) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(row.Age, row.Name == "Imp" ? 2 : 1);
    // Two members share one pairing of 6 rounds, the MaxRounds of MakeHill. Rounds against Suicide
    // stay on record but do not count once it has left.
    EXPECT_EQ(row.Rounds, 6);
    EXPECT_EQ(row.Wins + row.Losses + row.Ties, row.Rounds);
    EXPECT_EQ(row.Author, "tests");
  }
  // Suicide's return adds a fourth history entry but no pairing: the three are Imp with Suicide,
  // Dwarf with Suicide and Dwarf with Imp.
  EXPECT_EQ(hill.History().size(), 4u);
  EXPECT_EQ(hill.Pairings().size(), 3u);
}

TEST_F(Hill, ChallengerWithAMembersCellsIsRefusedAndChangesNothing) {
  Thill hill(MakeHill("h.db", 3));
  Challenge(hill, "imp.load");
  Challenge(hill, "dwarf.load");
  // The name and author differ from Imp's, so the refusal can rest on the cells alone. The file
  // goes into w, where Load looks for it.
  tw::WriteAll(Folder.Path() / "w", {{"copy.load", ";redcode\n;name Copy\n;author someone else\nSTART  MOV.I  $0, $1\n"}});
  const TchallengeOutcome outcome = Challenge(hill, "copy.load");
  EXPECT_TRUE(outcome.Refused);
  EXPECT_NE(outcome.Refusal.find("the same cells as Imp, a member of the hill"), std::string::npos)
      << outcome.Refusal;
  // A refused challenge takes no number: the count stays at the two that were accepted.
  EXPECT_EQ(hill.ChallengeCount(), 2);
  EXPECT_EQ(hill.Standings().size(), 2u);
}

// What the tests compare of two hills: everything but the clock.
std::string Fingerprint(Thill& hill) {
  // Played and recalled counts are part of the text, so two hills match when they reached the same
  // standings with the same work, not merely the same ranks.
  std::string text;
  for (const ThillStanding& row : hill.Standings())
    text += std::to_string(row.Rank) + " " + row.Name + " " + std::to_string(row.Points) + " " +
            std::to_string(row.Age) + "\n";
  for (const ThillHistoryEntry& entry : hill.History()) {
    text += std::to_string(entry.Challenge) + " " + entry.Name + " " + std::to_string(entry.Rank) + " " +
            std::to_string(entry.Played) + "+" + std::to_string(entry.Recalled);
    for (const std::string& name : entry.PushedOff) text += " -" + name;
    text += "\n";
  }
  return text;
}

TEST_F(Hill, ChallengeOvertakenBeforeItCommitsEqualsTheSequence) {
  // Suicide has played Imp and Dwarf when Sleeper joins; Suicide then plays
  // Sleeper too before it is ranked, as it would have after Sleeper.
  Thill overtaken(MakeHill("a.db", 3));
  Challenge(overtaken, "imp.load");
  Challenge(overtaken, "dwarf.load");
  ThillHooks hooks;
  // The hook opens the same file through a second Thill, so Sleeper's challenge is committed while
  // Suicide's is still pending. That inner challenge gets no hooks and so cannot start another
  // one.
  hooks.BeforeCommit = [&] {
    Thill other(PathOf("a.db"));
    Challenge(other, "sleeper.load");
  };
  const TchallengeOutcome late = Challenge(overtaken, "suicide.load", hooks);
  // Two battles came before the hook, against Imp and Dwarf, and one after it, against Sleeper.
  // Sleeper took challenge number 3, which leaves 4 for Suicide.
  EXPECT_EQ(late.Played, 3);
  EXPECT_EQ(late.Challenge, 4);

  // Same size, settings and default seed 77 as the first hill, so the two differ in nothing but
  // how the challenges overlapped.
  Thill sequence(MakeHill("b.db", 3));
  for (const char* file : {"imp.load", "dwarf.load", "sleeper.load", "suicide.load"}) Challenge(sequence, file);
  EXPECT_EQ(Fingerprint(overtaken), Fingerprint(sequence));
}

TEST_F(Hill, RecordedPairingsReplayAsRecorded) {
  Thill hill(MakeHill("h.db", 4));
  for (const char* file : {"imp.load", "dwarf.load", "stunner.red", "paper.red"}) Challenge(hill, file);
  const std::vector<ThillPairing> recorded = hill.Pairings();
  // Four warriors on a hill of size 4 push nobody off and meet once each: 4 * 3 / 2 = 6 pairings.
  ASSERT_EQ(recorded.size(), 6u);
  const std::vector<ThillPairing> replayed = hill.Replay(recorded, 2);
  ASSERT_EQ(replayed.size(), recorded.size());
  for (size_t i = 0; i < recorded.size(); ++i) {
    SCOPED_TRACE(i);
    // Replay keeps the order of its input, so results are compared index by index; the size check
    // above guards the indexing.
    EXPECT_EQ(replayed[i].First, recorded[i].First);
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(replayed[i].Sides[side].Points, recorded[i].Sides[side].Points);
      EXPECT_EQ(replayed[i].Sides[side].DetailedScore, recorded[i].Sides[side].DetailedScore);
      EXPECT_EQ(replayed[i].Sides[side].Counters, recorded[i].Sides[side].Counters);
    }
  }
  // Battle order: the lower hash first.
  for (const ThillPairing& pairing : recorded)
    EXPECT_LT(hill.Warrior(pairing.First).Warrior.Hash, hill.Warrior(pairing.Second).Warrior.Hash);
}

TEST_F(Hill, OlderSchemaIsUpgradedKeepingTheHill) {
  const std::string path = MakeHill("h.db", 3);
  std::string before;
  {
    Thill hill(path);
    Challenge(hill, "imp.load");
    Challenge(hill, "dwarf.load");
    before = Fingerprint(hill);
  }
  {
    // Version 1 lacked the index that step 2 adds.
    TsqliteDatabase database(path, TsqliteDatabase::Tmode::ReadWrite);
    // Turns the current file back into a version 1 file: the index goes and the stored version
    // number is lowered, while the rows stay.
    database.Execute("DROP INDEX pairing_by_second; PRAGMA user_version = 1");
  }
  Thill hill(path);
  // OpenedVersion tells what the file held when it was opened, so it still says 1 after the
  // upgrade.
  EXPECT_EQ(hill.OpenedVersion(), 1);
  EXPECT_EQ(Fingerprint(hill), before);
  // A separate connection reads the version and the index from the file itself, rather than
  // trusting what the open hill reports.
  TsqliteDatabase database(path, TsqliteDatabase::Tmode::ReadOnly);
  EXPECT_EQ(ThillSchema::Version(database), ThillSchema::kSchemaVersion);
  TsqliteStatement index(database, "SELECT count(*) FROM sqlite_master WHERE name = 'pairing_by_second'");
  ASSERT_TRUE(index.Step());
  EXPECT_EQ(index.Integer(0), 1);
}

struct TbadFileRow {
  const char* Label;
  std::function<void(const std::string& path)> Make;  // turns a fresh hill at `path` into the bad file
  const char* Message;
};

// Opening with both in and out keeps the existing contents; out alone would empty the file first.
void Overwrite(const std::string& path, std::streamoff offset, const std::string& bytes) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(offset);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(Hill, FilesThatAreNotUsableHillsAreRefusedUntouched) {
  // Each row aims at a different check. The text is long enough not to count as too short.
  // Truncation leaves 4096 * 3 + 10 = 12298 bytes, which ends inside a page. The overwrite starts
  // at byte 4096, so the SQLite header at the start survives and the damage has to be found
  // further in.
  const TbadFileRow rows[] = {
      {"text", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "a text file, long enough to hold a header " << std::string(100, 'x'); },
       "not a hill: not an SQLite database"},
      {"empty", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }, "not a hill: too short"},
      {"another program's database",
       [](const std::string& p) {
         std::filesystem::remove(p);
         TsqliteDatabase other(p, TsqliteDatabase::Tmode::Create);
         other.Execute("CREATE TABLE notes (text)");
       },
       "not a hill: an SQLite database of another program"},
      {"newer schema",
       [](const std::string& p) {
         TsqliteDatabase database(p, TsqliteDatabase::Tmode::ReadWrite);
         database.Execute("PRAGMA user_version = 3");
       },
       "a hill of schema version 3, newer than this program's 2"},
      {"truncated", [](const std::string& p) { std::filesystem::resize_file(p, 4096 * 3 + 10); }, "damaged database"},
      {"pages overwritten", [](const std::string& p) { Overwrite(p, 4096, std::string(4096 * 4, '\x5a')); },
       "damaged database"},
  };
  for (const TbadFileRow& row : rows) {
    SCOPED_TRACE(row.Label);
    const std::string path = MakeHill(std::string(row.Label) + ".db", 3);
    {
      // The inner scope closes this hill before Make alters or removes its file.
      Thill hill(path);
      Challenge(hill, "imp.load");
      Challenge(hill, "dwarf.load");
    }
    row.Make(path);
    const std::string name = std::filesystem::path(path).filename().string();
    // Read after Make, so the later comparison shows that the refused open did not change the bad
    // file.
    const std::string before = Folder.Read(name);
    try {
      Thill hill(path);
      ADD_FAILURE() << "opened";
    } catch (const EhillError& e) {
      EXPECT_NE(std::string(e.what()).find(row.Message), std::string::npos) << e.what();
      // rfind from position 0 matches at the start alone: the message must begin with the path.
      EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
    }
    EXPECT_EQ(Folder.Read(name), before);
  }
}

TEST_F(Hill, CreateRefusesAnExistingFile) {
  Folder.Write("taken.db", "mine");
  EXPECT_THROW(MakeHill("taken.db", 3), EhillError);
  EXPECT_EQ(Folder.Read("taken.db"), "mine");
  // A valid hill is refused just like a foreign file, so creating twice cannot wipe recorded
  // challenges.
  MakeHill("h.db", 3);
  EXPECT_THROW(MakeHill("h.db", 3), EhillError);
}

}  // namespace
