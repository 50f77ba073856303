// The settings of one run of velderan-mars, read from the field's standard
// command line: single-letter options that group (-bk, -bkF 4000), options
// files (-@ FILE, -@ - for standard input, ";" comments, "$" ends them), "-"
// as a warrior read from standard input, and the long options --help and
// --version. ReadMarsOptions only reads; CheckMarsOptions checks the
// settings against each other once the warriors are counted.
//
// Options the field's simulators offer but this one does not (the debugger,
// the display, -Q) are refused by name, never ignored.
//
// Threads: plain data and free functions, on the caller's thread.
#ifndef VELDERAN_MARS_UNIT_TMARSOPTIONS_VERSION_001_H_
#define VELDERAN_MARS_UNIT_TMARSOPTIONS_VERSION_001_H_

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

struct TmarsOptions {
  int32_t Rounds = 1;              // -r
  bool RoundsGiven = false;        // -P plays every combination unless -r is given
  int32_t CoreSize = 8000;         // -s
  int32_t Cycles = 80000;          // -c
  int32_t Processes = 8000;        // -p
  int32_t Length = 100;            // -l
  int32_t Distance = 0;            // -d; 0: as -l
  int32_t PSpaceSize = 0;          // -S; 0: the default for the core size
  std::optional<int32_t> First;    // -F: warrior 2's position in round 1, and the seed
  bool FixedSeries = false;        // -f
  bool Permutations = false;       // -P
  bool Brief = false;              // -b: no listings
  bool HillFormat = false;         // -k
  bool SortByScore = false;        // -o
  bool Icws88 = false;             // -8
  bool AssembleOnly = false;       // -A
  std::string ScoreFormula = "(W*W-1)/S";  // -=
  int32_t Simulators = 0;          // -j; 0: every hardware thread
  bool Help = false;               // --help
  bool Version = false;            // --version
  std::vector<std::string> Warriors;  // file names; "-" is standard input

  // The distance and p-space size in force (their defaults applied).
  int32_t EffectiveDistance() const { return Distance > 0 ? Distance : Length; }
  int32_t EffectivePSpaceSize() const;
};

// Reads `arguments` (without the program name) into `options`. Options files
// and "-@ -" read through `input` (standard input), which a warrior "-" also
// needs: it may serve one of them only. False with `error` (one line naming
// the option or file) on anything it cannot read.
[[nodiscard]] bool ReadMarsOptions(const std::vector<std::string>& arguments, std::istream& input,
                                   TmarsOptions& options, std::string& error);

// Checks the settings of a battle of options.Warriors.size() warriors (a run
// that only assembles needs fewer checks). False with `error` when they do
// not fit together.
[[nodiscard]] bool CheckMarsOptions(const TmarsOptions& options, std::string& error);

// The text of --help.
std::string MarsUsage();

#endif  // VELDERAN_MARS_UNIT_TMARSOPTIONS_VERSION_001_H_
