/*
 * Reads command line words into TmarsOptions and, as a separate step, checks that the settings fit
 * together. One TreaderState serves a whole read: an options file is split into words and fed back
 * into ReadWords at the place where it was named, so its settings override earlier ones and are
 * overridden by later ones. What the reader remembers, such as who has taken standard input,
 * therefore holds across nested files. Failure travels up as false, with the message already in
 * the error string. CheckMarsOptions must run after reading, because its limits depend on the
 * number of warriors.
 */
#include "mars/unit_TmarsOptions_version_001.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <fstream>

#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "engine/unit_TsimulatorExecutionTypes_version_001.h"

namespace {

// Options files may name further options files, up to this depth.
constexpr int kMaxOptionsFileDepth = 8;

// Letters of the options that take a value, and of the flags.
constexpr const char* kValueLetters = "rscpldSF=@j";
// A letter added here also needs a case in Flip, and one added to kValueLetters a case in
// SetValue; without it the option would be accepted and do nothing.
constexpr const char* kFlagLetters = "fPbko8A";

// A NUL character, which an options file can contain, matches nothing here, whereas strchr would
// find the terminator.
bool IsOneOf(char letter, const char* letters) {
  for (const char* p = letters; *p != '\0'; ++p) {
    if (*p == letter) return true;
  }
  return false;
}

// Why a letter that the field's simulators know is not offered here, or
// empty for one nobody knows.
std::string RefusalOf(char letter) {
  // Asked only about letters in neither list; the option fails either way, and this only chooses
  // the clearer message.
  switch (letter) {
    case 'e':
      return "-e (the debugger) is not offered by velderan-mars";
    case 'v':
      return "-v (the core display) is not offered by velderan-mars";
    case 'Q':
      return "-Q is not offered by velderan-mars";
    default:
      return "";
  }
}

// Reads the text of an options file into its words: ";" starts a comment
// to the end of the line, a word beginning with "$" ends the options.
std::vector<std::string> OptionsFileWords(const std::string& text) {
  // There is no quoting, so a blank always ends a word and a score formula in an options file must
  // be written without spaces.
  std::vector<std::string> words;
  std::string word;
  bool comment = false;
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      comment = false;
    } else if (comment) {
      // Skipping here, ahead of the tests below, keeps a "$" or ";" inside a comment from having
      // any effect.
      continue;
    } else if (c == ';') {
      // A comment may start right after a word: "-r 10;x" falls through to the test below, which
      // stores "10" before the rest is skipped.
      comment = true;
    } else if (c == '$' && word.empty()) {
      // Only at the start of a word; "a$b" remains an ordinary word.
      break;
    }
    if (comment || c == '\n' || c == '\r' || c == ' ' || c == '\t' || c == '\f' || c == '\v') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before it collects the next
      // word.
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word of a text that does not end in a newline or blank.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// State of one ReadMarsOptions call, shared by the command line and the options files it leads to.
// It borrows the stream, the options and the error string, which must outlive it.
class TreaderState {
 public:
  TreaderState(std::istream& input, TmarsOptions& options, std::string& error)
      : Input(input), Options(options), Error(error) {}

