// The page that shows a replayed round (-o round.html of velderan-tournament
// replay): self-contained like the report, its script, style and data
// inline, nothing fetched. The core is a grid on a canvas, each cell in the
// colour of the warrior whose code last wrote it, the cells executed in the
// cycle and each warrior's next process marked; play, pause, step, a slider
// and a speed; each warrior's process count over the round with a cursor;
// the instruction under the pointer with its writer and cycle; the 17
// counters up to the cursor; the end of the round in words.
//
// The record travels as one block of bytes, base64 in the page
// (EncodeRecord, laid out in docs/replay.md): a table of the distinct cells,
// the core after placement, then every step with what it changed, the
// addresses relative to the executed one. The page decodes it once, keeps a
// snapshot of its state every so many cycles, and seeks by copying the
// snapshot before the cycle and applying the steps from there.
//
// Stateless; any thread.
#ifndef VELDERAN_REPORT_UNIT_TREPLAYPAGE_VERSION_001_H_
#define VELDERAN_REPORT_UNIT_TREPLAYPAGE_VERSION_001_H_

#include <cstdint>
#include <string>
#include <vector>

#include "tournament/unit_TtournamentReplay_version_001.h"

class TreplayPage {
 public:
  // Bits of a step's flags in the encoded record; the flags' value shifted
  // right by kWriteShift is the step's number of writes.
  static constexpr uint32_t kSpawned = 1;
  static constexpr uint32_t kDied = 2;
  static constexpr uint32_t kOwners = 4;
  static constexpr uint32_t kMarks = 8;
  static constexpr uint32_t kCounters = 16;
  static constexpr uint32_t kNewCycle = 32;
  static constexpr int kWriteShift = 6;

  // The record as the page's data block. Throws Exception when the record
  // is not one of a finished round (a step's process count that its flags
  // do not explain, a cycle without steps).
  static std::vector<uint8_t> EncodeRecord(const TroundRecord& record);

  // The whole page. `command` is the command line that replays the round,
  // shown on the page; `generator` names the program and its version.
  static std::string Render(const TreplayedRound& replay, const std::string& command, const std::string& generator);
};

#endif  // VELDERAN_REPORT_UNIT_TREPLAYPAGE_VERSION_001_H_
