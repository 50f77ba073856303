// The Python module `velderan`: battle settings, warriors read once and
// played any number of times, single battles (fight) and tournaments, with
// their results as objects and as the tournament document's layout.
//
// Battles run without the GIL: fight() on the calling thread, tournament()
// on its simulators while the calling thread waits for them, taking the GIL
// about ten times a second to look for signals (Ctrl-C stops the tournament
// and raises KeyboardInterrupt) and to call the progress function. Nothing
// here prints or ends the process; every failure is a Python exception.
#include <pybind11/eval.h>
#include <pybind11/functional.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "asm/unit_TloadFileWriter_version_001.h"
#include "asm/unit_TredcodeSourceFile_version_001.h"
#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"
#include "python/unit_TpythonFight_version_001.h"
#include "python/unit_TpythonSettings_version_001.h"
#include "python/unit_TpythonTournament_version_001.h"
#include "system/unit_TFileAccess_version_001.h"
#include "tournament/unit_TtournamentReport_version_001.h"
#include "tournament/unit_TtournamentSchema_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"
#include "velderan_version.h"

namespace py = pybind11;

namespace {

// Declared ahead of their definitions so that the type_caster specialisations below can name them.
// C++ wants a specialisation seen before the first use that would instantiate the generic caster,
// so the casters stand above the functions that cast these types.
struct TpySettings;
struct TpyWarrior;
struct TpySide;
struct TpyPairing;
struct TpyTournament;

// ------------------------------------------------- objects made by __new__

// An object made by T.__new__ without T.__init__ (or by the base class's
// __new__) holds no value: pybind11 would hand the bindings uninitialised
// memory. Every cast of such an object to a bound type raises TypeError.
void RequireMade(py::handle source, const std::type_info& type) {
  const py::detail::type_info* info = py::detail::get_type_info(type);
  // Must come before the reinterpret_cast: only an object that passes this type check is known to
  // have pybind11's instance layout. An int or a str passed by mistake leaves here.
  if (info == nullptr || !PyObject_TypeCheck(source.ptr(), info->type)) return;  // the base caster refuses it
  auto* instance = reinterpret_cast<py::detail::instance*>(source.ptr());
  const py::detail::value_and_holder held = instance->get_value_and_holder(info, false);
  // Registered when pybind11 initialised it: made by a constructor, or
  // handed out by the bindings (owned, or a reference into its parent).
  if (held && held.instance_registered()) return;
  throw py::type_error("this velderan." + py::str(py::type::handle_of(source).attr("__name__")).cast<std::string>() +
                       " was made by __new__ alone and holds nothing; make one as its documentation says");
}

// Puts RequireMade in front of pybind11's own load. It throws instead of returning false, because
// false would only make pybind11 try the next overload and end in its general message about
// incompatible arguments.
template <typename T>
struct TmadeCaster : py::detail::type_caster_base<T> {
  bool load(py::handle source, bool convert) {
    RequireMade(source, typeid(T));
    return py::detail::type_caster_base<T>::load(source, convert);
  }
};

// The same check for arguments taken as a shared pointer, which need the holder caster so that C++
// shares ownership with the Python object. T may be const: typeid ignores a top-level const, so
// RequireMade still finds the class registered for the plain type.
template <typename T>
struct TmadeHolderCaster : py::detail::copyable_holder_caster<T, std::shared_ptr<T>> {
  bool load(py::handle source, bool convert) {
    RequireMade(source, typeid(T));
    return py::detail::copyable_holder_caster<T, std::shared_ptr<T>>::load(source, convert);
  }
};

}  // namespace

namespace pybind11::detail {
// The bodies are empty because the base brings load and the conversions. An argument of type
// std::optional<TpySettings> is checked too, since pybind11's optional caster goes through the
// caster of the type inside it.
template <>
struct type_caster<TpySettings> : TmadeCaster<TpySettings> {};
template <>
struct type_caster<TpyWarrior> : TmadeCaster<TpyWarrior> {};
template <>
struct type_caster<TpySide> : TmadeCaster<TpySide> {};
template <>
struct type_caster<TpyPairing> : TmadeCaster<TpyPairing> {};
template <>
struct type_caster<TpyTournament> : TmadeCaster<TpyTournament> {};
}  // namespace pybind11::detail

namespace {

using Tclock = std::chrono::steady_clock;
// Fight and TpyWatcher both measure against this. A longer interval delays Ctrl-C and the progress
// reports; a shorter one makes running battles compete for the GIL more often.
constexpr auto kPollInterval = std::chrono::milliseconds(100);

// ---------------------------------------------------------------- settings

struct TpySettings {
  // Shared by every copy of this struct and by the warriors read with it, and read by battles that
  // run without the GIL, so it must not be written once MakeSettings has returned it. TpythonFight
  // compares this pointer to decide whether its simulator can be reused.
  std::shared_ptr<TsimulatorSettings> Value;
};

// IsName decides which of the two value fields counts: battle_type comes out as a str, core_size
// as an int.
py::object SettingObject(const TsettingValue& setting) {
  if (setting.IsName) return py::str(setting.Name);
  return py::int_(setting.Number);
}

// Starts from a default TsimulatorSettings and applies the keywords one by one; a refusal throws
// and the half-filled object goes with it. Empty keywords give the defaults, and unpickling comes
// through here as well, so a state from another process meets the same checks as a user's call.
TpySettings MakeSettings(const py::kwargs& options) {
  TpySettings settings{std::make_shared<TsimulatorSettings>()};
  const std::vector<std::string> keys = TpythonSettings::Keys();
  for (const auto& [keyObject, value] : options) {
    const std::string key = py::cast<std::string>(keyObject);
    // Unknown keys are refused before TakesName and Set are asked, so those two see only keys that
    // Keys lists.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      std::string known;
      for (const std::string& k : keys) known += (known.empty() ? "" : ", ") + k;
      throw py::type_error("Settings() got an unexpected keyword '" + key + "'; the settings are " + known);
    }
    TsettingValue setting{key, TpythonSettings::TakesName(key), 0, {}};
    if (setting.IsName) {
      if (!py::isinstance<py::str>(value)) throw py::type_error(key + ": takes a name (str)");
      setting.Name = py::cast<std::string>(value);
    } else {
      // No conversion is tried: 8000.0 or "8000" raises TypeError instead of being rounded or
      // parsed.
      if (!py::isinstance<py::int_>(value)) throw py::type_error(key + ": takes an integer");
      const py::int_ number = py::reinterpret_borrow<py::int_>(value);
      // Compared as Python integers, which have no size limit, before any cast to a C++ type. So
      // 2147483647 goes on to Set, while 2147483648 or 2**70 gets this message and not a general
      // cast failure.
      if (number < py::int_(INT32_MIN) || number > py::int_(INT32_MAX))
        throw py::value_error(key + ": " + py::repr(number).cast<std::string>() + " is not a 32-bit integer");
      setting.Number = py::cast<int64_t>(number);
    }
    // Set reports a refusal as text and leaves the settings as they were; an empty string means
    // that the field was written.
    if (const std::string refusal = TpythonSettings::Set(*settings.Value, setting); !refusal.empty())
      throw py::value_error(refusal);
  }
  // Runs after the last keyword, so it judges the finished combination and the order of the
  // keywords makes no difference to it.
  if (const std::string refusal = TpythonSettings::Check(*settings.Value); !refusal.empty())
    throw py::value_error(refusal);
  // The legality table that battles use, as the programs load it.
  settings.Value->InstructionSet->LoadPreset(1);
  return settings;
}

