// Splits one line of Redcode source (comment already removed) into tokens.
//
// Identifiers are a letter or "_" followed by letters, digits and "_";
// numbers are runs of decimal digits; everything else is a symbol of one
// character, or of two for the operators == != <= >= && ||. Blanks separate
// tokens and are dropped. The lexer is stateless; any thread may use it.
#ifndef VELDERAN_ASM_UNIT_TREDCODELEXER_VERSION_001_H_
#define VELDERAN_ASM_UNIT_TREDCODELEXER_VERSION_001_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TredcodeTokenKind : uint8_t { Identifier, Number, Symbol };

struct TredcodeToken {
  TredcodeTokenKind Kind = TredcodeTokenKind::Symbol;
  bool SpaceBefore = false;  // blanks stood between this token and the one before
  std::string Text;

  bool IsSymbol(const char* text) const { return Kind == TredcodeTokenKind::Symbol && Text == text; }
  bool IsIdentifier() const { return Kind == TredcodeTokenKind::Identifier; }
};

using TredcodeTokens = std::vector<TredcodeToken>;

class TredcodeLexer {
 public:
  // The tokens of `line`, in order. Never fails: a character that fits no
  // rule becomes a symbol token of its own, left for the parser to reject.
  static TredcodeTokens Tokenize(std::string_view line);
  // How many tokens Tokenize(line) gives.
  static size_t CountTokens(std::string_view line);
  // The tokens written back as text, with one blank wherever the source had
  // blanks; tokenizing the result gives the same tokens.
  static std::string Join(std::span<const TredcodeToken> tokens);
};

#endif  // VELDERAN_ASM_UNIT_TREDCODELEXER_VERSION_001_H_
