// The built velderan-hill program as a user runs it: bad input, the forms
// of the standings, verify, a challenge killed during its battles, and two
// challenges started at the same time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "hill/unit_TsqliteDatabase_version_001.h"
#include "support/TOneLineRefusal.h"
#include "support/TShellCommand.h"
#include "support/TTempDirectory.h"
#include "tournament/tournament_warriors.h"

extern char** environ;

namespace {

namespace tw = tournament_warriors;

const std::string kTool = std::string("'") + VELDERAN_HILL_TOOL + "'";

// An imp followed by `padding` cells: a warrior of its own (its own hash)
// that plays like the imp, so two of them tie every round to the last cycle.
std::string PaddedImp(int padding) {
  std::string text = ";redcode\n;name Imp " + std::to_string(padding) + "\n;author tests\nSTART  MOV.I  $0, $1\n";
  for (int i = 0; i < padding; ++i) text += "       DAT.F  #0, #" + std::to_string(i + 1) + "\n";
  return text;
}

class HillTool : public testing::Test {
 protected:
  void SetUp() override {
    tw::WriteAll(Folder.Path() / "w", tw::AllSix());
    for (int padding = 1; padding <= 3; ++padding)
      tw::WriteAll(Folder.Path() / "imps", {{"imp" + std::to_string(padding) + ".load", PaddedImp(padding)}});
  }
  TShellResult Shell(const std::string& command) const { return RunShellCommand(Folder.Path(), command); }
  // Runs velderan-hill with `arguments` and expects status 0.
  std::string Hill(const std::string& arguments) const {
    const TShellResult result = Shell(kTool + " " + arguments);
    EXPECT_EQ(result.Status, 0) << arguments << "\n" << result.Output;
    return result.Output;
  }
  // Starts velderan-hill in the test's folder, its output discarded.
  pid_t Start(const std::vector<std::string>& arguments) const {
    std::vector<std::string> words = {VELDERAN_HILL_TOOL};
    for (const std::string& argument : arguments) words.push_back(argument == "HILL" ? Path("h.db") : argument);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, Folder.Path().c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
  std::string Path(const std::string& name) const { return (Folder.Path() / name).string(); }
  int64_t PairingCount(const std::string& name) const {
    TsqliteDatabase database(Path(name), TsqliteDatabase::Tmode::ReadOnly);
    // The count may be read while a challenge writes the hill: wait out
    // its locks as the hill tool's own connections do.
    database.SetBusyTimeout(60000);
    TsqliteStatement count(database, "SELECT count(*) FROM pairing");
    return count.Step() ? count.Integer(0) : -1;
  }
  // The history without the clock.
  std::string History(const std::string& name) const {
    nlohmann::json history = nlohmann::json::parse(Hill("history " + name + " --format json"));
    for (auto& entry : history["history"]) entry.erase("at");
    return history["history"].dump(1);
  }
  TTempDirectory Folder;
};

TEST_F(HillTool, BadInputGetsOneLineAndStatusOne) {
  Hill("init h.db --size 2 --max-rounds 4 --max-cycles 2000 --seed 5");
  Folder.Write("text.db", std::string(200, 't'));
  const std::pair<const char*, const char*> rows[] = {
      {"", "A subcommand is required"},
      {"init", "hill is required"},
      {"init h.db", "h.db: already exists; init makes a new hill only"},
      {"init n.db --size 0", "--size: '0' is not a number from 1 to 100000"},
      {"init n.db --seed -4", "--seed: '-4' is not a number"},
      {"init n.db --battle-type multi", "a hill plays duels"},
      {"init n.db --core-size 1", "CoreSize 1 is outside the accepted range"},
      {"challenge h.db", "warriors is required"},
      {"challenge h.db w/missing.red", "w/missing.red: No such file or directory"},
      {"challenge missing.db w/imp.load", "missing.db"},
      {"challenge text.db w/imp.load", "text.db: not a hill: not an SQLite database"},
      {"challenge h.db --jobs 0 w/imp.load", "--jobs: '0' is not a number from 1 to 1024"},
      {"standings h.db --format xml", "--format: 'xml' is not one of text, csv, json"},
      {"history h.db --format csv", "--format: 'csv' is not one of text, json"},
      {"verify h.db --sample -1", "--sample: '-1' is not a number"},
      {"frobnicate h.db", "'frobnicate' is not a command: init, challenge, standings, history or verify"},
  };
  for (const auto& [arguments, message] : rows) {
    SCOPED_TRACE(arguments);
    ExpectOneLineRefusal(Shell(kTool + " " + arguments), "velderan-hill", message);
  }
  EXPECT_FALSE(std::filesystem::exists(Folder.Path() / "n.db"));
}

// A hill whose duels cannot place both warriors is made, with a warning
// naming the cells needed and the core size; one that can, without.
TEST_F(HillTool, InitWarnsWhenItsDuelsCannotPlaceBothWarriors) {
  const std::string tight = Hill("init tight.db --core-size 150 --max-warrior-size 100 --min-distance 50");
  EXPECT_NE(tight.find("velderan-hill: warning: 2 warriors cannot all be placed: they need 200 cells "
                       "(2 x max-warrior-size 100), the core has 150"),
            std::string::npos)
      << tight;
  EXPECT_TRUE(std::filesystem::exists(Path("tight.db")));
  const std::string roomy = Hill("init roomy.db --core-size 200 --max-warrior-size 100 --min-distance 100");
  EXPECT_EQ(roomy.find("warning"), std::string::npos) << roomy;
}

TEST_F(HillTool, AChallengeTakesQuietAndKeepsItsWarningsUnlessAskedNotTo) {
  Hill("init h.db --size 2 --max-rounds 4 --max-cycles 2000 --seed 5");
  Folder.Write("plain.red", ";name Plain\nmov 0, 1\n");  // no ;assert: a warning
  const TShellResult quiet = Shell(kTool + " challenge h.db -q plain.red");
  EXPECT_EQ(quiet.Status, 0) << quiet.Output;
  EXPECT_NE(quiet.Output.find("plain.red: warning: no ;assert line\n"), std::string::npos) << quiet.Output;
  Folder.Write("plain2.red", ";name Plain Two\nmov 0, 2\n");
  const TShellResult silent = Shell(kTool + " challenge h.db -q --no-warnings plain2.red");
  EXPECT_EQ(silent.Status, 0) << silent.Output;
  EXPECT_EQ(silent.Output.find("warning"), std::string::npos) << silent.Output;
}

TEST_F(HillTool, AChallengeListsEveryErrorOfEveryWarriorAndPlaysNothing) {
  Hill("init h.db --size 2 --max-rounds 4 --max-cycles 2000 --seed 5");
  Folder.Write("bad1.red", ";assert 1\nmvo 0, 1\njmpp 0\n");
  Folder.Write("bad2.red", ";assert 1\njmp nowhere\n");
  const TShellResult result = Shell(kTool + " challenge h.db bad1.red w/imp.load bad2.red");
  EXPECT_EQ(result.Status, 1);
  for (const char* line : {"velderan-hill: bad1.red:2:1: error: unknown opcode 'mvo' (did you mean MOV?)",
                           "velderan-hill: bad1.red:3:1: error: unknown opcode 'jmpp' (did you mean JMP?)",
                           "velderan-hill: bad2.red:2:5: error: unknown name 'nowhere'"})
    EXPECT_NE(result.Output.find(line), std::string::npos) << line << "\n" << result.Output;
  EXPECT_EQ(std::count(result.Output.begin(), result.Output.end(), '\n'), 3) << result.Output;
  EXPECT_EQ(PairingCount("h.db"), 0);
}

TEST_F(HillTool, ChallengeCountsRefusalsAndStandingsForms) {
  Hill("init h.db --size 2 --max-rounds 6 --max-cycles 3000 --seed 5");
  EXPECT_NE(Hill("challenge h.db w/suicide.load w/imp.load w/dwarf.load").find("pairings: 2 played, 0 recalled"),
            std::string::npos);
  // Suicide, pushed off by Dwarf, comes back: nothing is played.
  const nlohmann::json back = nlohmann::json::parse(Hill("challenge h.db w/suicide.load --format json"));
  EXPECT_EQ(back["challenges"][0]["played"], 0);
  EXPECT_EQ(back["challenges"][0]["recalled"], 2);
  EXPECT_EQ(back["challenges"][0]["pushed_off"], nlohmann::json::array({"Suicide"}));
  // The same cells as a member: refused, status 1, the hill unchanged.
  tw::WriteAll(Folder.Path(), {{"copy.load", ";redcode\n;name Copy\n;author someone else\nSTART  MOV.I  $0, $1\n"}});
  const TShellResult copy = Shell(kTool + " challenge h.db copy.load");
  EXPECT_EQ(copy.Status, 1);
  EXPECT_NE(copy.Output.find("copy.load: the same cells as Imp, a member of the hill"), std::string::npos)
      << copy.Output;

  const nlohmann::json json = nlohmann::json::parse(Hill("standings h.db --format json --report page.html"));
  EXPECT_EQ(json["size"], 2);
  EXPECT_EQ(json["seed"], "5");
  EXPECT_EQ(json["challenges"], 4);
  ASSERT_EQ(json["standings"].size(), 2u);
  const std::string csv = Hill("standings h.db --format csv");
  const std::string text = Hill("standings h.db");
  for (const auto& row : json["standings"]) {
    const std::string name = row["name"];
    SCOPED_TRACE(name);
    EXPECT_EQ(row["author"], "tests");
    EXPECT_NE(csv.find("," + name + ",tests,"), std::string::npos) << csv;
    EXPECT_NE(text.find(name), std::string::npos) << text;
    EXPECT_NE(Folder.Read("page.html").find(name), std::string::npos);
  }
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
  EXPECT_EQ(text.rfind("hill of 2 warriors (size 2) after 4 challenges, seed 5\n\nrank  name", 0), 0u) << text;
  const std::string history = Hill("history h.db");
  EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 5) << history;
}

// The report page of a hill is the hill's: its name and last challenge at
// the top, each member's age, the challenges newest first.
TEST_F(HillTool, ReportPageIsTheHillsWithAgesAndLastChallenges) {
  Hill("init north.db --size 2 --max-rounds 6 --max-cycles 3000 --seed 5");
  Hill("challenge north.db w/imp.load");
  Hill("challenge north.db w/dwarf.load");
  Hill("challenge north.db w/suicide.load");  // loses every round: pushed off at once
  const nlohmann::json standings = nlohmann::json::parse(Hill("standings north.db --format json --report page.html"));
  const nlohmann::json history = nlohmann::json::parse(Hill("history north.db --format json"));
  ASSERT_EQ(history["history"].size(), 3u);
  const std::string page = Folder.Read("page.html");
  const std::string last = history["history"][2]["at"];
  EXPECT_NE(page.find("<title>Hill north of 2 warriors"), std::string::npos);
  EXPECT_NE(page.find("\xC2\xB7 3 challenges \xC2\xB7 last challenge " + last + "</h1>"), std::string::npos);
  std::string lower = page.substr(0, page.find("<script type=\"application/json\""));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  EXPECT_EQ(lower.find("round robin"), std::string::npos);
  // Each member's row ends with its age, as the standings give it.
  ASSERT_EQ(standings["standings"].size(), 2u);
  for (const auto& row : standings["standings"]) {
    const std::string name = row["name"], age = std::to_string(row["age"].get<int64_t>());
    EXPECT_EQ(age, name == "Imp" ? "2" : "1") << name;  // challenges it stayed through
    const size_t start = page.find("<td data-sort=\"" + name + "\">");
    ASSERT_NE(start, std::string::npos) << name;
    const std::string line = page.substr(start, page.find("</tr>", start) - start);
    EXPECT_TRUE(line.ends_with("<td class=\"num\" data-sort=\"" + age + "\">" + age + "</td>")) << line;
  }
  // The challenges, newest first, each with its rank or its being pushed off.
  const size_t suicide = page.find("<span class=\"name\">Suicide</span></td><td class=\"num\">3</td>");
  const size_t dwarf = page.find("<span class=\"name\">Dwarf</span></td><td class=\"num\">");
  const size_t imp = page.find("<span class=\"name\">Imp</span></td><td class=\"num\">1</td>");
  ASSERT_NE(suicide, std::string::npos);
  ASSERT_NE(dwarf, std::string::npos);
  ASSERT_NE(imp, std::string::npos);
  EXPECT_LT(suicide, dwarf);
  EXPECT_LT(dwarf, imp);
  EXPECT_NE(page.find("<td>pushed off at once</td><td>\xE2\x80\x94</td>", suicide), std::string::npos);
  const auto count = [&page](const std::string& cell) {
    size_t n = 0;
    for (size_t at = page.find(cell); at != std::string::npos; at = page.find(cell, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<td>pushed off at once</td>"), 1u);
  EXPECT_EQ(count("<td>on the hill</td>"), 2u);
}

TEST_F(HillTool, NamesAndAuthorsThatAreNotUtf8ReadWithReplacements) {
  const std::string replacement = "\xEF\xBF\xBD";
  Hill("init h.db --size 3 --max-rounds 4 --max-cycles 2000 --seed 5");
  tw::WriteAll(Folder.Path(), {{"odd.red", "\xEF\xBB\xBF;name Odd\xFF\n;author \xC3\n;assert 1\nmov 0, 1\n"},
                               {"odd.load", "\xEF\xBB\xBF;redcode\n;name \xE2\x82" "Load\n;author T\xE9st\n"
                                            "START  MOV.I  $0, $2\n"}});
  Hill("challenge h.db odd.red odd.load w/dwarf.load");
  const auto names = [&](const nlohmann::json& standings) {
    std::vector<std::string> found;
    for (const auto& row : standings["standings"])
      found.push_back(row["name"].get<std::string>() + "/" + row["author"].get<std::string>());
    std::sort(found.begin(), found.end());
    return found;
  };
  const std::vector<std::string> expected = {"Dwarf/tests", "Odd" + replacement + "/" + replacement,
                                             replacement + "Load/T" + replacement + "st"};
  EXPECT_EQ(names(nlohmann::json::parse(Hill("standings h.db --format json --report page.html"))), expected);
  EXPECT_NE(Folder.Read("page.html").find("Odd" + replacement), std::string::npos);
  const std::string history = Hill("history h.db --format json");
  EXPECT_NE(history.find(replacement + "Load"), std::string::npos) << history;
  EXPECT_TRUE(nlohmann::json::accept(history)) << history;

  // A hill whose earlier build stored such bytes reads the same way.
  {
    TsqliteDatabase database(Path("h.db"), TsqliteDatabase::Tmode::ReadWrite);
    database.Execute("UPDATE warrior SET name = CAST(X'4441FF' AS TEXT), author = CAST(X'C0' AS TEXT) "
                     "WHERE name = 'Dwarf'");
  }
  const std::vector<std::string> stored = {"DA" + replacement + "/" + replacement, expected[1], expected[2]};
  EXPECT_EQ(names(nlohmann::json::parse(Hill("standings h.db --format json --report old.html"))), stored);
  EXPECT_NE(Folder.Read("old.html").find("DA" + replacement), std::string::npos);
  EXPECT_NE(Hill("history h.db --format json").find("DA" + replacement), std::string::npos);
}

// True when this process may make a user and mount namespace of its own
// (a read-only bind mount, a small file system) with unshare(1).
bool CanUnshareMounts() { return RunShellCommand(".", "unshare -rm true").Status == 0; }

TEST_F(HillTool, ReadOnlyCommandsWorkOnAReadOnlyHillInAReadOnlyDirectory) {
  Shell("mkdir ro");
  Hill("init ro/h.db --size 3 --max-rounds 4 --max-cycles 2000 --seed 5");
  Hill("challenge ro/h.db w/imp.load w/dwarf.load w/stunner.red");
  const std::vector<std::string> reads = {"standings ro/h.db --format json", "standings ro/h.db --format csv",
                                          "history ro/h.db --format json", "verify ro/h.db"};
  std::vector<std::string> before;
  for (const std::string& read : reads) before.push_back(Hill(read));
  // The reads leave SQLite's shared-memory index and an empty log beside
  // the hill, which the next challenge would remove; a hill fresh from a
  // challenge has neither, and neither can be made in a read-only folder.
  ASSERT_EQ(std::filesystem::file_size(Folder.Path() / "ro" / "h.db-wal"), 0u);
  std::filesystem::remove(Folder.Path() / "ro" / "h.db-wal");
  std::filesystem::remove(Folder.Path() / "ro" / "h.db-shm");

  // Each command's output, one after the other, with its status last.
  std::string script;
  for (const std::string& read : reads) script += kTool + " " + read + "; echo \"status $?\"\n";
  script += kTool + " challenge ro/h.db w/paper.red; echo \"status $?\"\n";
  Folder.Write("reads.sh", script);
  std::string expected;
  for (const std::string& output : before) expected += output + "status 0\n";

  namespace fs = std::filesystem;
  TShellResult result;
  if (geteuid() != 0) {
    fs::permissions(Folder.Path() / "ro" / "h.db", fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(Folder.Path() / "ro", fs::perms::owner_write, fs::perm_options::remove);
    result = Shell("sh reads.sh");
    fs::permissions(Folder.Path() / "ro", fs::perms::owner_write, fs::perm_options::add);
    fs::permissions(Folder.Path() / "ro" / "h.db", fs::perms::owner_write, fs::perm_options::add);
  } else if (CanUnshareMounts()) {
    // Permissions do not stop root: the folder is mounted read-only.
    result = Shell("unshare -rm sh -c 'mount --bind -o ro ro ro && sh reads.sh'");
  } else {
    GTEST_SKIP() << "running as root without unshare(1): no way to make the hill read-only";
  }
  EXPECT_EQ(result.Output.substr(0, expected.size()), expected);
  const std::string refused = result.Output.substr(std::min(expected.size(), result.Output.size()));
  EXPECT_NE(refused.find("velderan-hill: ro/h.db: cannot write: "), std::string::npos) << refused;
  EXPECT_EQ(refused.find("damaged"), std::string::npos) << refused;
  EXPECT_NE(refused.find("status 1\n"), std::string::npos) << refused;
  EXPECT_EQ(Hill("standings ro/h.db --format json"), before[0]);
}

TEST_F(HillTool, AFullDiskIsNamedAndTheHillStaysReadable) {
  if (!CanUnshareMounts()) GTEST_SKIP() << "unshare(1) cannot mount a small file system here";
  Folder.Write("full.sh",
               "mount -t tmpfs -o size=400k tmpfs full || exit 9\n" + kTool +
                   " init full/h.db --size 3 --max-rounds 4 --max-cycles 2000 --seed 5 >/dev/null\n" + kTool +
                   " challenge full/h.db w/imp.load >/dev/null\n"
                   "dd if=/dev/zero of=full/filler bs=4k 2>/dev/null\n" +
                   kTool + " challenge full/h.db w/dwarf.load; echo \"status $?\"\n" + kTool +
                   " standings full/h.db --format csv; echo \"status $?\"\n");
  const TShellResult result = Shell("mkdir full && unshare -rm sh full.sh");
  ASSERT_NE(result.Status, 9) << result.Output;
  EXPECT_NE(result.Output.find("velderan-hill: full/h.db: the disk is full: "), std::string::npos) << result.Output;
  EXPECT_EQ(result.Output.find("damaged"), std::string::npos) << result.Output;
  EXPECT_NE(result.Output.find("status 1\nrank,name,"), std::string::npos) << result.Output;
  EXPECT_NE(result.Output.find(",Imp,tests,"), std::string::npos) << result.Output;
  EXPECT_EQ(result.Output.substr(result.Output.size() - 9), "status 0\n") << result.Output;
}

TEST_F(HillTool, VerifyReplaysAndFindsAnAlteredRecord) {
  Hill("init h.db --size 4 --max-rounds 6 --max-cycles 3000 --seed 9");
  Hill("challenge h.db w/imp.load w/dwarf.load w/stunner.red w/paper.red");
  EXPECT_EQ(Hill("verify h.db"), "verify: 6 of 6 recorded pairings replayed, 0 differences\n");
  EXPECT_EQ(Hill("verify h.db --sample 2 -j 1"), "verify: 2 of 6 recorded pairings replayed, 0 differences\n");
  {
    TsqliteDatabase database(Path("h.db"), TsqliteDatabase::Tmode::ReadWrite);
    database.Execute("UPDATE pairing SET first_points = first_points + 1 WHERE rowid = (SELECT min(rowid) FROM pairing)");
  }
  const TShellResult altered = Shell(kTool + " verify h.db");
  EXPECT_EQ(altered.Status, 1);
  EXPECT_NE(altered.Output.find("differs: "), std::string::npos) << altered.Output;
  EXPECT_NE(altered.Output.find("6 of 6 recorded pairings replayed, 1 difference\n"), std::string::npos)
      << altered.Output;
}

TEST_F(HillTool, ChallengeKilledDuringItsBattlesLeavesTheHillAsItWas) {
  // Padded imps tie every round to its last cycle: each pairing takes a
  // while (an instrumented build plays some ten times slower).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  Hill("init h.db --size 5 --max-rounds 40 --seed 3");
#else
  Hill("init h.db --size 5 --max-rounds 250 --seed 3");
#endif
  Hill("challenge h.db -j 1 imps/imp1.load imps/imp2.load");
  const std::string standings = Hill("standings h.db --format json");
  const std::string history = History("h.db");
  const int64_t before = PairingCount("h.db");

  // A challenger with two pairings to play, one at a time: killed once the
  // first is stored.
  tw::WriteAll(Folder.Path(), {{"last.load", PaddedImp(3)}});
  const pid_t challenge = Start({"challenge", "HILL", "-j", "1", "last.load"});
  bool killed = false;
  for (int attempt = 0; attempt < 120000 && !killed; ++attempt) {
    if (waitpid(challenge, nullptr, WNOHANG) == challenge) break;
    if (PairingCount("h.db") > before) killed = kill(challenge, SIGKILL) == 0;
    else std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(killed) << "the challenge ended before it could be killed: give it longer pairings";
  EXPECT_TRUE(WIFSIGNALED(Wait(challenge)));

  {
    TsqliteDatabase database(Path("h.db"), TsqliteDatabase::Tmode::ReadWrite);
    TsqliteStatement check(database, "PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), "ok");
  }
  EXPECT_EQ(Hill("standings h.db --format json"), standings);
  EXPECT_EQ(History("h.db"), history);
  // The pairing it finished is kept and recalled by the same challenge run again.
  const nlohmann::json again = nlohmann::json::parse(Hill("challenge h.db -j 1 last.load --format json"));
  EXPECT_EQ(again["challenges"][0]["played"].get<int>() + again["challenges"][0]["recalled"].get<int>(), 2);
  EXPECT_GE(again["challenges"][0]["recalled"].get<int>(), 1);
}

TEST_F(HillTool, TwoChallengesAtOnceGiveTheHillOfTheirSequence) {
  // Each pairing plays some ten times slower in an instrumented build (and
  // slower still under ThreadSanitizer): fewer rounds keep it inside the
  // test's time, and the two challenges still overlap.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  const std::string rounds = "20";
#else
  const std::string rounds = "100";
#endif
  for (const char* hill : {"h.db", "sequence.db"}) {
    Hill(std::string("init ") + hill + " --size 3 --max-rounds " + rounds + " --seed 11");
    Hill(std::string("challenge ") + hill + " w/imp.load w/dwarf.load");
  }
  const pid_t first = Start({"challenge", "HILL", "w/sleeper.load"});
  const pid_t second = Start({"challenge", "HILL", "w/stunner.red"});
  for (pid_t pid : {first, second}) {
    const int status = Wait(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // The same two challenges, one after the other, in the order they committed.
  const nlohmann::json history = nlohmann::json::parse(Hill("history h.db --format json"));
  ASSERT_EQ(history["history"].size(), 4u);
  const bool sleeperFirst = history["history"][2]["name"] == "Sleeper";
  Hill(std::string("challenge sequence.db ") + (sleeperFirst ? "w/sleeper.load w/stunner.red" : "w/stunner.red w/sleeper.load"));
  EXPECT_EQ(Hill("standings h.db --format json"), Hill("standings sequence.db --format json"));
  nlohmann::json a = nlohmann::json::parse(History("h.db")), b = nlohmann::json::parse(History("sequence.db"));
  // Who played a pairing may differ (each may have played it before the
  // other committed); the pairings each one met may not.
  for (nlohmann::json* entries : {&a, &b})
    for (auto& entry : *entries) {
      entry["met"] = entry["played"].get<int>() + entry["recalled"].get<int>();
      entry.erase("played");
      entry.erase("recalled");
    }
  EXPECT_EQ(a, b);
}

}  // namespace