// Holds every setting and not just those the user gave, under the keys that MakeSettings accepts.
// The dict can therefore be fed back as keywords, which is how settings and warriors are pickled,
// and the result does not depend on the defaults of the receiving side.
py::dict SettingsDict(const TsimulatorSettings& settings) {
  py::dict result;
  for (const TsettingValue& setting : TbattleSettingsDescription::Describe(settings))
    result[py::str(setting.Key)] = SettingObject(setting);
  return result;
}

// ----------------------------------------------------------------- warriors

struct TpyWarrior {
  // Fight hands the address of this value to the battle and lets it be read without the GIL, so it
  // must not change once the warrior has reached Python. The functions that load a warrior make
  // their last changes before returning it.
  TtournamentWarrior Value;
  std::shared_ptr<TsimulatorSettings> Settings;  // those it was read with
  std::vector<std::string> Warnings;
};
using TpyWarriorPointer = std::shared_ptr<const TpyWarrior>;

}  // namespace

// Warriors are held by shared pointers, cast by holder casters of their own.
namespace pybind11::detail {
// Two specialisations, because the class is registered with a holder of the non-const type while
// the functions here mostly take and return pointers to const. Without the second, casts to
// TpyWarriorPointer would go round the check.
template <>
struct type_caster<std::shared_ptr<TpyWarrior>> : TmadeHolderCaster<TpyWarrior> {};
template <>
struct type_caster<std::shared_ptr<const TpyWarrior>> : TmadeHolderCaster<const TpyWarrior> {};
}  // namespace pybind11::detail

namespace {

py::object AssemblyErrorClass;  // velderan.AssemblyError, set at import

[[noreturn]] void RaiseAssemblyError(const std::vector<TwarriorLoadError>& errors, bool hasPath) {
  py::list entries;
  for (const TwarriorLoadError& error : errors)
    entries.append(py::make_tuple(hasPath ? py::object(py::str(error.File)) : py::object(py::none()),
                                  error.Line > 0 ? py::object(py::int_(error.Line)) : py::object(py::none()),
                                  error.Reason, error.Message));
  // The exception object is made and set as Python's pending error; error_already_set then takes
  // that pending error and carries it through the C++ frames back to the interpreter.
  PyErr_SetObject(AssemblyErrorClass.ptr(), AssemblyErrorClass(entries).ptr());
  throw py::error_already_set();
}

// The one way in for warriors from files, from source text and from pickles. `isSource` chooses
// between assembling and reading a load file, `label` is the name the loader is given for the
// text, and `hasPath` says whether errors may show a path. It returns a complete warrior or
// throws.
TpyWarriorPointer LoadWarrior(const std::string& label, const std::string& text, bool isSource, bool hasPath,
                              const std::shared_ptr<TsimulatorSettings>& settings) {
  auto warrior = std::make_shared<TpyWarrior>();
  warrior->Settings = settings;
  std::vector<TwarriorLoadError> errors;
  // WARRIORS, the count of warriors in a battle, as a battle of these settings has it.
  const size_t warriorCount = static_cast<size_t>(std::max(settings->MaxWarriors, 2));
  if (!TtournamentWarriorLoader::LoadText(label, text, isSource, *settings, warriorCount, warrior->Value, errors,
                                          warrior->Warnings))
    RaiseAssemblyError(errors, hasPath);
  return warrior;
}

// Each call without settings makes a new default object, equal to the others but at another
// address. Since a thread's simulator is reused by address, one Settings passed to many loads and
// fights saves rebuilding it.
std::shared_ptr<TsimulatorSettings> SettingsOrDefault(const std::optional<TpySettings>& settings) {
  return settings ? settings->Value : MakeSettings(py::kwargs()).Value;
}

// Turns each way a file can fail into the exception a Python caller expects: missing, a directory,
// too large, unreadable, and last the errors of the warrior itself, which LoadWarrior raises.
TpyWarriorPointer WarriorFromFile(const py::object& pathObject, const std::optional<TpySettings>& settings) {
  // os.fspath takes a str or a path object such as pathlib.Path and raises TypeError for something
  // like an int, which str() alone would quietly turn into a path.
  const std::string path = py::str(py::module_::import("os").attr("fspath")(pathObject)).cast<std::string>();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    // OSError and its subclasses read such a tuple as errno, message and file name, so the
    // exception's errno and filename attributes are filled as they are for open().
    PyErr_SetObject(PyExc_FileNotFoundError,
                    py::make_tuple(ENOENT, "No such file or directory", path).ptr());
    throw py::error_already_set();
  }
  if (std::filesystem::is_directory(status)) {
    PyErr_SetObject(PyExc_IsADirectoryError, py::make_tuple(EISDIR, "Is a directory", path).ptr());
    throw py::error_already_set();
  }
  std::string text;
  // The size check and the read have a try block each because they end in different exceptions:
  // ValueError for a file that is refused for its size, OSError for one that cannot be read.
  // Checking first also keeps an oversized file from being read into memory.
  try {
    CheckRedcodeFileSize(path);
  } catch (const Exception& e) {
    throw py::value_error(e.what());
  }
  try {
    // Each line is ended with a newline, the last one included, whether or not the file ended in
    // one.
    for (const std::string& line : ReadTextFileLines(path)) text += line + "\n";
  } catch (const Exception& e) {
    PyErr_SetString(PyExc_OSError, e.what());
    throw py::error_already_set();
  }
  // The path serves as the label too, and its name alone decides whether the text is assembled or
  // read as a load file.
  return LoadWarrior(path, text, TtournamentWarriorLoader::IsSourceFile(path), true, SettingsOrDefault(settings));
}

TpyWarriorPointer WarriorFromSource(const std::string& text, const std::optional<TpySettings>& settings,
                                    const std::optional<std::string>& name) {
  // Without a name the label is "<source>", so the loader has something to call the text;
  // RaiseAssemblyError still gives None as the path.
  TpyWarriorPointer loaded = LoadWarrior(name ? *name : "<source>", text, true, false, SettingsOrDefault(settings));
  // Dropping const is sound here because LoadWarrior made the object non-const and no one else
  // holds it yet. These last changes have to be made before it is returned.
  auto warrior = std::const_pointer_cast<TpyWarrior>(loaded);
  // The label is no path, and an empty File is what makes the `file` property give None.
  warrior->Value.File.clear();
  // Set after loading, so the given name wins over a ;name line in the source.
  if (name) warrior->Value.Name = *name;
  return warrior;
}

// Formats one load-file line per cell and flags the one at StartOffset. With a start of 2, the
// third line carries the mark, and that mark is how WarriorFromState gets the start back. Serves
// both the `cells` property and pickling.
py::list WarriorCells(const TpyWarrior& warrior) {
  py::list cells;
  const TinstructionArray& code = warrior.Value.Instructions;
  for (size_t i = 0; i < code.size(); ++i)
    cells.append(TloadFileWriter::FormatInstruction(code[i], static_cast<int32_t>(i) == warrior.Value.StartOffset,
                                                    warrior.Settings->CoreSize));
  return cells;
}

// A warrior crosses to other processes as its settings, name, file,
// warnings, hash and cells as a load file, which is read back into the same
// cells and start; the hash is checked on the way in.
py::tuple WarriorState(const TpyWarrior& warrior) {
  // The load file's three header lines come before the cells.
  std::string text = ";redcode\n;name " + TloadFileWriter::HeaderText(warrior.Value.Name) + "\n;author\n";
  // Sent as text and not as raw instructions, so the receiving side reads the cells through the
  // loader and its checks.
  for (const py::handle cell : WarriorCells(warrior)) text += py::cast<std::string>(cell) + "\n";
  // WarriorFromState reads these by position: settings, name, file, text, warnings, hash. A change
  // of order or number has to be made in both functions.
  return py::make_tuple(SettingsDict(*warrior.Settings), warrior.Value.Name, warrior.Value.File, text,
                        warrior.Warnings, warrior.Value.Hash);
}

