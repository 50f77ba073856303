// velderan-mars as a whole, without its process: the field's standard
// command line in, its standard output and exit status out. Reads the
// options (mars/unit_TmarsOptions_version_001.h), assembles the warriors,
// lists them, draws the rounds (mars/unit_TmarsPlacement_version_001.h),
// plays them (mars/unit_TmarsBattle_version_001.h) and writes the results
// (mars/unit_TmarsReport_version_001.h).
//
// Errors go to the error stream, one line each naming the option, or the
// file and line of a warrior, with the exit status of their kind.
//
// Threads: Run on one thread at a time; the battle may start simulators of
// its own, joined before Run returns.
#ifndef VELDERAN_MARS_UNIT_TMARSCOMMANDLINE_VERSION_001_H_
#define VELDERAN_MARS_UNIT_TMARSCOMMANDLINE_VERSION_001_H_

#include <istream>
#include <ostream>
#include <string>
#include <vector>

class TmarsCommandLine {
 public:
  static constexpr int kDone = 0;
  static constexpr int kFailed = 1;         // the run itself failed
  static constexpr int kBadSetting = 2;     // an option or setting refused
  static constexpr int kBadWarrior = 3;     // a warrior that cannot be assembled or read

  // The streams are borrowed for the object's life.
  TmarsCommandLine(std::istream& in, std::ostream& out, std::ostream& err) : In(in), Out(out), Err(err) {}

  // Runs `arguments` (without the program name); the exit status.
  int Run(const std::vector<std::string>& arguments);

 private:
  std::istream& In;
  std::ostream& Out;
  std::ostream& Err;
};

#endif  // VELDERAN_MARS_UNIT_TMARSCOMMANDLINE_VERSION_001_H_