  // Handles one list of words, from the command line or from one options file. `where` is put
  // before messages and is empty for the command line; `depth` is the number of options files
  // being read around these words.
  bool ReadWords(const std::vector<std::string>& words, const std::string& where, int depth) {
    for (size_t i = 0; i < words.size(); ++i) {
      const std::string& word = words[i];
      // A lone "-" is shorter than two characters, so it counts as a warrior's name and not as an
      // option.
      if (OptionsEnded || word.size() < 2 || word[0] != '-') {
        if (!AddWarrior(word)) return false;
        continue;
      }
      if (word == "--") {
        // Kept in the reader and not in this call, so after a "--" inside an options file the
        // words that follow the file are warriors too.
        OptionsEnded = true;
        continue;
      }
      if (word[1] == '-') {
        if (word == "--help") {
          // Reading goes on after --help and --version, so a bad option later on the line is still
          // an error.
          Options.Help = true;
        } else if (word == "--version") {
          Options.Version = true;
        } else {
          return Fail(where + "unknown option " + word);
        }
        continue;
      }
      // A group of letters: flags, and at most one option with a value,
      // which takes the rest of the word or else the next word.
      for (size_t k = 1; k < word.size(); ++k) {
        const char letter = word[k];
        if (IsOneOf(letter, kFlagLetters)) {
          Flip(letter);
          continue;
        }
        if (!IsOneOf(letter, kValueLetters)) {
          const std::string refusal = RefusalOf(letter);
          if (!refusal.empty()) return Fail(where + refusal);
          return Fail(where + "unknown option -" + std::string(1, letter));
        }
        std::string value;
        // In "-bkF 4000" the letters b and k flip their flags, F is the last letter and takes the
        // next word; in "-bkF4000" it takes the rest of its own word.
        if (k + 1 < word.size()) {
          value = word.substr(k + 1);
        } else if (i + 1 < words.size()) {
          // The next word is taken even when it begins with "-", so negative numbers can be given.
          // Advancing i keeps it from being read again as a warrior, and an option ending a file
          // cannot take a value from outside it.
          value = words[++i];
        } else {
          return Fail(where + "option -" + std::string(1, letter) + " needs a value");
        }
        if (!SetValue(letter, value, where, depth)) return false;
        // The rest of the word was the value, so its characters must not be read as further
        // letters.
        break;
      }
    }
    return true;
  }

 private:
  bool Fail(const std::string& text) {
    Error = text;
    return false;
  }

  bool AddWarrior(const std::string& name) {
    if (name == "-" && !TakeInput("a warrior")) return false;
    // Order matters: the position in this list is the warrior's number. The same file may be named
    // twice and then fights itself.
    Options.Warriors.push_back(name);
    return true;
  }

  // Standard input serves one reader only.
  bool TakeInput(const std::string& reader) {
    // A reader takes the stream to its end, leaving nothing for a second one. With "-@ -" followed
    // by the warrior "-", this reports that standard input cannot give a warrior because it
    // already gives options.
    if (!InputTakenBy.empty())
      return Fail("standard input cannot give " + reader + ": it already gives " + InputTakenBy);
    InputTakenBy = reader;
    return true;
  }

  // Flags toggle and do not just switch on: -b in an options file and -b again on the command line
  // cancel out, and the listings are printed.
  void Flip(char letter) {
    switch (letter) {
      case 'f': Options.FixedSeries = !Options.FixedSeries; break;
      case 'P': Options.Permutations = !Options.Permutations; break;
      case 'b': Options.Brief = !Options.Brief; break;
      case 'k': Options.HillFormat = !Options.HillFormat; break;
      case 'o': Options.SortByScore = !Options.SortByScore; break;
      case '8': Options.Icws88 = !Options.Icws88; break;
      case 'A': Options.AssembleOnly = !Options.AssembleOnly; break;
      default: break;
    }
  }