// Reads the text back as a load file under the settings that travelled with it, then restores what
// the text does not carry exactly. The hash is the one the loader worked out from the cells it has
// just read, which is what makes comparing it worthwhile.
std::shared_ptr<TpyWarrior> WarriorFromState(const py::tuple& state) {
  if (state.size() != 6) throw py::value_error("Warrior: a pickled state of 6 fields is expected");
  // A kwargs object is a dict underneath, so the pickled dict can be viewed as one without
  // copying. MakeSettings then refuses unknown keys or values out of range just as the constructor
  // does.
  const auto settings = MakeSettings(py::reinterpret_borrow<py::kwargs>(state[0].cast<py::dict>())).Value;
  const auto name = state[1].cast<std::string>();
  auto warrior =
      std::const_pointer_cast<TpyWarrior>(LoadWarrior(name, state[3].cast<std::string>(), false, false, settings));
  // The name comes from the state and not from the text, whose ;name line went through HeaderText
  // on the way out.
  warrior->Value.Name = name;
  warrior->Value.File = state[2].cast<std::string>();
  warrior->Warnings = state[4].cast<std::vector<std::string>>();
  // Refuses a state whose cells or start no longer match what was pickled, before the warrior can
  // be played under its name.
  if (warrior->Value.Hash != state[5].cast<std::string>())
    throw py::value_error("Warrior '" + name + "': the pickled cells give hash " + warrior->Value.Hash + ", not " +
                          state[5].cast<std::string>());
  return warrior;
}

// The warriors of a call, each read for the core size of `settings`.
std::vector<TpyWarriorPointer> TakeWarriors(const py::object& sequence, const char* argument,
                                            const TsimulatorSettings& settings) {
  // A str is iterable in Python, so without its own test "abc" would be walked letter by letter
  // and refused with a message about its first character.
  if (py::isinstance<py::str>(sequence) || !py::isinstance<py::iterable>(sequence))
    throw py::type_error(std::string(argument) + ": expected a sequence of velderan.Warrior");
  // These pointers share ownership with the Python objects, so the warriors stay alive during a
  // battle without the GIL even if the caller's list is changed by another thread.
  std::vector<TpyWarriorPointer> warriors;
  for (const py::handle item : sequence) {
    // isinstance looks at the class alone, so an object made by __new__ gets past it and is
    // stopped by the cast below.
    if (!py::isinstance<TpyWarrior>(item))
      throw py::type_error(std::string(argument) + ": expected velderan.Warrior, got " +
                           py::str(py::type::of(item).attr("__name__")).cast<std::string>());
    TpyWarriorPointer warrior = py::cast<TpyWarriorPointer>(item);
    // Only core_size has to agree, as TpythonFight::Play requires; a warrior read with another
    // max_cycles or max_rounds may take part and is played under the settings of the battle.
    if (warrior->Settings->CoreSize != settings.CoreSize)
      throw py::value_error("warrior '" + warrior->Value.Name + "' was read for core_size " +
                            std::to_string(warrior->Settings->CoreSize) + "; the battle's settings have core_size " +
                            std::to_string(settings.CoreSize));
    warriors.push_back(std::move(warrior));
  }
  return warriors;
}

// ---------------------------------------------------------------- arguments

uint64_t TakeSeed(const py::object& seed) {
  if (seed.is_none()) {
    std::random_device device;
    // Two draws fill 64 bits, one in each half. The low half is zero after the shift, so the
    // exclusive or simply joins them: 1 in the high half and 2 in the low give 4294967298.
    return (static_cast<uint64_t>(device()) << 32) ^ device();
  }
  // Python's bool is a subclass of int, so it needs a test of its own; otherwise True would be
  // taken as seed 1.
  if (!py::isinstance<py::int_>(seed) || py::isinstance<py::bool_>(seed)) throw py::type_error("seed: takes an integer");
  const py::int_ number = py::reinterpret_borrow<py::int_>(seed);
  // The range is tested on Python integers, before the cast, so that -1 and 2**64 get a message
  // naming the seed.
  if (number < py::int_(0) || number > py::int_(UINT64_MAX))
    throw py::value_error("seed: " + py::repr(number).cast<std::string>() +
                          " is not a number from 0 to 18446744073709551615");
  return py::cast<uint64_t>(number);
}

// Whether the battles keep every statistic ('all') or are played for the
// scores alone ('none').
bool KeepsStatistics(const std::string& statistics) {
  // The names must match exactly, capitals included. Fight and Tournament ask this first, so a
  // misspelt value fails before a warrior is looked at.
  if (statistics == "all") return true;
  if (statistics == "none") return false;
  throw py::value_error("statistics: '" + statistics + "' is not one of all, none");
}

// The settings given win, then those of the first warrior, and the defaults are left for a
// sequence without one. The first two come back as the same shared object and not as a copy. Items
// that are not warriors are passed over here and refused later by TakeWarriors.
std::shared_ptr<TsimulatorSettings> BattleSettings(const std::optional<TpySettings>& settings,
                                                   const py::object& warriors) {
  if (settings) return settings->Value;
  // The settings the first warrior was read with.
  for (const py::handle item : warriors)
    if (py::isinstance<TpyWarrior>(item)) return py::cast<TpyWarriorPointer>(item)->Settings;
  return MakeSettings(py::kwargs()).Value;
}

// Fight asks this before it starts, while a tournament leaves the same kind of refusal to
// TpythonTournament. The product is taken in at least 64 bits, and a battle that needs exactly the
// budget still passes.
void CheckMemory(const TsimulatorSettings& settings, size_t warriorsPerBattle) {
  // The message gives the budget in MiB by shifting out 20 bits: 1073741824 bytes would read as
  // 1024.
  if (static_cast<int64_t>(warriorsPerBattle) * WarriorMemoryEstimate(settings) > kWarriorMemoryBudget)
    throw py::value_error("a battle of " + std::to_string(warriorsPerBattle) +
                          " warriors would pass the memory limit of " + std::to_string(kWarriorMemoryBudget >> 20) +
                          " MiB; lower max_processes or play fewer");
}

// A RuntimeWarning (the warnings module's, so filters apply) when the
// battles cannot place every warrior: `warning` from FitWarning, "" for none.
// Raises when the filters turn the warning into an error.
void WarnOfFit(const std::string& warning) {
  if (warning.empty()) return;
  // Needs the GIL, so callers warn before they release it. Stack level 1 places the warning at the
  // Python line that called into the module. A non-zero return means that an exception is already
  // pending.
  if (PyErr_WarnEx(PyExc_RuntimeWarning, warning.c_str(), 1) != 0) throw py::error_already_set();
}

// ------------------------------------------------------------------ results

// Statistics false: played for the scores alone, with no counters and no
// detailed score.
struct TpySide {
  // The warrior's index in the whole fight or tournament, not the side's place in the pairing. In
  // a pairing of warriors 2 and 5, side 0 has 2 here; in a fight the two numbers agree.
  int32_t Warrior = 0;
  std::string Name;
  TpairingSide Value;
  bool Statistics = true;
};

// Value keeps the core's own result, which the report and from_pairings use, while Sides repeats
// its sides with names for Python. The two lists have the same length and order, and code that
// fills one must fill the other.
struct TpyPairing {
  TpairingResult Value;
  uint64_t Seed = 0;
  std::vector<TpySide> Sides;
  bool Statistics = true;
};

