// The memory merge takes, measured as the peak resident memory of the built
// velderan-tournament: a part over the longest accepted is refused before
// it is read; a valid part, one carrying tens of megabytes of members the
// reader does not know, and one of repeated pairings each take no more
// than a small multiple of their length. The
// multiples are not asserted in instrumented builds, whose allocator keeps
// freed memory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/TPeakMemory.h"
#include "support/TTempDirectory.h"
#include "tournament/unit_TtournamentPartReader_version_001.h"

namespace {

namespace fs = std::filesystem;
using Tjson = nlohmann::ordered_json;

constexpr bool kMeasured = kPeakMemoryIsMeasured;
// Unmeasured, under a sanitizer, the same cases are played on a smaller
// tournament and a shorter unknown member, which an instrumented parser
// gets through within the test's time.
constexpr int kWarriors = kMeasured ? 200 : 40;
constexpr int kPairings = kWarriors * (kWarriors - 1) / 2;
constexpr size_t kCommentBytes = kMeasured ? size_t{40} << 20 : size_t{1} << 20;

struct Trun {
  int Status = -1;
  std::string Errors;  // standard error
  long PeakKibibytes = 0;
};

// velderan-tournament run with `arguments` in `folder`, its standard output
// thrown away.
Trun RunTool(const TTempDirectory& folder, const std::vector<std::string>& arguments) {
  std::vector<std::string> command{VELDERAN_TOURNAMENT_TOOL};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const TPeakMemoryRun measured = RunMeasuringPeakMemory(folder.Path(), command, "errors.txt");
  Trun run;
  if (measured.Status < 0) return run;
  run.Status = measured.Status;
  run.Errors = folder.Read("errors.txt");
  run.PeakKibibytes = measured.PeakKibibytes;
  return run;
}

class MergeMemory : public testing::Test {
 protected:
  void SetUp() override {
    // 200 warriors (measured): 19 900 pairings, a part of some 13 MB with every
    // counter.
    fs::create_directory(Folder.Path() / "w");
    for (int w = 0; w < kWarriors; ++w)
      Folder.Write("w/w" + std::to_string(w) + ".load",
                   ";redcode\n;name W" + std::to_string(w) + "\nSTART  JMP.B  $0, $" + std::to_string(w % 5) + "\n");
    const Trun play = RunTool(Folder, {"-q", "--seed", "3", "--max-rounds", "1", "--max-cycles", "5", "--shard", "0/1",
                                   "-o", "part.json", "w"});
    ASSERT_EQ(play.Status, 0) << play.Errors;
    // The parts are made in a process of their own: a child's peak memory
    // starts from its parent's at the fork, which must stay small.
    ASSERT_TRUE(InChild([this] { WriteParts(); }));
    // The memory of merging a part of two pairings: the program itself.
    const Trun base = RunTool(Folder, {"merge", "small.json", "--format", "csv"});
    ASSERT_EQ(base.Status, 1) << base.Errors;  // pairings missing
    Base = base.PeakKibibytes;
  }

  // True when `work` ran to its end in a child process.
  static bool InChild(const std::function<void()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
      work();
      _exit(0);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // small.json: the part cut to two pairings. extra.json: 40 MB of text
  // the reader does not know at the top, and a nested member in every
  // pairing and side. repeated.json: its pairings three times over.
  void WriteParts() const {
    const std::string part = Folder.Read("part.json");
    Tjson small = Tjson::parse(part);
    const Tjson two = {small["pairings"][0], small["pairings"][1]};
    small["pairings"] = two;
    Folder.Write("small.json", small.dump());
    Tjson extra = Tjson::parse(part);
    extra["comment"] = std::string(kCommentBytes, 'x');
    for (Tjson& pairing : extra["pairings"]) {
      pairing["note"] = {{"list", {1, 2, 3}}, {"text", "about this pairing"}};
      pairing["sides"][0]["note"] = {1, 2, 3, 4};
    }
    Folder.Write("extra.json", extra.dump(1));
    Tjson repeated = Tjson::parse(part);
    const Tjson pairings = repeated["pairings"];
    for (int copy = 0; copy < 2; ++copy)
      for (const Tjson& pairing : pairings) repeated["pairings"].push_back(pairing);
    Folder.Write("repeated.json", repeated.dump(1));
  }

  // The peak memory of merging `file` beyond the program's own, as a
  // multiple of the file's length.
  double Multiple(const Trun& run, const std::string& file) const {
    return static_cast<double>(run.PeakKibibytes - Base) * 1024 /
           static_cast<double>(fs::file_size(Folder.Path() / file));
  }

  TTempDirectory Folder;
  long Base = 0;
};

TEST_F(MergeMemory, APartOverTheLimitIsRefusedBeforeItIsRead) {
  {
    std::ofstream(Folder.Path() / "big.json");
  }
  fs::resize_file(Folder.Path() / "big.json", uintmax_t{1} << 30);  // 1 GiB, sparse
  const Trun run = RunTool(Folder, {"merge", "big.json", "part.json"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Errors, "velderan-tournament: big.json: " + TtournamentPartReader::TooLargeMessage() + "\n");
  EXPECT_EQ(TtournamentPartReader::TooLargeMessage(),
            "longer than the 256 MiB (268435456 bytes) a part file may hold; split the tournament into more shards");
  if (kMeasured) {
    EXPECT_LT(run.PeakKibibytes - Base, 16 * 1024) << "KiB beyond the program's own";
  }
}

TEST_F(MergeMemory, ValidUnknownMembersAndRepeatedPairingsTakeASmallMultipleOfThePart) {
  const Trun valid = RunTool(Folder, {"merge", "part.json", "--format", "json", "-o", "valid.json"});
  ASSERT_EQ(valid.Status, 0) << valid.Errors;
  const Trun withExtra = RunTool(Folder, {"merge", "extra.json", "--format", "json", "-o", "extra-merged.json"});
  ASSERT_EQ(withExtra.Status, 0) << withExtra.Errors;
  EXPECT_EQ(Folder.Read("extra-merged.json"), Folder.Read("valid.json"));
  const Trun twice = RunTool(Folder, {"merge", "repeated.json", "--format", "csv"});
  EXPECT_EQ(twice.Status, 1);
  EXPECT_EQ(twice.Errors, "velderan-tournament: repeated.json: pairings[" + std::to_string(kPairings) +
                              "].index: pairing 0 appears twice in this file\n");
  if (!kMeasured) return;
  // Measured: about 1.8, 2.9 (the parser holds the long string twice while
  // it grows) and 1.3; before, 6.5, 4.6 and 5.7.
  EXPECT_LT(Multiple(valid, "part.json"), 3.0);
  EXPECT_LT(Multiple(withExtra, "extra.json"), 4.0);
  EXPECT_LT(Multiple(twice, "repeated.json"), 2.0);
}

}  // namespace
