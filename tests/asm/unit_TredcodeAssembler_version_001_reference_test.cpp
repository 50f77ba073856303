// Optional checks against the field's reference assembler: every NAME.red
// under ../shared/warriors/hill94 and hill88 (published warriors), and under
// ../shared/dialect (small probes of one language feature each), is
// assembled and compared, cell by cell after folding into the core and by
// start offset, with the NAME.load that the reference assembler made from
// it; both texts are read by the simulator's own load-file parser. Skipped
// when the folders are not there, so a fresh clone passes without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "asm/load_text_reader.h"
#include "asm/unit_EAssemblerError_version_001.h"
#include "asm/unit_TloadFileWriter_version_001.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kCoreSize = 8000;

fs::path SharedFolder(const char* name) {
  const fs::path beside = fs::path(VELDERAN_SOURCE_DIR) / ".." / "shared" / name;
  if (fs::is_directory(beside)) return beside;
  return fs::path("/work/shared") / name;
}

// The NAME.red files of `folder` that have a NAME.load beside them, sorted.
std::vector<fs::path> SourcesWithLoadFiles(const fs::path& folder) {
  std::vector<fs::path> sources;
  if (!fs::is_directory(folder)) return sources;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".red" && fs::exists(fs::path(entry.path()).replace_extension(".load"))) {
      sources.push_back(entry.path());
    }
  }
  std::sort(sources.begin(), sources.end());
  return sources;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Why two readings differ, or "" when they agree.
std::string Difference(const asm_test::TloadText& ours, const asm_test::TloadText& theirs) {
  if (!ours.Error.empty()) return "our load file does not load: " + ours.Error;
  if (!theirs.Error.empty()) return "the reference load file does not load: " + theirs.Error;
  if (ours.Cells.size() != theirs.Cells.size()) {
    return std::to_string(ours.Cells.size()) + " cells, reference " + std::to_string(theirs.Cells.size());
  }
  for (size_t i = 0; i < ours.Cells.size(); ++i) {
    if (!(ours.Cells[i] == theirs.Cells[i])) {
      return "cell " + std::to_string(i) + ": " + asm_test::CellText(ours.Cells[i]) + ", reference " +
             asm_test::CellText(theirs.Cells[i]);
    }
  }
  if (ours.StartOffset != theirs.StartOffset) {
    return "start " + std::to_string(ours.StartOffset) + ", reference " + std::to_string(theirs.StartOffset);
  }
  return "";
}

// "" when `source` assembles to the cells and start of the load file beside
// it, otherwise why not.
std::string Mismatch(const fs::path& source, const std::string& name) {
  const asm_test::TloadText theirs =
      asm_test::ReadLoadText(ReadAll(fs::path(source).replace_extension(".load")), kCoreSize);
  try {
    const std::string text = AssembleRedcodeToLoadText(ReadAll(source), name, TredcodeAssemblerOptions{});
    return Difference(asm_test::ReadLoadText(text, kCoreSize), theirs);
  } catch (const EAssemblerError& error) {
    return error.what();
  }
}

TEST(TredcodeAssemblerReference, PublishedWarriorsMatchTheReferenceLoadFiles) {
  const fs::path folder = SharedFolder("warriors");
  std::vector<fs::path> sources;
  for (const char* hill : {"hill94", "hill88"}) {
    const std::vector<fs::path> found = SourcesWithLoadFiles(folder / hill);
    sources.insert(sources.end(), found.begin(), found.end());
  }
  if (sources.empty()) GTEST_SKIP() << "skipped: ../shared not found (no published warriors at " << folder << ")";

  std::vector<std::string> mismatches;
  for (const fs::path& source : sources) {
    const std::string name = source.parent_path().filename().string() + "/" + source.filename().string();
    const std::string reason = Mismatch(source, name);
    if (!reason.empty()) mismatches.push_back(name + ": " + reason);
  }

  std::cout << "matched " << sources.size() - mismatches.size() << " of " << sources.size()
            << " published warriors\n";
  for (const std::string& mismatch : mismatches) ADD_FAILURE() << mismatch;
}

TEST(TredcodeAssemblerReference, DialectProbesMatchTheReferenceLoadFiles) {
  const fs::path folder = SharedFolder("dialect");
  const std::vector<fs::path> sources = SourcesWithLoadFiles(folder);
  if (sources.empty()) GTEST_SKIP() << "skipped: ../shared not found (no dialect probes at " << folder << ")";
  for (const fs::path& source : sources) {
    EXPECT_EQ(Mismatch(source, source.filename().string()), "") << source.filename().string();
  }
  std::cout << "compared " << sources.size() << " dialect probes\n";
}

}  // namespace
