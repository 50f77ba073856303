// Fuzz target: any bytes as a warrior's Redcode source.
//
// The bytes are assembled twice: with the standard settings and the hills'
// grouping of operators, and with a small core, a short MAXLENGTH and C's
// grouping. Each assembly must end in one of two ways:
//   - a warrior of 1 .. MAXLENGTH cells, each keeping the cell invariants
//     (opcode 0..17, modifier 0..6, modes below 8 each, numbers in
//     0 .. CoreSize-1), a start offset inside it, and warnings of one line
//     each naming the file; its load file, read back by the simulator's own
//     parser, gives the same cells and start;
//   - an EAssemblerError whose message is one line, "FILE:LINE: error: ..."
//     or "FILE: error: ...".
// Anything else (another exception, a broken invariant, a sanitizer report)
// aborts the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "asm/unit_EAssemblerError_version_001.h"
#include "asm/unit_TloadFileWriter_version_001.h"
#include "asm/unit_TredcodeAssembler_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "loader/unit_TsimpleRedcodeParser_version_001.h"
#include "system/unit_TFileAccess_version_001.h"

namespace {

constexpr const char kFileName[] = "fuzz.red";

[[noreturn]] void Fail(const std::string& what, const std::string& detail = "") {
  std::fprintf(stderr, "assembler: %s\n  %s\n", what.c_str(), detail.c_str());
  std::abort();
}

void Require(bool holds, const char* what, const std::string& detail = "") {
  if (!holds) Fail(what, detail);
}

bool IsOneLine(const std::string& text) { return text.find('\n') == std::string::npos; }

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

void CheckWarrior(const TassembledWarrior& warrior, const TredcodeAssemblerOptions& options) {
  const size_t length = warrior.Instructions.size();
  Require(length >= 1 && length <= static_cast<size_t>(options.MaxLength), "1 .. MAXLENGTH cells");
  Require(warrior.StartOffset >= 0 && static_cast<size_t>(warrior.StartOffset) < length,
          "start offset inside the warrior");
  for (const Tinstruction& cell : warrior.Instructions) {
    Require(static_cast<int>(cell.Opcode()) < kOpcodeCount, "opcode in range");
    Require(static_cast<int>(cell.Modifier()) < kModifierCount, "modifier in range");
    Require(cell.Modes < 64, "modes below 8 each");
    Require(cell.ValueA >= 0 && cell.ValueA < options.CoreSize && cell.ValueB >= 0 &&
                cell.ValueB < options.CoreSize,
            "numbers in 0 .. CoreSize-1");
  }
  for (const std::string& warning : warrior.Warnings) {
    Require(IsOneLine(warning), "a warning is one line", warning);
    Require(StartsWith(warning, std::string(kFileName) + ":"), "a warning names the file", warning);
    Require(warning.find(" warning: ") != std::string::npos, "a warning says it is one", warning);
  }

  // The load file reads back as the same warrior.
  const std::string text = TloadFileWriter::Format(warrior, options.CoreSize);
  const std::vector<std::string> lines = SplitLines(text);
  TSimulatorWarrior loaded;
  try {
    ParseLines(lines, loaded, options.CoreSize);
    FindStartOffset(lines, loaded);
    NormaliseInstructions(loaded, options.CoreSize);
  } catch (const Exception& error) {
    Fail(std::string("the load file does not load: ") + error.what(), text);
  }
  Require(loaded.Instructions.size() == length, "the load file has every cell", text);
  for (size_t i = 0; i < length; ++i) {
    Require(loaded.Instructions[i] == warrior.Instructions[i], "the load file gives the same cells", text);
  }
  Require(loaded.StartOffset == warrior.StartOffset, "the load file gives the same start", text);
}

void Assemble(const std::string& source, const TredcodeAssemblerOptions& options) {
  try {
    TredcodeAssembler assembler(options, kFileName);
    CheckWarrior(assembler.Assemble(source), options);
  } catch (const EAssemblerError& error) {
    // Each fault is one line naming the file and giving its reason; the
    // message is the faults in order, then their count unless the source
    // was refused as a whole.
    const std::string message = error.what();
    Require(!error.Faults.empty() && error.Total >= error.Faults.size(), "an error holds its faults", message);
    Require(error.Reason == error.Faults.front().Reason, "the first fault's reason is the error's", message);
    std::string faults;
    for (const TassemblerFault& fault : error.Faults) {
      Require(IsOneLine(fault.Message), "a fault is one line", fault.Message);
      Require(StartsWith(fault.Message, std::string(kFileName) + ":"), "a fault names the file", fault.Message);
      Require(fault.Message.find(" error: " + fault.Reason) != std::string::npos, "a fault gives its reason",
              fault.Message);
      faults += (faults.empty() ? "" : "\n") + fault.Message;
    }
    Require(message == faults || StartsWith(message, faults + "\n" + kFileName + ": "),
            "the message is the faults, then their count", message);
  } catch (const std::exception& error) {
    Fail(std::string("unexpected exception: ") + error.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  Assemble(source, TredcodeAssemblerOptions{});
  TredcodeAssemblerOptions small;
  small.CoreSize = 1 + static_cast<int32_t>(size % 97);
  small.MaxLength = 20;
  small.CPrecedence = true;
  Assemble(source, small);
  return 0;
}
