// The assembler's error kind: a source that cannot be assembled. The message
// names the file, the line number, what went wrong and the offending source
// text, as "FILE:LINE: error: REASON in \"TEXT\"" (line and text are left
// out when the fault is not tied to one line).
#ifndef VELDERAN_ASM_UNIT_EASSEMBLERERROR_VERSION_001_H_
#define VELDERAN_ASM_UNIT_EASSEMBLERERROR_VERSION_001_H_

#include <string>

#include "core/unit_Exception_version_001.h"

class EAssemblerError : public Exception {
 public:
  EAssemblerError(const std::string& fileName, int lineNumber, const std::string& reason,
                  const std::string& text)
      : Exception(Format(fileName, lineNumber, reason, text)), LineNumber(lineNumber), Reason(reason) {}

  const char* KindName() const noexcept override { return "EAssemblerError"; }

  int LineNumber;      // 1-based; 0 when the fault belongs to no line
  std::string Reason;  // the reason alone, without file, line or text

 private:
  static std::string Format(const std::string& fileName, int lineNumber, const std::string& reason,
                            const std::string& text) {
    std::string message = fileName + ":";
    if (lineNumber > 0) message += std::to_string(lineNumber) + ":";
    message += " error: " + reason;
    if (!text.empty()) message += " in \"" + text + "\"";
    return message;
  }
};

#endif  // VELDERAN_ASM_UNIT_EASSEMBLERERROR_VERSION_001_H_