// Side i of the result belongs to the warrior whose index is result.Warriors[i], and the name is
// looked up under that index. `warriors` must therefore be the full list with its names already
// unique; Fight passes one that holds names and nothing else.
TpyPairing MakePairing(const TpairingResult& result, uint64_t seed, const std::vector<TtournamentWarrior>& warriors,
                       bool statistics) {
  TpyPairing pairing{result, seed, {}, statistics};
  for (size_t i = 0; i < result.Sides.size(); ++i) {
    const int32_t index = result.Warriors[i];
    pairing.Sides.push_back({index, warriors[static_cast<size_t>(index)].Name, result.Sides[i], statistics});
  }
  return pairing;
}

// A pairing crosses to other processes as plain values: its index, seed,
// rounds, instructions, warriors and, per side, the warrior, name, points,
// wins, losses, ties, counters and detailed score; then whether it kept
// statistics (a state of six fields, from before that choice, kept them).
py::tuple PairingState(const TpyPairing& pairing) {
  py::list sides;
  // The eight values are read back by position in PairingFromState. The counters go as a list in
  // their fixed order, without names.
  for (const TpySide& side : pairing.Sides)
    sides.append(py::make_tuple(side.Warrior, side.Name, side.Value.Points, side.Value.Wins, side.Value.Losses,
                                side.Value.Ties, py::cast(side.Value.Counters), side.Value.DetailedScore));
  return py::make_tuple(pairing.Value.Index, pairing.Seed, pairing.Value.Rounds, pairing.Value.Instructions,
                        pairing.Value.Warriors, sides, pairing.Statistics);
}

// The counterpart of PairingState. It fills Value.Sides and Sides from the same tuples so that
// they stay in step, and checks the sizes before it indexes.
TpyPairing PairingFromState(const py::tuple& state) {
  if (state.size() != 6 && state.size() != 7)
    throw py::value_error("Pairing: a pickled state of 6 or 7 fields is expected");
  TpyPairing pairing;
  // With six fields the member keeps its default, true, which is what such a state means.
  if (state.size() == 7) pairing.Statistics = state[6].cast<bool>();
  pairing.Value.Index = state[0].cast<int64_t>();
  pairing.Seed = state[1].cast<uint64_t>();
  pairing.Value.Rounds = state[2].cast<int32_t>();
  pairing.Value.Instructions = state[3].cast<int64_t>();
  pairing.Value.Warriors = state[4].cast<std::vector<int32_t>>();
  for (const py::handle item : state[5].cast<py::list>()) {
    const auto fields = item.cast<py::tuple>();
    if (fields.size() != 8) throw py::value_error("Pairing: a pickled side of 8 fields is expected");
    TpySide side;
    side.Warrior = fields[0].cast<int32_t>();
    side.Name = fields[1].cast<std::string>();
    side.Value.Points = fields[2].cast<int32_t>();
    side.Value.Wins = fields[3].cast<int32_t>();
    side.Value.Losses = fields[4].cast<int32_t>();
    side.Value.Ties = fields[5].cast<int32_t>();
    side.Value.Counters = fields[6].cast<std::array<TstatisticsCount, kStatisticsCounterCount>>();
    side.Value.DetailedScore = fields[7].cast<TstatisticsCount>();
    // The flag is pickled once for the whole pairing and copied to each side, where CounterDict
    // and detailed_score look for it.
    side.Statistics = pairing.Statistics;
    pairing.Value.Sides.push_back(side.Value);
    pairing.Sides.push_back(std::move(side));
  }
  // MakePairing and others walk the sides and the warrior indexes together, so lists of different
  // lengths are refused here. Two sides with three warriors, for example, raise ValueError.
  if (pairing.Value.Sides.size() != pairing.Value.Warriors.size())
    throw py::value_error("Pairing: the pickled state has " + std::to_string(pairing.Value.Sides.size()) +
                          " sides for " + std::to_string(pairing.Value.Warriors.size()) + " warriors");
  return pairing;
}

// The to_dict methods parse the report's own JSON with Python's json module instead of building a
// second dict by hand, so the dict and the text cannot drift apart.
py::object JsonLoads(const std::string& text) { return py::module_::import("json").attr("loads")(text); }

py::dict CounterDict(const TpySide& pySide) {
  // Made on the first call and kept. Name k belongs to Counters[k], so the order of the names
  // carries the meaning.
  static const std::vector<std::string> names = TtournamentReport::CounterNames();
  py::dict counters;
  // An empty dict, not one full of zeros, so that counters which were not kept cannot be mistaken
  // for events that did not happen.
  if (!pySide.Statistics) return counters;
  const TpairingSide& side = pySide.Value;
  for (size_t k = 0; k < names.size(); ++k) counters[py::str(names[k])] = side.Counters[k];
  return counters;
}

// Keeps the result as the core returned it; standings, pairings and documents are worked out from
// it each time Python asks.
struct TpyTournament {
  TtournamentResult Value;
};

// ------------------------------------------------------------------- fight

TpyPairing Fight(const py::object& warriorsObject, const std::optional<TpySettings>& settingsObject,
                 const py::object& seedObject, const std::string& statistics, int64_t pairing) {
  // The arguments are checked, the warnings given and the names prepared while the GIL is held,
  // since all of that touches Python objects. Only the battle itself runs without it.
  const bool keep = KeepsStatistics(statistics);
  // TpythonFight::Play requires an index of 0 or more, because the placements are drawn from the
  // seed and this index together.
  if (pairing < 0) throw py::value_error("pairing: " + std::to_string(pairing) + " is negative");
  const std::shared_ptr<TsimulatorSettings> settings = BattleSettings(settingsObject, warriorsObject);
  const std::vector<TpyWarriorPointer> warriors = TakeWarriors(warriorsObject, "warriors", *settings);
  if (warriors.size() < 2)
    throw py::value_error("a fight needs at least two warriors, " + std::to_string(warriors.size()) + " given");
  CheckMemory(*settings, warriors.size());
  // A fight places all its warriors in one round, whatever the battle type.
  WarnOfFit(TbattleSettingsDescription::FitWarningTogether(*settings, warriors.size()));
  const uint64_t seed = TakeSeed(seedObject);

  // Plain pointers into the warriors above, so the cells are not copied here. They stay valid
  // because `warriors` holds its shared pointers until the function returns.
  std::vector<const TtournamentWarrior*> code;
  // Copies that carry names alone. MakeNamesUnique may rename them, and the warriors themselves
  // are shared with Python and perhaps with fights on other threads, so they must keep their
  // names.
  std::vector<TtournamentWarrior> named;
  for (const TpyWarriorPointer& warrior : warriors) {
    code.push_back(&warrior->Value);
    named.emplace_back().Name = warrior->Value.Name;
  }
  TtournamentWarriorLoader::MakeNamesUnique(named);
  // Between rounds, about ten times a second, the GIL is taken to look for
  // signals; a Python error from a signal handler (KeyboardInterrupt from
  // Ctrl-C) abandons the battle and is raised.
  std::unique_ptr<py::error_already_set> interruption;
  // Starts at the present time, so a battle shorter than kPollInterval ends without taking the GIL
  // back at all.
  Tclock::time_point lastPoll = Tclock::now();
  const auto continueRounds = [&interruption, &lastPoll]() {
    const Tclock::time_point now = Tclock::now();
    if (now - lastPoll < kPollInterval) return true;
    lastPoll = now;
    // Held until the lambda returns, which covers the error_already_set made below: its
    // constructor takes over Python's pending error and needs the GIL.
    py::gil_scoped_acquire gil;
    // Python runs signal handlers on its main thread only, so for a fight on another thread this
    // check finds nothing to do and the battle goes on.
    if (PyErr_CheckSignals() == 0) return true;
    interruption = std::make_unique<py::error_already_set>();
    return false;
  };
  TpairingResult result;
  try {
    // Lives inside the try block so that its destructor takes the GIL back before the handler
    // below runs, and likewise on a normal exit before MakePairing's result goes to Python.
    py::gil_scoped_release released;
    result = TpythonFight::Play(settings, code, seed, pairing, keep, continueRounds);
  } catch (const EfightAbandoned&) {
    // Set whenever we get here, since the one path on which continueRounds returns false stores
    // the error first. It is moved to a local and thrown from there, with the GIL held.
    py::error_already_set error = std::move(*interruption);
    interruption.reset();
    throw error;
  }
  return MakePairing(result, seed, named, keep);
}

