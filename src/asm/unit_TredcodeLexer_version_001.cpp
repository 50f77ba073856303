/*
 * Tokenize and CountTokens both run the one scanner, ScanTokens, which walks the line left to
 * right and reports each token's kind and bounds to a callback. Tokenize copies the text into
 * tokens and CountTokens only counts, so the two cannot disagree. Join goes the other way, guided
 * by SpaceBefore. Nothing is kept between calls.
 */
#include "asm/unit_TredcodeLexer_version_001.h"

#include <cctype>

namespace {

bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
// The unsigned cast keeps bytes of 128 and above from counting as blanks; control characters such
// as tab do count.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

constexpr const char* kTwoCharacterSymbols[] = {"==", "!=", "<=", ">=", "&&", "||"};

// Calls onToken(kind, begin, end, spaceBefore) for each token of `line`.
template <typename TonToken>
void ScanTokens(std::string_view line, const TonToken& onToken) {
  size_t i = 0;
  bool spaceBefore = false;
  while (i < line.size()) {
    const char c = line[i];
    if (IsBlank(c)) {
      spaceBefore = true;
      ++i;
      continue;
    }
    size_t end = i + 1;
    TredcodeTokenKind kind = TredcodeTokenKind::Symbol;
    if (IsIdentifierStart(c)) {
      kind = TredcodeTokenKind::Identifier;
      while (end < line.size() && IsIdentifierChar(line[end])) ++end;
    } else if (IsDigit(c)) {
      kind = TredcodeTokenKind::Number;
      while (end < line.size() && IsDigit(line[end])) ++end;
    } else {
      for (const char* pair : kTwoCharacterSymbols) {
        // At the last character, compare sets one character against two, which never match, so end
        // stays i + 1. Pairs are taken from the left: `===` gives `==` and then `=`.
        if (line.compare(i, 2, pair) == 0) end = i + 2;
      }
    }
    onToken(kind, i, end, spaceBefore);
    spaceBefore = false;
    i = end;
  }
}

}  // namespace

TredcodeTokens TredcodeLexer::Tokenize(std::string_view line) {
  // Counted first, so that a line of many tokens takes no more than their
  // own room.
  TredcodeTokens tokens;
  tokens.reserve(CountTokens(line));
  ScanTokens(line, [&](TredcodeTokenKind kind, size_t begin, size_t end, bool spaceBefore) {
    tokens.push_back(TredcodeToken{kind, spaceBefore, std::string(line.substr(begin, end - begin))});
  });
  return tokens;
}

size_t TredcodeLexer::CountTokens(std::string_view line) {
  size_t count = 0;
  ScanTokens(line, [&count](TredcodeTokenKind, size_t, size_t, bool) { ++count; });
  return count;
}

std::string TredcodeLexer::Join(std::span<const TredcodeToken> tokens) {
  std::string text;
  for (const TredcodeToken& token : tokens) {
    // A blank before the first token is not written.
    if (!text.empty() && token.SpaceBefore) text += ' ';
    text += token.Text;
  }
  return text;
}
