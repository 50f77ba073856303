// The assembler's error kind: a source that cannot be assembled. The message
// names the file, the line number, what went wrong and the offending source
// text, as "FILE:LINE: error: REASON in \"TEXT\"" (line and text are left
// out when the fault is not tied to one line). A tab in the reason or text
// is shown as a blank and any other control character as "?", so that
// the message stays one line and sends no terminal controls.
#ifndef VELDERAN_ASM_UNIT_EASSEMBLERERROR_VERSION_001_H_
#define VELDERAN_ASM_UNIT_EASSEMBLERERROR_VERSION_001_H_

#include <string>

#include "core/unit_Exception_version_001.h"

class EAssemblerError : public Exception {
 public:
  EAssemblerError(const std::string& fileName, int lineNumber, const std::string& reason,
                  const std::string& text)
      : Exception(Format(fileName, lineNumber, reason, text)), LineNumber(lineNumber), Reason(Printable(reason)) {}

  const char* KindName() const noexcept override { return "EAssemblerError"; }

  int LineNumber;      // 1-based; 0 when the fault belongs to no line
  std::string Reason;  // the reason alone, without file, line or text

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
  static std::string Format(const std::string& fileName, int lineNumber, const std::string& reason,
                            const std::string& text) {
    std::string message = fileName + ":";
    if (lineNumber > 0) message += std::to_string(lineNumber) + ":";
    message += " error: " + Printable(reason);
    if (!text.empty()) message += " in \"" + Printable(text) + "\"";
    return message;
  }
};

#endif  // VELDERAN_ASM_UNIT_EASSEMBLERERROR_VERSION_001_H_