// -------------------------------------------------------------- tournament

// The progress of a tournament as the calling thread sees it: signals and
// the progress function, each at most every kPollInterval, with the GIL
// taken only then. The first Python error (KeyboardInterrupt from a signal
// handler, or one raised by the progress function) stops the tournament.
class TpyWatcher {
 public:
  // `stop` is the flag that the tournament itself watches. The watcher keeps only a reference, so
  // the flag has to outlive it.
  TpyWatcher(py::object progress, std::atomic<bool>& stop) : Progress(std::move(progress)), Stop(stop) {}

  // Called on the calling thread, without the GIL.
  void operator()(const TrunProgress& state) {
    const auto now = Tclock::now();
    const bool last = state.Done >= state.Total;
    // The first call reports at once, later ones wait for the interval, and the last one is always
    // wanted but goes out only once, which Finished sees to. Without a progress function this
    // stays false and only signals are looked for.
    const bool report = !Progress.is_none() && !Finished && (last || !Reported || now - LastReport >= kPollInterval);
    // The cheap way out for the great majority of calls in a fast tournament: nothing is due, so
    // the GIL is left alone. The sleep that follows applies to the closing report alone: if the
    // previous one ended 30 ms ago, it waits the remaining 70 ms.
    if (!report && now - LastPoll < kPollInterval) return;
    // Only the last report can come early; it waits for its turn.
    if (report && Reported && now - LastReport < kPollInterval)
      std::this_thread::sleep_for(kPollInterval - (now - LastReport));
    py::gil_scoped_acquire gil;
    LastPoll = Tclock::now();
    // Calls keep coming while the battles in progress finish. After an error no more Python code
    // is run, and the first error is the one kept.
    if (Error) return;
    if (PyErr_CheckSignals() != 0) {
      Error = std::make_unique<py::error_already_set>();
      Stop.store(true);
      return;
    }
    if (!report) return;
    try {
      Progress(state.Done, state.Total);
    } catch (py::error_already_set& e) {
      // The exception must not escape from here, as the caller is the tournament's own loop. It is
      // stored, the flag stops new pairings, and RaiseError throws it once Play has returned.
      Error = std::make_unique<py::error_already_set>(std::move(e));
      Stop.store(true);
    }
    Reported = true;
    Finished = last;
    // Taken after the progress function has returned, so a slow one still leaves a full interval
    // between its calls.
    LastReport = Tclock::now();
  }

  // Raises the error that stopped the tournament, if any. Needs the GIL.
  void RaiseError() {
    if (!Error) return;
    // Moved out and cleared before the throw, so the watcher no longer owns the error when it is
    // destroyed.
    py::error_already_set error = std::move(*Error);
    Error.reset();
    throw error;
  }

 private:
  // A Python reference, as is the stored error, so a watcher must be made and destroyed with the
  // GIL held.
  py::object Progress;
  std::atomic<bool>& Stop;
  std::unique_ptr<py::error_already_set> Error;
  Tclock::time_point LastPoll = Tclock::now();
  // Has no meaning until Reported is true; the conditions above test that flag before they use
  // this time.
  Tclock::time_point LastReport{};
  bool Reported = false;
  bool Finished = false;
};

// The entrants and opponents of a tournament call, copied from the warriors.
struct TpyEntries {
  std::shared_ptr<TsimulatorSettings> Settings;
  // Copies, since the tournament takes its warriors by value and gives repeated names a number.
  // The Python objects are left as they are.
  std::vector<TtournamentWarrior> Entrants, Opponents;
};

TpyEntries TakeEntries(const py::object& warriorsObject, const std::optional<TpySettings>& settingsObject,
                       const py::object& againstObject) {
  // Without settings it is the first entrant that supplies them; the opponents are not asked, but
  // must still have been read for the same core_size.
  TpyEntries entries{BattleSettings(settingsObject, warriorsObject), {}, {}};
  for (const TpyWarriorPointer& warrior : TakeWarriors(warriorsObject, "warriors", *entries.Settings))
    entries.Entrants.push_back(warrior->Value);
  if (!againstObject.is_none())
    for (const TpyWarriorPointer& warrior : TakeWarriors(againstObject, "against", *entries.Settings))
      entries.Opponents.push_back(warrior->Value);
  // None means that there is no benchmark. An empty sequence is refused, because the tournament
  // recognises a benchmark by its opponents and would otherwise play a round robin that nobody
  // asked for.
  if (!againstObject.is_none() && entries.Opponents.empty())
    throw py::value_error("against: a benchmark needs at least one opponent");
  return entries;
}

TpyTournament Tournament(const py::object& warriorsObject, const std::optional<TpySettings>& settingsObject,
                         const py::object& seedObject, const std::optional<int32_t>& jobsObject,
                         const py::object& againstObject, const std::string& statistics, const py::object& progress) {
  const bool keep = KeepsStatistics(statistics);
  // Tested up front, so a wrong argument fails before any battle has been played and not at the
  // first report.
  if (!progress.is_none() && !PyCallable_Check(progress.ptr())) throw py::type_error("progress: expected a callable");
  TpyEntries entries = TakeEntries(warriorsObject, settingsObject, againstObject);
  const std::shared_ptr<TsimulatorSettings> settings = entries.Settings;
  std::vector<TtournamentWarrior> entrants = std::move(entries.Entrants), opponents = std::move(entries.Opponents);
  // Has to stay above the call to Play, which moves both lists away and leaves their sizes
  // meaningless.
  WarnOfFit(TbattleSettingsDescription::FitWarning(*settings, entrants.size() + opponents.size()));
  const uint64_t seed = TakeSeed(seedObject);
  // hardware_concurrency may return 0 when the number is unknown, which the clamp raises to 1; a
  // machine with more threads than kMaxJobs is held to that. A number from the caller is not
  // clamped: Play refuses one out of range.
  const int32_t jobs =
      jobsObject ? *jobsObject
                 : static_cast<int32_t>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u,
                                                             TpythonTournament::kMaxJobs));

  std::atomic<bool> stop{false};
  // Declared outside the block that releases the GIL, so it is destroyed after the GIL has been
  // taken back, also when Play throws.
  TpyWatcher watcher(progress, stop);
  TpyTournament result;
  {
    py::gil_scoped_release released;
    result.Value = TpythonTournament::Play(*settings, std::move(entrants), std::move(opponents), seed, jobs, keep, &stop,
                                           [&watcher](const TrunProgress& state) { watcher(state); });
  }
  // A stopped tournament comes back as a partial result and not as an exception. Raising here
  // drops that result and gives Python the KeyboardInterrupt or the progress function's own error.
  watcher.RaiseError();
  return result;
}

py::list Plan(const py::object& warriorsObject, const std::optional<TpySettings>& settingsObject,
              const py::object& againstObject) {
  // The same entries and the same Begin as a real tournament, so a request that could not be
  // played is refused here too. The seed passed is 0 because only indexes and warriors are
  // returned, and neither tells anything of a seed.
  TpyEntries entries = TakeEntries(warriorsObject, settingsObject, againstObject);
  const TtournamentResult tournament = TpythonTournament::Begin(*entries.Settings, std::move(entries.Entrants),
                                                                std::move(entries.Opponents), 0);
  py::list plan;
  // Each entry is an index with the warriors in battle order, for example (0, (0, 1)), ready for
  // fight() to take k from the first and its warriors from the second.
  for (const Tpairing& pairing : TpythonTournament::Plan(tournament))
    plan.append(py::make_tuple(pairing.Index, py::tuple(py::cast(pairing.Warriors))));
  return plan;
}

