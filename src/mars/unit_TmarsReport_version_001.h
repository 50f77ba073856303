// What velderan-mars writes on standard output, byte for byte as the field's
// standard command line does: the listing of each warrior (without -b), the
// warriors as assembled (-A), and the results in the text form, the hills'
// form (-k), either sorted by score (-o).
//
// Numbers of cells are shown signed, in -CoreSize/2 .. CoreSize/2, and SEQ
// as it was written (CMP or SEQ).
//
// Threads: free functions on the caller's thread.
#ifndef VELDERAN_MARS_UNIT_TMARSREPORT_VERSION_001_H_
#define VELDERAN_MARS_UNIT_TMARSREPORT_VERSION_001_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "asm/unit_TredcodeAssembler_version_001.h"
#include "mars/unit_TmarsBattle_version_001.h"

// The listing of one warrior before the battle: a "Program" header line,
// ORG START, its cells with START on the first to run, and a blank line.
void WriteMarsListing(std::ostream& out, const TassembledWarrior& warrior, int32_t coreSize);

// One warrior as assembled (-A): ORG with the start's index, its cells, END.
void WriteMarsAssembly(std::ostream& out, const TassembledWarrior& warrior, int32_t coreSize);

struct TmarsResultsFormat {
  bool HillFormat = false;   // -k
  bool SortByScore = false;  // -o
};

// The results of a battle of the warriors `names` ("NAME by AUTHOR").
void WriteMarsResults(std::ostream& out, const std::vector<std::string>& names, const TmarsTally& tally,
                      const TmarsResultsFormat& format);

// The seed of a fixed series (-f): a checksum over the warriors' cells in
// command-line order (see the placement rules), before the generator's step.
int32_t MarsChecksum(const std::vector<TassembledWarrior>& warriors);

#endif  // VELDERAN_MARS_UNIT_TMARSREPORT_VERSION_001_H_