  bool Number(char letter, const std::string& text, const std::string& where, int32_t& value) {
    // strtoll sets errno on overflow but does not clear it on success, so an earlier error would
    // be taken for this one.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // The empty text needs its own test, since strtoll then stops at the terminator as it does
    // after a good number. A tail as in "8000x" leaves *end at "x" and is refused; values beyond
    // 32 bits are refused before the cast.
    if (text.empty() || *end != '\0' || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
      return Fail(where + "option -" + std::string(1, letter) + " needs a whole number, not '" + text + "'");
    value = static_cast<int32_t>(parsed);
    return true;
  }

  bool SetValue(char letter, const std::string& value, const std::string& where, int depth) {
    int32_t number = 0;
    // These two take text, so they must return before the value is parsed as a number.
    switch (letter) {
      case '=':
        Options.ScoreFormula = value;
        return true;
      case '@':
        return ReadOptionsFile(value, depth);
      default:
        break;
    }
    if (!Number(letter, value, where, number)) return false;
    switch (letter) {
      // RoundsGiven tells an explicit -r 1 from the default of 1, which matters under -P.
      case 'r': Options.Rounds = number; Options.RoundsGiven = true; break;
      case 's': Options.CoreSize = number; break;
      case 'c': Options.Cycles = number; break;
      case 'p': Options.Processes = number; break;
      case 'l': Options.Length = number; break;
      case 'd': Options.Distance = number; break;
      case 'S': Options.PSpaceSize = number; break;
      case 'F': Options.First = number; break;
      case 'j': Options.Simulators = number; break;
      default: break;
    }
    // In these three fields 0 stands for "use the default", so a typed 0 is refused and not
    // silently taken as that. The limits of the other numbers are left to CheckMarsOptions.
    if ((letter == 'd' || letter == 'S' || letter == 'j') && number <= 0)
      return Fail(where + "option -" + std::string(1, letter) + " needs a number of at least 1, not " + value);
    return true;
  }

  bool ReadOptionsFile(const std::string& name, int depth) {
    // The command line is depth 0, so eight files can be nested and a ninth is refused; this also
    // ends a file that names itself.
    if (depth >= kMaxOptionsFileDepth) return Fail("options file " + name + ": options files nested too deep");
    std::string text;
    if (name == "-") {
      if (!TakeInput("options")) return false;
      text.assign(std::istreambuf_iterator<char>(Input), std::istreambuf_iterator<char>());
    } else {
      // The name is opened as written, so a relative one starts from the working directory, not
      // from the folder of the file that named it.
      std::ifstream file(name, std::ios::binary);
      if (!file) return Fail("options file " + name + ": cannot be read");
      text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const std::string where = (name == "-" ? std::string("standard input") : name) + ": ";
    return ReadWords(OptionsFileWords(text), where, depth + 1);
  }

  std::istream& Input;
  TmarsOptions& Options;
  std::string& Error;
  // Empty while standard input is free, otherwise the reader that took it, worded for the message
  // in TakeInput.
  std::string InputTakenBy;
  bool OptionsEnded = false;
};

}  // namespace

int32_t TmarsOptions::EffectivePSpaceSize() const {
  if (PSpaceSize > 0) return PSpaceSize;
  // Looks for the largest divisor of the core size up to 16, so that p-space divides the core
  // evenly: 8000 gives 8000 / 16 = 500, and 8001 gives 8001 / 9 = 889. A prime size above 16 has
  // none, and p-space is then as large as the core.
  for (int32_t i = 16; i > 1; --i) {
    if (CoreSize % i == 0) return CoreSize / i;
  }
  return CoreSize;
}

bool ReadMarsOptions(const std::vector<std::string>& arguments, std::istream& input, TmarsOptions& options,
                     std::string& error) {
  // Options are written as they are read, so after a false return they may be partly filled.
  TreaderState reader(input, options, error);
  return reader.ReadWords(arguments, "", 0);
}

bool CheckMarsOptions(const TmarsOptions& options, std::string& error) {
  const auto fail = [&](const std::string& text) {
    error = text;
    return false;
  };
  // Held in 64 bits so that the product with the distance below cannot overflow.
  const int64_t warriors = static_cast<int64_t>(options.Warriors.size());
  if (warriors == 0) return fail("no warriors given (velderan-mars --help shows the command line)");
  if (options.CoreSize < kMinCoreSize || options.CoreSize > kMaxCoreSize)
    return fail("core size (-s) must lie in " + std::to_string(kMinCoreSize) + " .. " + std::to_string(kMaxCoreSize) +
                ", not " + std::to_string(options.CoreSize));
  if (options.Length < 1 || options.Length > options.CoreSize)
    return fail("warrior length (-l) must lie in 1 .. the core size, not " + std::to_string(options.Length));
  // Assembling needs only the core size and the length limit; the settings below concern play.
  if (options.AssembleOnly) return true;
  if (options.Rounds < 0) return fail("rounds (-r) cannot be negative");
  if (options.Cycles < 1) return fail("cycles (-c) must be at least 1");
  if (options.Processes < 1 || options.Processes > static_cast<int32_t>(executor::kRingSlots))
    return fail("processes (-p) must lie in 1 .. " + std::to_string(executor::kRingSlots) + ", not " +
                std::to_string(options.Processes));
  const int32_t distance = options.EffectiveDistance();
  if (distance < options.Length) return fail("Warrior distance cannot be smaller than warrior length");
  // Only a typed size can be too large, since the default is the core size or a fraction of it.
  if (options.PSpaceSize > options.CoreSize) return fail("p-space size (-S) cannot exceed the core size");
  // Positions lie on a ring, so N warriors need N gaps: at distance 100 a core of 8000 takes 80
  // warriors, and 81 would need 8100 cells.
  if (warriors * distance > options.CoreSize)
    return fail("the core is too small for " + std::to_string(warriors) + " warriors " +
                std::to_string(distance) + " cells apart (-s, -d)");
  if (options.First && *options.First < distance)
    return fail("position of warrior 2 (-F) cannot be smaller than the warrior distance (-d)");
  // The count of combinations in TmarsCommandLine::Run is worked out for two warriors only.
  if (options.Permutations && warriors != 2) return fail("permutations (-P) need exactly two warriors");
  return true;
}

// The defaults in brackets and the exit statuses are typed by hand; they must be changed along
// with the initial values in TmarsOptions and the constants in TmarsCommandLine.
std::string MarsUsage() {
  return "Usage: velderan-mars [options] file1.red [file2.red ...]\n"
         "Runs a battle of Core War warriors with the field's standard command line, its rules\n"
         "of play and its output, so that scripts written for that command line run unchanged\n"
         "and a seed gives the same results round for round. Single-letter options group:\n"
         "-bk, -bkF 4000. A file name - reads a warrior from standard input.\n"
         "\n"
         "Options:\n"
         "  -r #       rounds to play [1]\n"
         "  -s #       size of the core [8000]\n"
         "  -c #       cycles until a round is a tie [80000]\n"
         "  -p #       processes a warrior may hold [8000]\n"
         "  -l #       largest warrior length [100]\n"
         "  -d #       smallest distance between warriors [as -l]\n"
         "  -S #       size of p-space [core size / 16 or the next divisor]\n"
         "  -F #       position of warrior 2 in round 1, and the placement seed\n"
         "  -f         a fixed series of placements (seeded by the warriors' code)\n"
         "  -P         every position and first mover of warrior 2 once (two warriors)\n"
         "  -b         brief: no listings of the warriors\n"
         "  -k         results in the format of the hills (KotH)\n"
         "  -o         results sorted by score\n"
         "  -8         ICWS'88 syntax only\n"
         "  -A         assemble only: list the warriors as assembled\n"
         "  -= EXPR    score formula over W (warriors) and S (survivors) [(W*W-1)/S]\n"
         "  -@ FILE    more options from FILE (- is standard input; ';' comments, '$' ends)\n"
         "  -j #       simulators playing rounds at once [every hardware thread]; a battle\n"
         "             with LDP or STP plays its rounds in order on one\n"
         "  --help     this text\n"
         "  --version  the program's version\n"
         "\n"
         "The debugger (-e), the core display (-v) and -Q are not offered: they are refused,\n"
         "as is any other option not listed here.\n"
         "\n"
         "Exit status: 0 done, 1 a failure of the run, 2 a setting or option refused, 3 a\n"
         "warrior that cannot be read or assembled.\n";
}