TpyTournament FromPairings(const py::object& warriorsObject, const py::object& pairingsObject,
                           const std::optional<TpySettings>& settingsObject, const py::object& seedObject,
                           const py::object& againstObject) {
  // TakeSeed would draw a random seed for None, and the pairings, played with another, would then
  // be refused with a puzzling message.
  if (seedObject.is_none()) throw py::type_error("seed: the tournament's seed is needed");
  const uint64_t seed = TakeSeed(seedObject);
  TpyEntries entries = TakeEntries(warriorsObject, settingsObject, againstObject);
  if (py::isinstance<py::str>(pairingsObject) || !py::isinstance<py::iterable>(pairingsObject))
    throw py::type_error("pairings: expected a sequence of velderan.Pairing");
  // Collects the core's own results in whatever order they come. What concerns a single pairing's
  // seed and statistics is checked in the loop; the plan, duplicates, sides and rounds are left to
  // Gather.
  std::vector<TpairingResult> pairings;
  std::optional<bool> statistics;  // the pairings' own; all or none
  for (const py::handle item : pairingsObject) {
    if (!py::isinstance<TpyPairing>(item))
      throw py::type_error("pairings: expected velderan.Pairing, got " +
                           py::str(py::type::of(item).attr("__name__")).cast<std::string>());
    const TpyPairing& pairing = py::cast<const TpyPairing&>(item);
    // The placements depend on the seed, so a pairing played with another is not a battle of this
    // tournament, even when its index fits.
    if (pairing.Seed != seed)
      throw py::value_error("pairing " + std::to_string(pairing.Value.Index) + " was played with seed " +
                            std::to_string(pairing.Seed) + ", not the tournament's " + std::to_string(seed));
    // The first pairing sets the choice and the later ones must agree, since a tournament has a
    // single statistics flag for all of its battles.
    if (statistics && *statistics != pairing.Statistics)
      throw py::value_error("pairing " + std::to_string(pairing.Value.Index) + " was played with statistics='" +
                            (pairing.Statistics ? "all" : "none") + "', unlike the pairings before it");
    statistics = pairing.Statistics;
    pairings.push_back(pairing.Value);
  }
  // With no pairings at all the flag was never set, and true is used, as it is by default in
  // fight() and tournament().
  return TpyTournament{TpythonTournament::Gather(*entries.Settings, std::move(entries.Entrants),
                                                 std::move(entries.Opponents), seed, std::move(pairings),
                                                 statistics.value_or(true))};
}

// Serves the standings and the opponents' results alike. The rows are in order of rank, so each
// one's name is found through row.Warrior and not through its place in the list.
py::list StandingRows(const TtournamentResult& result, const std::vector<TstandingRow>& standings) {
  py::list rows;
  for (const TstandingRow& row : standings) {
    py::dict entry;
    // The keys of the document's standings.
    using S = TtournamentSchema;
    entry[S::kRank] = row.Rank;
    entry[S::kWarrior] = row.Warrior;
    entry[S::kName] = result.Warriors[static_cast<size_t>(row.Warrior)].Name;
    entry[S::kPoints] = row.Points;
    entry[S::kWins] = row.Wins;
    entry[S::kLosses] = row.Losses;
    entry[S::kTies] = row.Ties;
    entry[S::kRounds] = row.Rounds;
    entry[S::kHillScore] = row.HillScore;
    entry[S::kDetailedScore] = row.DetailedScore;
    rows.append(entry);
  }
  return rows;
}

// Pickling, the same for every protocol: __reduce_ex__ has an object
// rebuilt by _restore(its class, its state), which calls the class's
// _from_state. (pybind11's __getstate__ and __setstate__, kept for callers
// that use them, leave protocols 0 and 1 to copyreg, which makes an
// instance that pybind11 cannot fill and aborts the process.)
constexpr const char* kRestoreSource = R"(
def _restore(kind, state):
    """Rebuilds a pickled velderan object from its class and state."""
    return kind._from_state(state)
)";

py::handle RestoreFunction;  // velderan._restore, set at import (the module keeps it)

// Gives the pair that pickle expects from __reduce_ex__: a callable and its arguments. Unpickling
// then calls _restore(class, state), which ends in the _from_state of class T.
template <typename T>
py::tuple Reduce(const py::object& state) {
  return py::make_tuple(RestoreFunction, py::make_tuple(py::type::of<T>(), state));
}

// Written in Python because a ValueError with attributes and a constructor of its own is far
// shorter there. Each error must be a tuple of four; the fallback tuple keeps an empty list from
// failing on its first element.
constexpr const char* kAssemblyErrorSource = R"(
class AssemblyError(ValueError):
    """A warrior that cannot be read: a source that does not assemble or a
    load file with lines the loader refuses.

    ``path``, ``line`` and ``message`` describe the first error (``path`` is
    None for Warrior.from_source, ``line`` None when the error belongs to no
    line); ``errors`` lists every error as (path, line, message, text), text
    being the whole one-line message. str() gives every error's text, one
    per line.
    """

    def __init__(self, errors):
        self.errors = [tuple(e) for e in errors]
        first = self.errors[0] if self.errors else (None, None, "", "")
        self.path, self.line, self.message = first[0], first[1], first[2]
        super().__init__("\n".join(e[3] for e in self.errors))
)";

}  // namespace

