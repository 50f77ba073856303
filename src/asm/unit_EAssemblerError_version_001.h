// The assembler's error kind: a source that cannot be assembled. It holds
// every error found in the source, in source order. Each is one line,
// "FILE:LINE:COLUMN: error: REASON in \"TEXT\"" (line, column and text are
// left out when the fault is not tied to one line). An error of one fault
// (a file too large to read, say) gives that line as what(); the error of
// an assembly gives its faults one per line, then a last line with their
// count, "FILE: 3 errors". A tab in
// the reason or text is shown as a blank and any other control character as
// "?", so that each message stays one line and sends no terminal controls.
#ifndef VELDERAN_ASM_UNIT_EASSEMBLERERROR_VERSION_001_H_
#define VELDERAN_ASM_UNIT_EASSEMBLERERROR_VERSION_001_H_

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/unit_Exception_version_001.h"

// One error of a source.
struct TassemblerFault {
  int LineNumber = 0;   // 1-based; 0 when the fault belongs to no line
  int Column = 0;       // 1-based byte column in the line; 0 with no line
  std::string Reason;   // the reason alone, without file, line or text
  std::string Message;  // the whole one-line message
};

class EAssemblerError : public Exception {
 public:
  // One error.
  EAssemblerError(const std::string& fileName, int lineNumber, const std::string& reason, const std::string& text,
                  int column = 0)
      : EAssemblerError(fileName, {Fault(fileName, lineNumber, column, reason, text)}, 1, false) {}

  // Every error of an assembly (at least one); `total` also counts those
  // not kept in `faults`.
  EAssemblerError(const std::string& fileName, std::vector<TassemblerFault> faults, size_t total)
      : EAssemblerError(fileName, std::move(faults), total, true) {}

  const char* KindName() const noexcept override { return "EAssemblerError"; }

  int LineNumber;      // of the first error
  std::string Reason;  // of the first error
  std::vector<TassemblerFault> Faults;
  size_t Total;  // errors found, Faults.size() or more

  // The fault at `lineNumber` and `column` of `fileName`, quoting `text`.
  static TassemblerFault Fault(const std::string& fileName, int lineNumber, int column, const std::string& reason,
                               const std::string& text) {
    std::string message = fileName + ":";
    if (lineNumber > 0) {
      message += std::to_string(lineNumber) + ":";
      if (column > 0) message += std::to_string(column) + ":";
    }
    message += " error: " + Printable(reason);
    if (!text.empty()) message += " in \"" + Printable(text) + "\"";
    return {lineNumber, lineNumber > 0 ? column : 0, Printable(reason), std::move(message)};
  }

  // `text` with a tab as a blank and other control characters as "?".
  static std::string Printable(std::string text) {
    for (char& c : text) {
      const unsigned char byte = static_cast<unsigned char>(c);
      if (byte == '\t') {
        c = ' ';
      } else if (byte < ' ' || byte == 0x7F) {
        c = '?';
      }
    }
    return text;
  }

 private:
  EAssemblerError(const std::string& fileName, std::vector<TassemblerFault> faults, size_t total, bool counted)
      : Exception(Format(fileName, faults, total, counted)),
        LineNumber(faults.front().LineNumber),
        Reason(faults.front().Reason),
        Faults(std::move(faults)),
        Total(total) {}

  static std::string Format(const std::string& fileName, const std::vector<TassemblerFault>& faults, size_t total,
                            bool counted) {
    std::string text;
    for (const TassemblerFault& fault : faults) text += (text.empty() ? "" : "\n") + fault.Message;
    if (!counted) return text;
    text += "\n" + fileName + ": " + std::to_string(total) + (total == 1 ? " error" : " errors");
    if (total > faults.size()) text += " (the first " + std::to_string(faults.size()) + " shown)";
    return text;
  }
};

#endif  // VELDERAN_ASM_UNIT_EASSEMBLERERROR_VERSION_001_H_