// Runs once, at import. The Python helpers come first, since the functions bound below rely on
// AssemblyErrorClass and RestoreFunction being set when they are called.
PYBIND11_MODULE(velderan, m) {
  m.doc() =
      "Core War battles and tournaments on the Velderan engine: settings, warriors read once and played any\n"
      "number of times, fight() for one battle and tournament() for round robins, benchmarks and multi\n"
      "battles, with the engine's per-warrior counters. Battles run without the GIL.";
  m.attr("__version__") = VELDERAN_VERSION;
  m.attr("COUNTER_NAMES") = py::tuple(py::cast(TtournamentReport::CounterNames()));

  // Executed in the module's own namespace, so the class and the function become attributes of the
  // module and can be fetched below. Pickle also needs _restore there, as it stores a function by
  // module and name.
  py::exec(kAssemblyErrorSource, m.attr("__dict__"));
  py::exec(kRestoreSource, m.attr("__dict__"));
  RestoreFunction = m.attr("_restore");
  AssemblyErrorClass = m.attr("AssemblyError");
  AssemblyErrorClass.attr("__module__") = "velderan";

  // Requests that cannot be played become ValueError, failures of the core RuntimeError. An
  // exception of another kind leaves the lambda again, and pybind11 passes it to the next
  // translator.
  py::register_exception_translator([](std::exception_ptr pointer) {
    try {
      if (pointer) std::rethrow_exception(pointer);
    } catch (const EtournamentRequestError& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    } catch (const Exception& e) {
      PyErr_SetString(PyExc_RuntimeError, e.what());
    }
  });

  py::class_<TpySettings> settings(m, "Settings", R"(The settings of a battle.

Settings(**options) takes the battle options of the command-line tools by
their long names with '_' for '-': pspace_enabled (0 or 1), core_size,
pspace_size, max_warrior_size, max_warriors, max_processes, max_cycles,
max_rounds, min_distance (integers), battle_type ('duel' or 'multi') and
scoring ('wins', 'wins-ties' or 'survivors'); every option not given keeps
the tools' default. A value out of range raises ValueError naming the option
and what it accepts; an unknown keyword or a value of the wrong type raises
TypeError. Settings are immutable: each option is a read-only attribute.)");
  settings.def(py::init(&MakeSettings))
      .def("to_dict", [](const TpySettings& self) { return SettingsDict(*self.Value); },
           "Every option and its value, in the order of the tournament document's \"settings\".")
      .def("__eq__", [](const TpySettings& self, const TpySettings& other) {
        // Compares the values and not the pointers, so two objects made separately from the same
        // options are equal.
        return SettingsDict(*self.Value).equal(SettingsDict(*other.Value));
      })
      .def("__repr__", [](const TpySettings& self) {
        std::string text = "velderan.Settings(";
        bool first = true;
        // Reads like the call that would make equal settings, with names in quotes and numbers
        // bare, as in core_size=8000, battle_type='duel'.
        for (const TsettingValue& setting : TbattleSettingsDescription::Describe(*self.Value)) {
          text += (first ? "" : ", ") + setting.Key + "=" +
                  (setting.IsName ? "'" + setting.Name + "'" : std::to_string(setting.Number));
          first = false;
        }
        return text + ")";
      });
  settings.def(py::pickle([](const TpySettings& self) { return SettingsDict(*self.Value); },
                          [](const py::dict& state) { return MakeSettings(py::reinterpret_borrow<py::kwargs>(state)); }));
  // The second parameter is the pickle protocol, ignored because the same state serves them all.
  settings.def("__reduce_ex__", [](const TpySettings& self, const py::object&) {
    return Reduce<TpySettings>(SettingsDict(*self.Value));
  });
  settings.def_static("_from_state", [](const py::dict& state) {
    return MakeSettings(py::reinterpret_borrow<py::kwargs>(state));
  });
  // Equality goes by value, so a hash by identity would put equal settings under different keys.
  // With None, hash() raises TypeError and settings cannot be used as dict keys.
  settings.attr("__hash__") = py::none();
  // One read-only property per key, so a new setting in the description appears here by itself.
  // The getter captures the key by value, as the loop variable is long gone when Python reads the
  // attribute.
  for (const std::string& key : TpythonSettings::Keys())
    settings.def_property_readonly(
        key.c_str(),
        [key](const TpySettings& self) {
          for (const TsettingValue& setting : TbattleSettingsDescription::Describe(*self.Value))
            if (setting.Key == key) return SettingObject(setting);
          // Reached only if Keys names a setting that Describe does not give.
          return py::object(py::none());
        },
        ("The option " + key + ".").c_str());

  // Held by shared_ptr, so that a Python object and a battle in progress can own the same warrior.
  // No constructor is bound: Python gets one from from_file, from_source or a pickle.
  py::class_<TpyWarrior, std::shared_ptr<TpyWarrior>>(m, "Warrior", R"(A warrior read once, for the core size of its settings, and then played by
any number of battles and threads. Made by Warrior.from_file or
Warrior.from_source.)")
      .def_static("from_file", &WarriorFromFile, py::arg("path"), py::arg("settings") = py::none(),
                  R"(Reads a warrior from a file: a Redcode source (.red, any letter case),
assembled with the settings' constants, or a load file (any other name).

Raises FileNotFoundError for a missing file, OSError for one that cannot be
read, and AssemblyError listing every error of a warrior that cannot be
read. The settings default to Settings().)")
      .def_static("from_source", &WarriorFromSource, py::arg("text"), py::arg("settings") = py::none(),
                  py::arg("name") = py::none(),
                  R"(Assembles a warrior from Redcode source text with the settings' constants.

`name` replaces the source's ;name (and labels error messages). Raises
AssemblyError when the source does not assemble. The settings default to
Settings().)")
      .def_property_readonly("name", [](const TpyWarrior& self) { return self.Value.Name; },
                             "The ;name of the source or load file, else the file's stem, or the name given.")
      .def_property_readonly("length", [](const TpyWarrior& self) { return self.Value.Length; },
                             "Number of cells.")
      .def_property_readonly("start", [](const TpyWarrior& self) { return self.Value.StartOffset; },
                             "Index of the first cell to run.")
      .def_property_readonly("hash", [](const TpyWarrior& self) { return self.Value.Hash; },
                             "16 hex digits over the cells and the start, as in the tournament document.")
      .def_property_readonly("file",
                             [](const TpyWarrior& self) {
                               return self.Value.File.empty() ? py::object(py::none()) : py::str(self.Value.File);
                             },
                             "The path it was read from; None for a warrior made from source text.")
      .def_property_readonly("cells", &WarriorCells,
                             "The cells as load-file lines, e.g. 'START  MOV.I  $0, $1'.")
      .def_property_readonly("warnings", [](const TpyWarrior& self) { return self.Warnings; },
                             "The assembler's warnings, one line each.")
      .def_property_readonly("settings", [](const TpyWarrior& self) { return TpySettings{self.Settings}; },
                             "The settings it was read with.")
      .def(py::pickle(&WarriorState, &WarriorFromState))
      .def("__reduce_ex__",
           [](const TpyWarrior& self, const py::object&) { return Reduce<TpyWarrior>(WarriorState(self)); })
      .def_static("_from_state", &WarriorFromState)
      .def("__repr__", [](const TpyWarrior& self) {
        return "<velderan.Warrior '" + self.Value.Name + "' length " + std::to_string(self.Value.Length) + " hash " +
               self.Value.Hash + ">";
      });

  // Has no constructor either; a Side reaches Python through the `sides` of a Pairing.
  py::class_<TpySide>(m, "Side", "One warrior's outcome in a pairing.")
      .def_readonly("warrior", &TpySide::Warrior, "Index of the warrior (in the fight's or tournament's list).")
      .def_readonly("name", &TpySide::Name, "The warrior's name (made unique within the fight or tournament).")
      .def_property_readonly("points", [](const TpySide& self) { return self.Value.Points; }, "Points scored.")
      .def_property_readonly("wins", [](const TpySide& self) { return self.Value.Wins; },
                             "Rounds it alone survived.")
      .def_property_readonly("losses", [](const TpySide& self) { return self.Value.Losses; },
                             "Rounds it did not survive.")
      .def_property_readonly("ties", [](const TpySide& self) { return self.Value.Ties; },
                             "Rounds it survived with others.")
      .def_property_readonly("counters", &CounterDict,
                             "The 17 counters of the engine's statistics, by name (velderan.COUNTER_NAMES);\n"
                             "empty when the battle was played with statistics='none'.")
      .def_property_readonly("detailed_score",
                             [](const TpySide& self) {
                               // None and not 0, so that a score which was not kept cannot be read
                               // as a real one. Both branches are wrapped as py::object because
                               // the conditional needs a common type.
                               return self.Statistics ? py::object(py::int_(self.Value.DetailedScore))
                                                      : py::object(py::none());
                             },
                             "The counters weighted into one number; None with statistics='none'.")
      .def("__repr__", [](const TpySide& self) {
        return "<velderan.Side '" + self.Name + "' points " + std::to_string(self.Value.Points) + " W/L/T " +
               std::to_string(self.Value.Wins) + "/" + std::to_string(self.Value.Losses) + "/" +
               std::to_string(self.Value.Ties) + ">";
      });

  py::class_<TpyPairing>(m, "Pairing", "The result of one battle: a fight, or one pairing of a tournament.")
      .def_property_readonly("index", [](const TpyPairing& self) { return self.Value.Index; },
                             "The pairing's index in its tournament (0 for a fight).")
      .def_property_readonly("rounds", [](const TpyPairing& self) { return self.Value.Rounds; }, "Rounds played.")
      .def_readonly("seed", &TpyPairing::Seed,
                    "The tournament's (or fight's) seed: fight(..., seed=pairing.seed, pairing=pairing.index)\n"
                    "plays the same battle again.")
      .def_property_readonly("instructions", [](const TpyPairing& self) { return self.Value.Instructions; },
                             "Instructions executed in the battle.")
      .def_readonly("sides", &TpyPairing::Sides, "One Side per warrior, in battle order.")
      .def_property_readonly("statistics", [](const TpyPairing& self) { return self.Statistics ? "all" : "none"; },
                             "'all', or 'none' when it was played for the scores alone (no counters).")
      .def(py::pickle(&PairingState, &PairingFromState))
      .def("__reduce_ex__",
           [](const TpyPairing& self, const py::object&) { return Reduce<TpyPairing>(PairingState(self)); })
      .def_static("_from_state", &PairingFromState)
      .def(
          "to_dict",
          [](const TpyPairing& self) {
            // Written from the core's result and the flag alone; the named copies in Sides play no
            // part in it.
            return JsonLoads(TtournamentReport::PairingJson(self.Value, self.Statistics));
          },
          "The pairing in the layout of one entry of the tournament document's \"pairings\".")
      .def("__repr__", [](const TpyPairing& self) {
        std::string text = "<velderan.Pairing " + std::to_string(self.Value.Index) + ":";
        for (const TpySide& side : self.Sides) text += " '" + side.Name + "' " + std::to_string(side.Value.Points);
        return text + ">";
      });

  // Kept in a variable because from_pairings is added to the class at the very end.
  py::class_<TpyTournament> tournament(m, "Tournament", "The result of tournament().");
  tournament
      .def_property_readonly("kind",
                             [](const TpyTournament& self) {
                               // The kind is used as an index, so the names must stand in the
                               // order of the enumeration's values.
                               return std::string(kTournamentKindNames[static_cast<int>(self.Value.Kind)]);
                             },
                             "'round-robin', 'benchmark' or 'multi'.")
      .def_property_readonly("seed", [](const TpyTournament& self) { return self.Value.Seed; },
                             "The tournament's seed (drawn when none was given).")
      .def_property_readonly("names",
                             [](const TpyTournament& self) {
                               std::vector<std::string> names;
                               for (const TtournamentWarrior& w : self.Value.Warriors) names.push_back(w.Name);
                               return names;
                             },
                             "The warriors' names, entrants then opponents, made unique.")
      .def_property_readonly(
          "standings", [](const TpyTournament& self) { return StandingRows(self.Value, ComputeStandings(self.Value)); },
          "One dict per warrior, best first, as the document's \"standings\"; a benchmark's entrants only, each by "
          "its games against the opponents.")
      .def_property_readonly(
          "opponent_results",
          [](const TpyTournament& self) { return StandingRows(self.Value, ComputeOpponentResults(self.Value)); },
          "A benchmark's opponents, each by its games against the entrants, best first, as the document's "
          "\"opponent_results\"; empty for another kind.")
      .def_property_readonly("pairings",
                             [](const TpyTournament& self) {
                               std::vector<TpyPairing> pairings;
                               // Every read of the property builds the whole list anew, copying
                               // each result and its names. In a loop over a large tournament it
                               // pays to keep the list in a variable.
                               for (const TpairingResult& p : self.Value.Pairings)
                                 pairings.push_back(MakePairing(p, self.Value.Seed, self.Value.Warriors, self.Value.Statistics));
                               return pairings;
                             },
                             "Every pairing, by index.")
      .def(
          "to_dict", [](const TpyTournament& self) { return JsonLoads(TtournamentReport::Json(self.Value)); },
          "The document that velderan-tournament --format json writes for the same warriors, settings and seed.")
      .def(
          "to_json", [](const TpyTournament& self) { return TtournamentReport::Json(self.Value); },
          "The document as text, byte for byte as velderan-tournament --format json writes it.")
      .def("__repr__", [](const TpyTournament& self) {
        return "<velderan.Tournament " + std::string(kTournamentKindNames[static_cast<int>(self.Value.Kind)]) + " of " +
               std::to_string(self.Value.Warriors.size()) + " warriors, seed " + std::to_string(self.Value.Seed) +
               ">";
      });

  // pybind11 matches the py::arg names to Fight's parameters by position, so the two lists must
  // keep the same order. A default of None reaches C++ as an empty optional or as a None object.
  m.def("fight", &Fight, py::arg("warriors"), py::arg("settings") = py::none(), py::arg("seed") = py::none(),
        py::arg("statistics") = "all", py::arg("pairing") = 0,
        R"(Plays one battle of the warriors together in the core (a duel when there are
two and the settings' battle_type is 'duel'), settings.max_rounds rounds.

The settings default to those the first warrior was read with; every warrior
must have been read for the same core_size (ValueError otherwise). The
placements come from `seed` (0 .. 2**64-1), drawn when None and given back as
Pairing.seed; fight(w, seed=s, pairing=k) plays as pairing k of a tournament
seeded s when w are that pairing's warriors in battle order (see plan()), and
gives a Pairing with index k for Tournament.from_pairings.
Runs on the calling thread without the GIL, so threads play at once.
Ctrl-C abandons the battle at the end of the round being played (about a
tenth of a second after it, at most) and raises KeyboardInterrupt.
`statistics` is 'all' (every side's counters) or 'none': the battle is played
for the scores alone, faster, with the same points, wins, losses and ties,
and the sides' counters are empty.)");

  // Here too the order is that of the C++ parameters, so `jobs` and `against` come before
  // `statistics`. A positional call written for fight() does not fit past the seed.
  m.def("tournament", &Tournament, py::arg("warriors"), py::arg("settings") = py::none(), py::arg("seed") = py::none(),
        py::arg("jobs") = py::none(), py::arg("against") = py::none(), py::arg("statistics") = "all",
        py::arg("progress") = py::none(),
        R"(Plays a tournament on `jobs` simulators (default: every hardware thread): a
round robin of `warriors`, a benchmark of every warrior against every warrior
of `against`, or, when settings.battle_type is 'multi', one battle of all.

The result's to_dict() equals the document of velderan-tournament
--format json for the same warriors, settings and seed. `progress`, when
given, is called as progress(done, total) in the calling thread at most ten
times a second, and once at the end. With statistics='none' the battles are
played for the scores alone: the same standings' points, wins, losses and
ties, and a document without counters or core maps, as with
velderan-tournament --statistics none. Ctrl-C stops the tournament within about
a second (once the battles being played end) and raises KeyboardInterrupt;
an exception raised by `progress` stops it too and is raised again.)");

  m.def("plan", &Plan, py::arg("warriors"), py::arg("settings") = py::none(), py::arg("against") = py::none(),
        R"(The pairings that tournament(warriors, settings, against=against) plays, as
(index, warriors) tuples in index order, warriors being indexes (entrants,
then opponents) in battle order. Pairing k of a tournament seeded s is
fight([all[i] for i in warriors], settings, seed=s, pairing=k), where all is
warriors + against, wherever and whenever it is played: this is how a
tournament spreads over other processes or machines. Raises ValueError for a
tournament that cannot be played, as tournament() does.)");

  // The seed shows a default of None only because it follows `settings`, which has one; leaving it
  // out raises TypeError in FromPairings.
  tournament.def_static("from_pairings", &FromPairings, py::arg("warriors"), py::arg("pairings"),
                        py::arg("settings") = py::none(), py::arg("seed") = py::none(),
                        py::arg("against") = py::none(),
                        R"(The tournament of `warriors` (and `against`) seeded `seed`, from its
pairings played one by one with fight(..., seed=seed, pairing=k) (see plan()),
in any order. Its standings and pairings are those of tournament() with the
same warriors, settings and seed; its document has no core maps, and is
partial when pairings are missing. Raises ValueError for a pairing played
with another seed, not in the plan, given twice, with the wrong number of
sides or of rounds, and for pairings played some with statistics='all' and
some with 'none'.)");
}
