#include "asm/unit_TredcodeAssembler_version_001.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <set>

#include "asm/unit_EAssemblerError_version_001.h"
#include "asm/unit_TredcodeExpression_version_001.h"
#include "asm/unit_TredcodeSourceFile_version_001.h"
#include "core/unit_Utf8Text_version_001.h"
#include "system/unit_TFileAccess_version_001.h"

namespace {

// Bounds that stop runaway sources: nesting of FOR blocks and EQU
// expansions, the number of lines the expansions may produce and the tokens
// they may copy, the tokens one operand's EQU names may expand to, and the
// tokens all EQU substitutions of one source may visit.
constexpr int kMaxDepth = 64;
constexpr int64_t kMaxProcessedLines = 1000000;
constexpr int64_t kMaxExpansionWork = 2000000;
// Most bytes of text (tokens and directives) those lines may hold, so that
// what the expansions keep stays within a few times the largest source.
constexpr int64_t kMaxExpansionBytes = int64_t{8} << 20;
constexpr size_t kMaxExpandedTokens = 20000;
constexpr int64_t kMaxEquTokensVisited = 500000;
// Most tokens on one line of the source; each is copied a few times.
constexpr size_t kMaxLineTokens = 100000;
// Longest source text quoted in a message, and most warnings kept.
constexpr size_t kMaxQuotedText = 100;
constexpr size_t kMaxWarnings = 100;
// The longest reason or warning shown: one that quotes a long name or
// number of the source shows its beginning.
constexpr size_t kMaxReasonText = 200;

std::string Shortened(const std::string& text) {
  return text.size() > kMaxReasonText ? text.substr(0, kMaxReasonText) + "..." : text;
}

// The value of the predefined constant VERSION.
constexpr int64_t kVersion = 100;

enum class TpseudoOp : uint8_t { None, Equ, For, Rof, Org, End, Pin };

// What stops an assembly: the error of a bound on its work.
struct TassemblyStopped {
  EAssemblerError Error;
};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

std::optional<TOpcode> OpcodeByName(const TredcodeToken& token) {
  if (!token.IsIdentifier()) return std::nullopt;
  const std::string name = Upper(token.Text);
  // CMP is the older name of SEQ and gets the same opcode.
  if (name == "CMP") return TOpcode::SEQ;
  for (int i = 0; i < kOpcodeCount; ++i) {
    if (name == OpcodeNames[i]) return static_cast<TOpcode>(i);
  }
  return std::nullopt;
}

TpseudoOp PseudoByName(const TredcodeToken& token) {
  if (!token.IsIdentifier()) return TpseudoOp::None;
  const std::string name = Upper(token.Text);
  if (name == "EQU") return TpseudoOp::Equ;
  if (name == "FOR") return TpseudoOp::For;
  if (name == "ROF") return TpseudoOp::Rof;
  if (name == "ORG") return TpseudoOp::Org;
  if (name == "END") return TpseudoOp::End;
  if (name == "PIN") return TpseudoOp::Pin;
  return TpseudoOp::None;
}

// Label scanning stops at a keyword, so in any letter case these words cannot serve as labels or
// EQU names.
bool IsKeyword(const TredcodeToken& token) {
  return OpcodeByName(token).has_value() || PseudoByName(token) != TpseudoOp::None;
}

// Edits (insert, delete, replace, swap two neighbours) from a to b.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// The opcode or pseudo-opcode nearest to `name` within `most` edits (the
// first in the order of the opcodes on a tie), or "".
std::string NearestKeyword(const std::string& name, size_t most) {
  if (name.size() > 12) return std::string();  // far from every keyword
  const std::string upper = Upper(name);
  std::vector<std::string> keywords(OpcodeNames, OpcodeNames + kOpcodeCount);
  for (const char* pseudo : {"CMP", "EQU", "FOR", "ROF", "ORG", "END", "PIN"}) keywords.emplace_back(pseudo);
  std::string nearest;
  size_t best = most + 1;
  for (const std::string& keyword : keywords) {
    const size_t distance = EditDistance(upper, keyword);
    if (distance < best) {
      best = distance;
      nearest = keyword;
    }
  }
  return nearest;
}

// A name where an opcode belongs: "unknown opcode 'mvo' (did you mean MOV?)".
std::string UnknownOpcode(const std::string& name) {
  const std::string nearest = NearestKeyword(name, 2);
  return "unknown opcode '" + name + "'" + (nearest.empty() ? std::string() : " (did you mean " + nearest + "?)");
}

// True for a name of letters alone that a slip of the hand makes of a
// keyword: a letter too many or too few, or two letters swapped ("jmpp",
// "mvo"); a name written where an opcode belongs ("jmpp loop") is then a
// misspelt opcode rather than a label. Another letter in the place of one
// ("top" for NOP) is not enough: short labels are often such.
bool LooksLikeAnOpcode(const std::string& name) {
  if (name.size() > 12 || !std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
      }))
    return false;
  const std::string upper = Upper(name);
  const auto slip = [&upper](const std::string& keyword) {
    if (upper.size() != keyword.size()) return EditDistance(upper, keyword) == 1;
    for (size_t k = 0; k + 1 < upper.size(); ++k) {
      std::string swapped = upper;
      std::swap(swapped[k], swapped[k + 1]);
      if (swapped == keyword && swapped != upper) return true;
    }
    return false;
  };
  for (int i = 0; i < kOpcodeCount; ++i)
    if (slip(OpcodeNames[i])) return true;
  for (const char* pseudo : {"CMP", "EQU", "FOR", "ROF", "ORG", "END", "PIN"})
    if (slip(pseudo)) return true;
  return false;
}

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The text between the first two single quotes of `reason`, or "".
std::string FirstQuoted(const std::string& reason) {
  const size_t open = reason.find('\'');
  if (open == std::string::npos) return std::string();
  const size_t close = reason.find('\'', open + 1);
  return close == std::string::npos ? std::string() : reason.substr(open + 1, close - open - 1);
}

// The 1-based column of `near` in `text` where it stands as a whole
// (not inside a longer name), else of the first character that is not
// blank; 1 for a blank line.
int ColumnIn(std::string_view text, const std::string& near) {
  for (size_t at = near.empty() ? std::string::npos : text.find(near); at != std::string::npos;
       at = text.find(near, at + 1)) {
    const size_t end = at + near.size();
    const bool openOk = at == 0 || !IsNameCharacter(near.front()) || !IsNameCharacter(text[at - 1]);
    const bool closeOk = end == text.size() || !IsNameCharacter(near.back()) || !IsNameCharacter(text[end]);
    if (openOk && closeOk) return static_cast<int>(at) + 1;
  }
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? 1 : static_cast<int>(first) + 1;
}

// ORDER MOD
std::optional<TModifier> ModifierByName(const TredcodeToken& token) {
  static const char* const kNames[kModifierCount] = {"A", "B", "AB", "BA", "F", "X", "I"};
  if (!token.IsIdentifier()) return std::nullopt;
  const std::string name = Upper(token.Text);
  for (int i = 0; i < kModifierCount; ++i) {
    if (name == kNames[i]) return static_cast<TModifier>(i);
  }
  return std::nullopt;
}

// ORDER MODE
std::optional<TAddressingMode> ModeBySymbol(const TredcodeToken& token) {
  static const char kSymbols[] = "#$@<>*{}";
  if (token.Kind != TredcodeTokenKind::Symbol || token.Text.size() != 1) return std::nullopt;
  for (int i = 0; i < kAddressingModeCount; ++i) {
    if (token.Text[0] == kSymbols[i]) return static_cast<TAddressingMode>(i);
  }
  return std::nullopt;
}

// The ICWS'94 modifier of an instruction written without one.
TModifier DefaultModifier(TOpcode opcode, TAddressingMode a, TAddressingMode b) {
  using enum TOpcode;
  const bool aImmediate = a == TAddressingMode::Number;
  const bool bImmediate = b == TAddressingMode::Number;
  // An immediate A operand is decided first: MOV #1, #2 gets AB, MOV $1, #2 gets B and MOV $1, $2
  // gets I. The arithmetic group differs from MOV just in the last case, where it takes F.
  switch (opcode) {
    case DAT:
    case NOP:
      return TModifier::F;
    case MOV:
    case SEQ:
    case SNE:
      return aImmediate ? TModifier::AB : bImmediate ? TModifier::B : TModifier::I;
    case ADD:
    case SUB:
    case MUL:
    case DIV:
    case MOD:
      return aImmediate ? TModifier::AB : bImmediate ? TModifier::B : TModifier::F;
    case SLT:
    case LDP:
    case STP:
      return aImmediate ? TModifier::AB : TModifier::B;
    case JMP:
    case JMZ:
    case JMN:
    case DJN:
    case SPL:
      return TModifier::B;
  }
  return TModifier::F;
}

// Index of the first keyword among the labels that open `tokens`, or npos.
size_t FindLeadingKeyword(const TredcodeTokens& tokens) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].IsSymbol(":")) continue;
    // A number or any symbol but ":" ends the search, so a keyword among the operands is not
    // found. For "a: b MOV 0, 1" the result is 3, the index of MOV.
    if (!tokens[i].IsIdentifier()) break;
    if (IsKeyword(tokens[i])) return i;
  }
  return std::string::npos;
}

TpseudoOp LeadingPseudo(const TredcodeTokens& tokens) {
  const size_t at = FindLeadingKeyword(tokens);
  return at == std::string::npos ? TpseudoOp::None : PseudoByName(tokens[at]);
}

// Writes `digits` for every `counter` in a FOR body line. An "&" just before
// the counter is dropped, so x&i becomes x01; the line is then tokenized
// again, which also glues a value written onto a number or name (7i, a&i).
// A modifier letter after "." is never a counter.
TredcodeTokens SubstituteCounter(const TredcodeTokens& tokens, const std::string& counter,
                                 const std::string& digits) {
  TredcodeTokens out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const TredcodeToken& token = tokens[i];
    const bool isModifier = i > 0 && tokens[i - 1].IsSymbol(".") && !token.SpaceBefore;
    if (!token.IsIdentifier() || token.Text != counter || isModifier) {
      out.push_back(token);
      continue;
    }
    TredcodeToken value{TredcodeTokenKind::Number, token.SpaceBefore, digits};
    if (!out.empty() && out.back().IsSymbol("&")) {
      out.pop_back();
      value.SpaceBefore = false;
    }
    out.push_back(std::move(value));
  }
  return TredcodeLexer::Tokenize(TredcodeLexer::Join(out));
}

// True for the ";redcode" line (";redcode-94", ";REDCODE verbose", ...)
// that opens a warrior.
bool IsRedcodeLine(std::string_view text) {
  const std::string trimmed = Trim(text);
  return trimmed.size() >= 8 && Lower(trimmed.substr(0, 8)) == ";redcode";
}

// An expression's tokens as compact text: a blank only where two names or
// numbers meet, two symbols would read as one, or a sign follows an operator.
std::string ExpressionText(std::span<const TredcodeToken> tokens) {
  std::string text;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) {
      const TredcodeToken& before = tokens[i - 1];
      const bool words = before.Kind != TredcodeTokenKind::Symbol && tokens[i].Kind != TredcodeTokenKind::Symbol;
      const bool symbols = before.Kind == TredcodeTokenKind::Symbol && tokens[i].Kind == TredcodeTokenKind::Symbol &&
                           (TredcodeLexer::Tokenize(before.Text + tokens[i].Text).size() == 1 ||
                            (before.Text != "(" && before.Text != ")" &&
                             (tokens[i].Text == "-" || tokens[i].Text == "+" || tokens[i].Text == "!")));
      if (words || symbols) text += ' ';
    }
    text += tokens[i].Text;
  }
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lists of lines

// The source's lines First .. First+Count-1, each read when asked for.
class TredcodeAssembler::TsourceLines final : public TlineList {
 public:
  TsourceLines(const TredcodeAssembler& assembler, size_t first, size_t count)
      : Assembler(assembler), First(first), Count(count) {}
  size_t Size() const override { return Count; }
  bool Line(size_t i, TsourceLine& line) const override { return Assembler.ReadLine(First + i, line); }

 private:
  const TredcodeAssembler& Assembler;
  size_t First;
  size_t Count;
};

// Lines made once and kept: the value lines of an EQU where it is expanded.
class TredcodeAssembler::TstoredLines final : public TlineList {
 public:
  explicit TstoredLines(std::vector<TsourceLine> lines) : Lines(std::move(lines)) {}
  size_t Size() const override { return Lines.size(); }
  bool Line(size_t i, TsourceLine& line) const override {
    line = Lines[i];
    return true;
  }

 private:
  std::vector<TsourceLine> Lines;
};

// Entries First .. First+Count-1 of another list: the body of a FOR block.
class TredcodeAssembler::TsubLines final : public TlineList {
 public:
  TsubLines(const TlineList& parent, size_t first, size_t count) : Parent(parent), First(first), Count(count) {}
  size_t Size() const override { return Count; }
  bool Line(size_t i, TsourceLine& line) const override { return Parent.Line(First + i, line); }

 private:
  const TlineList& Parent;
  size_t First;
  size_t Count;
};

// One round of a FOR block: the body's lines, those in `numbered` replaced
// by their tokens there (the EQU names that name the counter expanded), and
// the counter, when there is one, written as `digits`.
class TredcodeAssembler::TroundLines final : public TlineList {
 public:
  TroundLines(const TlineList& body, const std::map<size_t, TredcodeTokens>& numbered, const std::string& counter,
              const std::string& digits)
      : Body(body), Numbered(numbered), Counter(counter), Digits(digits) {}
  size_t Size() const override { return Body.Size(); }
  bool Line(size_t i, TsourceLine& line) const override {
    if (!Body.Line(i, line)) return false;
    if (const auto numbered = Numbered.find(i); numbered != Numbered.end()) line.Tokens = numbered->second;
    if (!Counter.empty()) line.Tokens = SubstituteCounter(line.Tokens, Counter, Digits);
    return true;
  }

 private:
  const TlineList& Body;
  const std::map<size_t, TredcodeTokens>& Numbered;
  const std::string& Counter;
  const std::string& Digits;
};

// ---------------------------------------------------------------------------
// Tables

size_t TredcodeAssembler::TnameTable::SlotOf(std::string_view name) const {
  const size_t mask = Slots.size() - 1;
  for (size_t slot = std::hash<std::string_view>{}(name) & mask;; slot = (slot + 1) & mask) {
    if (Slots[slot] == 0) return slot;
    const Tentry& entry = Entries[Slots[slot] - 1];
    if (std::string_view(Names).substr(entry.Begin, entry.Length) == name) return slot;
  }
}

const int32_t* TredcodeAssembler::TnameTable::Find(std::string_view name) const {
  if (Slots.empty()) return nullptr;
  const uint32_t index = Slots[SlotOf(name)];
  return index == 0 ? nullptr : &Entries[index - 1].Value;
}

void TredcodeAssembler::TnameTable::Insert(std::string_view name, int32_t value) {
  // At most half the slots are taken.
  if (2 * (Entries.size() + 1) > Slots.size()) {
    Slots.assign(std::max<size_t>(16, 2 * Slots.size()), 0);
    for (size_t i = 0; i < Entries.size(); ++i)
      Slots[SlotOf(std::string_view(Names).substr(Entries[i].Begin, Entries[i].Length))] =
          static_cast<uint32_t>(i + 1);
  }
  const size_t slot = SlotOf(name);
  Entries.push_back(Tentry{static_cast<uint32_t>(Names.size()), static_cast<uint32_t>(name.size()), value});
  Names.append(name);
  Slots[slot] = static_cast<uint32_t>(Entries.size());
}

std::string_view TredcodeAssembler::TpendingLabels::Name(size_t i) const {
  const uint32_t begin = i == 0 ? 0 : Lines[i - 1].first;
  return std::string_view(Names).substr(begin, Lines[i].first - begin);
}

void TredcodeAssembler::TpendingLabels::Add(std::string_view name, int lineNumber) {
  Names.append(name);
  Lines.emplace_back(static_cast<uint32_t>(Names.size()), lineNumber);
}

void TredcodeAssembler::TpendingLabels::PopBack() {
  Lines.pop_back();
  Names.resize(Lines.empty() ? 0 : Lines.back().first);
}

void TredcodeAssembler::TpendingLabels::Clear() {
  Names.clear();
  Lines.clear();
}

bool TredcodeAssembler::TmessageHashes::Insert(size_t line, size_t lines, uint64_t hash) {
  if (hash == 0) hash = 1;  // 0 marks an empty place
  if (line > 0 && line <= lines) {
    if (FirstOfLine.empty()) FirstOfLine.assign(lines + 1, 0);
    if (FirstOfLine[line] == 0) {
      FirstOfLine[line] = hash;
      return true;
    }
    if (FirstOfLine[line] == hash) return false;
  }
  // At most seven slots of eight are taken.
  if (8 * (Count + 1) > 7 * Slots.size()) {
    std::vector<uint64_t> old(std::max<size_t>(64, 2 * Slots.size()), 0);
    old.swap(Slots);
    const size_t mask = Slots.size() - 1;
    for (const uint64_t kept : old) {
      if (kept == 0) continue;
      size_t slot = kept & mask;
      while (Slots[slot] != 0) slot = (slot + 1) & mask;
      Slots[slot] = kept;
    }
  }
  const size_t mask = Slots.size() - 1;
  size_t slot = hash & mask;
  for (; Slots[slot] != 0; slot = (slot + 1) & mask)
    if (Slots[slot] == hash) return false;
  Slots[slot] = hash;
  ++Count;
  return true;
}

TredcodeAssembler::TredcodeAssembler(const TredcodeAssemblerOptions& options, const std::string& fileName)
    : Options(options), FileName(fileName) {}

TassembledWarrior TredcodeAssembler::AssembleListingErrors(const std::string& source,
                                                           std::vector<std::string>& errors) {
  try {
    return Assemble(source);
  } catch (const EAssemblerError& error) {
    for (const TassemblerFault& fault : error.Faults) errors.push_back(fault.Message);
    if (error.Total > error.Faults.size())
      errors.push_back(FileName + ": error: " + std::to_string(error.Total - error.Faults.size()) +
                       " more errors are not shown");
  }
  return TassembledWarrior{};
}

TassembledWarrior TredcodeAssembler::Assemble(const std::string& source) {
  try {
    CheckRedcodeFileSize(FileName, source.size());
    ReadLines(source);
    ProcessLines(TsourceLines(*this, FirstLine, LineStarts.size() - FirstLine), 0);
    for (size_t i = 0; i < PendingLabels.Size(); ++i)
      Attempt([&] { DefineLabel(PendingLabels.Name(i), NextAddress(), PendingLabels.Line(i)); });
    PendingLabels.Clear();
    if (Parsed.empty() && FaultCount == 0) Fail(0, "no instructions");
    for (const TparsedInstruction& instruction : Parsed) {
      Tinstruction cell;
      if (!instruction.Broken) Attempt([&] { cell = Encode(instruction); });
      Result.Instructions.push_back(cell);
      Result.SpelledCmp.push_back(instruction.SpelledCmp);
    }
    if (!Parsed.empty()) Attempt([&] { Result.StartOffset = ResolveStart(); });
    if (PinValue) {
      // PIN only matters to a simulator that shares p-space; one that cannot
      // be read is a warning, as PIN was before its value was kept.
      try {
        Result.Pin = Evaluate(SubstituteEqus(TredcodeLexer::Tokenize(PinValue->Text), PinValue->LineNumber),
                              PinValue->LineNumber, 0);
      } catch (const EAssemblerError& error) {
        Warn(PinValue->LineNumber, "PIN ignored: " + error.Reason);
      }
    }
    CheckAssertions();
  } catch (const TassemblyStopped& stopped) {
    Record(stopped.Error);
  } catch (const EAssemblerError& error) {
    Record(error);
  }
  Source = std::string_view();
  if (FaultCount == 0) return Result;
  // In source order; faults of no line last.
  std::stable_sort(Faults.begin(), Faults.end(), [](const TassemblerFault& a, const TassemblerFault& b) {
    const auto key = [](const TassemblerFault& f) { return f.LineNumber > 0 ? f.LineNumber : INT32_MAX; };
    return key(a) < key(b);
  });
  throw EAssemblerError(FileName, std::move(Faults), FaultCount);
}

// ---------------------------------------------------------------------------
// First pass

void TredcodeAssembler::ReadLines(const std::string& source) {
  // The lines as SplitLines makes them: each ends at CR, LF or CR LF, and
  // a last line without an end counts when it is not empty.
  Source = source;
  // Counted first, so that the starts take 4 bytes a line and no more.
  size_t lines = 0;
  for (size_t i = 0; i < Source.size(); ++i) {
    if (Source[i] == '\n' || (Source[i] == '\r' && (i + 1 == Source.size() || Source[i + 1] != '\n'))) ++lines;
  }
  LineStarts.clear();
  LineStarts.reserve(lines + 1);
  size_t start = 0;
  for (size_t i = 0; i < Source.size(); ++i) {
    const char c = Source[i];
    if (c != '\r' && c != '\n') continue;
    LineStarts.push_back(static_cast<uint32_t>(start));
    if (c == '\r' && i + 1 < Source.size() && Source[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < Source.size()) LineStarts.push_back(static_cast<uint32_t>(start));
  if (!LineStarts.empty()) {
    const std::string_view first = LineText(0);
    LineStarts[0] += static_cast<uint32_t>(first.size() - WithoutByteOrderMark(first).size());
  }
  // Mail headers and notes above the ";redcode" line are not Redcode.
  FirstLine = 0;
  while (FirstLine < LineStarts.size() && !IsRedcodeLine(LineText(FirstLine))) ++FirstLine;
  if (FirstLine == LineStarts.size()) FirstLine = 0;
  for (size_t i = FirstLine; i < LineStarts.size(); ++i) {
    const std::string_view text = LineText(i);
    if (TredcodeLexer::CountTokens(text.substr(0, text.find(';'))) > kMaxLineTokens)
      Fail(static_cast<int>(i) + 1, "a line of more than " + std::to_string(kMaxLineTokens) + " tokens");
  }
}

std::string_view TredcodeAssembler::LineText(size_t index) const {
  const size_t begin = LineStarts[index];
  size_t end = begin;
  while (end < Source.size() && Source[end] != '\r' && Source[end] != '\n') ++end;
  return Source.substr(begin, end - begin);
}

bool TredcodeAssembler::ReadLine(size_t index, TsourceLine& line) const {
  const std::string_view text = LineText(index);
  const size_t semicolon = text.find(';');
  TredcodeTokens().swap(line.Tokens);  // the line before is let go first
  line.Tokens = TredcodeLexer::Tokenize(text.substr(0, semicolon));
  line.LineNumber = static_cast<int>(index) + 1;
  line.Directive.reset();
  if (line.Tokens.empty() && semicolon != std::string_view::npos)
    line.Directive = ReadDirective(text.substr(semicolon + 1));
  return !line.Tokens.empty() || line.Directive;
}

std::optional<TredcodeAssembler::Tdirective> TredcodeAssembler::ReadDirective(std::string_view comment) {
  size_t end = 0;
  while (end < comment.size() && std::isalpha(static_cast<unsigned char>(comment[end])) != 0) ++end;
  const std::string keyword = Lower(std::string(comment.substr(0, end)));
  if (keyword != "name" && keyword != "author" && keyword != "assert") return std::nullopt;
  return Tdirective{keyword, Trim(comment.substr(end))};
}

void TredcodeAssembler::ApplyDirective(const Tdirective& directive, int lineNumber) {
  if (directive.Keyword == "assert") {
    // A second ";" starts a comment on the assertion itself.
    Assertions.push_back(TdeferredExpression{directive.Text.substr(0, directive.Text.find(';')), lineNumber});
  } else if (!directive.Text.empty()) {
    (directive.Keyword == "name" ? Result.Name : Result.Author) = ValidUtf8(directive.Text);
  }
}

void TredcodeAssembler::ProcessLines(const TlineList& lines, int depth) {
  TsourceLine line;
  if (depth > kMaxDepth) {
    size_t first = 0;
    while (first < lines.Size() && !lines.Line(first, line)) ++first;
    Stop(first < lines.Size() ? line.LineNumber : 0, "FOR or EQU nested too deeply");
  }
  // The ROF that closes each FOR of the list, (FOR, ROF) in the order of
  // the FORs, found in one walk from the first FOR met: the ROF where the
  // count of FORs less ROFs after the FOR first comes back to nothing. A
  // FOR that no ROF closes is not listed.
  std::vector<std::pair<size_t, size_t>> closing;
  bool walked = false;
  for (size_t i = 0; i < lines.Size() && !Ended; ++i) {
    if (!lines.Line(i, line)) continue;
    if (LeadingPseudo(line.Tokens) != TpseudoOp::For) {
      Attempt([&] { ProcessLine(line, depth); });
      continue;
    }
    if (!walked) {
      closing = MatchForBlocks(lines, i);
      walked = true;
    }
    const auto closed = std::lower_bound(closing.begin(), closing.end(), std::make_pair(i, size_t{0}));
    if (closed == closing.end() || closed->first != i) {
      // The lines after it are read as if it were not there.
      Attempt([&] { Fail(line.LineNumber, "FOR without matching ROF", "FOR"); });
      continue;
    }
    const size_t rof = closed->second;
    const TsubLines body(lines, i + 1, rof - i - 1);
    Attempt([&] { ExpandFor(line, FindLeadingKeyword(line.Tokens), body, depth); });
    i = rof;
  }
}

std::vector<std::pair<size_t, size_t>> TredcodeAssembler::MatchForBlocks(const TlineList& lines, size_t first) {
  std::vector<std::pair<size_t, size_t>> closing;
  std::vector<size_t> open;
  TsourceLine line;
  for (size_t k = first; k < lines.Size(); ++k) {
    if (!lines.Line(k, line)) continue;
    const TpseudoOp pseudo = LeadingPseudo(line.Tokens);
    if (pseudo == TpseudoOp::For) open.push_back(k);
    if (pseudo == TpseudoOp::Rof && !open.empty()) {
      closing.emplace_back(open.back(), k);
      open.pop_back();
    }
  }
  std::sort(closing.begin(), closing.end());
  return closing;
}

void TredcodeAssembler::ProcessLine(const TsourceLine& line, int depth) {
  if (++LinesProcessed > kMaxProcessedLines)
    Stop(line.LineNumber, "too many lines after FOR and EQU expansion");
  CountExpansionWork(1 + static_cast<int64_t>(line.Tokens.size()), TextBytes(line), line.LineNumber, depth > 0);
  if (line.Directive) {
    ApplyDirective(*line.Directive, line.LineNumber);
    return;
  }
  const TredcodeTokens& tokens = line.Tokens;
  const size_t n = tokens.size();
  std::vector<std::string> labels;
  size_t i = 0;
  while (i < n && tokens[i].IsIdentifier() && !IsKeyword(tokens[i])) {
    const bool defining =
        (i + 1 < n && PseudoByName(tokens[i + 1]) == TpseudoOp::Equ) ||
        (i + 2 < n && tokens[i + 1].IsSymbol(":") && PseudoByName(tokens[i + 2]) == TpseudoOp::Equ);
    if (!defining && Equs.count(tokens[i].Text) != 0) {
      ExpandEquAtLineStart(line, i, depth);
      return;
    }
    labels.push_back(tokens[i].Text);
    ++i;
    if (i < n && tokens[i].IsSymbol(":")) ++i;
  }
  if (i == n) {
    LastEquNames.clear();
    // "jmpp loop": names alone, the first a misspelt opcode, not a label.
    if (labels.size() >= 2 && !tokens[1].IsSymbol(":") && LooksLikeAnOpcode(labels[0])) {
      Attempt([&] { AddInstruction(TOpcode::DAT, false, {}, {}, line, true); });
      Fail(line.LineNumber, UnknownOpcode(labels[0]), labels[0]);
    }
    KeepPending(labels, line.LineNumber);
    return;
  }
  if (!IsKeyword(tokens[i])) {
    if (labels.empty()) Fail(line.LineNumber, "expected an opcode, found '" + tokens[i].Text + "'");
    // A name stands where the opcode belongs: the last name, or the one
    // before it when a comma or an operator that takes two follows (the
    // last is then an operand: "mvo bomb, 1"). It keeps its place in the
    // warrior, so that the addresses after it hold.
    const TredcodeToken& next = tokens[i];
    const bool operandBefore = next.IsSymbol(",") || next.IsSymbol("+") || next.IsSymbol("*") ||
                               next.IsSymbol("/") || next.IsSymbol("%");
    const size_t opcode = labels.size() - (operandBefore && labels.size() >= 2 ? 2 : 1);
    const std::string name = labels[opcode];
    labels.resize(opcode);
    LastEquNames.clear();
    Attempt([&] { AddInstruction(TOpcode::DAT, false, labels, {}, line, true); });
    Fail(line.LineNumber, UnknownOpcode(name), name);
  }
  const std::span<const TredcodeToken> rest = std::span<const TredcodeToken>(tokens).subspan(i + 1);
  const TpseudoOp pseudo = PseudoByName(tokens[i]);
  if (pseudo == TpseudoOp::Equ) {
    if (!labels.empty()) {
      DefineEqu(labels, rest, line);
      LastEquNames = labels;
    } else if (!LastEquNames.empty()) {
      const std::string value = TredcodeLexer::Join(rest);
      for (const std::string& name : LastEquNames) (Equs[name] += '\n') += value;
    } else {
      Fail(line.LineNumber, "EQU without a name");
    }
    return;
  }
  LastEquNames.clear();
  switch (pseudo) {
    case TpseudoOp::Org:
      if (rest.empty()) {
        Warn(line.LineNumber, "ORG without a start is ignored");
        KeepPending(labels, line.LineNumber);
        return;
      }
      if (OrgStart) Warn(line.LineNumber, "ORG given twice, the last one counts");
      OrgStart = TdeferredExpression{TredcodeLexer::Join(rest), line.LineNumber};
      KeepPending(labels, line.LineNumber);
      return;
    case TpseudoOp::End:
      if (!rest.empty()) EndStart = TdeferredExpression{TredcodeLexer::Join(rest), line.LineNumber};
      KeepPending(labels, line.LineNumber);
      Ended = true;
      return;
    case TpseudoOp::Pin:
      if (!rest.empty()) PinValue = TdeferredExpression{TredcodeLexer::Join(rest), line.LineNumber};
      KeepPending(labels, line.LineNumber);
      return;
    case TpseudoOp::Rof:
      Fail(line.LineNumber, "ROF without FOR", tokens[i].Text);
    case TpseudoOp::For:
      Fail(line.LineNumber, "FOR without matching ROF", tokens[i].Text);
    case TpseudoOp::Equ:
    case TpseudoOp::None:
      break;
  }
  AddInstruction(*OpcodeByName(tokens[i]), Upper(tokens[i].Text) == "CMP", labels, rest, line);
}

void TredcodeAssembler::ExpandEquAtLineStart(const TsourceLine& line, size_t at, int depth) {
  const std::string& name = line.Tokens[at].Text;
  if (std::find(ExpandingEqus.begin(), ExpandingEqus.end(), name) != ExpandingEqus.end())
    Fail(line.LineNumber, "EQU '" + name + "' refers to itself");
  const std::string_view value = Equs.find(name)->second;
  std::vector<TsourceLine> lines;
  for (size_t begin = 0;;) {
    const size_t end = std::min(value.find('\n', begin), value.size());
    const bool last = end == value.size();
    const TredcodeTokens valueTokens = TredcodeLexer::Tokenize(value.substr(begin, end - begin));
    TsourceLine expanded{{}, line.LineNumber, std::nullopt};
    if (lines.empty())
      expanded.Tokens.assign(line.Tokens.begin(), line.Tokens.begin() + static_cast<std::ptrdiff_t>(at));
    const size_t valueAt = expanded.Tokens.size();
    expanded.Tokens.insert(expanded.Tokens.end(), valueTokens.begin(), valueTokens.end());
    if (last) {
      const size_t suffixAt = expanded.Tokens.size();
      expanded.Tokens.insert(expanded.Tokens.end(), line.Tokens.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                             line.Tokens.end());
      // The name stood apart from what follows it; so does its value.
      if (suffixAt < expanded.Tokens.size()) expanded.Tokens[suffixAt].SpaceBefore = true;
    }
    if (valueAt < expanded.Tokens.size()) expanded.Tokens[valueAt].SpaceBefore = true;
    lines.push_back(std::move(expanded));
    if (last) break;
    begin = end + 1;
  }
  for (const TsourceLine& expanded : lines)
    CountExpansionWork(1 + static_cast<int64_t>(expanded.Tokens.size()), TextBytes(expanded), line.LineNumber, true);
  ExpandingEqus.push_back(name);
  ProcessLines(TstoredLines(std::move(lines)), depth + 1);
  ExpandingEqus.pop_back();
}

void TredcodeAssembler::ExpandFor(const TsourceLine& line, size_t keywordAt, const TlineList& body, int depth) {
  std::vector<std::string> labels;
  for (size_t i = 0; i < keywordAt; ++i) {
    if (line.Tokens[i].IsIdentifier()) labels.push_back(line.Tokens[i].Text);
  }
  // The last label names the counter; any before it label the next
  // instruction. Without labels on the line, a label standing alone on the
  // line before names the counter.
  std::string counter;
  if (!labels.empty()) {
    counter = labels.back();
    labels.pop_back();
  } else if (!PendingLabels.Empty()) {
    counter = std::string(PendingLabels.Name(PendingLabels.Size() - 1));
    PendingLabels.PopBack();
  }
  KeepPending(labels, line.LineNumber);
  const TredcodeTokens countTokens(line.Tokens.begin() + static_cast<std::ptrdiff_t>(keywordAt) + 1,
                                   line.Tokens.end());
  const int64_t count = Evaluate(SubstituteEqus(countTokens, line.LineNumber), line.LineNumber,
                                 static_cast<int32_t>(Parsed.size()));
  // The body lines whose EQU names name the counter, with those names
  // expanded; the others are read from the body in every round.
  std::map<size_t, TredcodeTokens> numbered;
  int64_t roundWork = 1;  // what copying and numbering the body costs
  int64_t roundBytes = 0;
  TsourceLine bodyLine;
  for (size_t k = 0; k < body.Size(); ++k) {
    if (!body.Line(k, bodyLine)) continue;
    if (!counter.empty()) {
      TredcodeTokens tokens = ExpandEqusNamingCounter(bodyLine.Tokens, counter, bodyLine.LineNumber);
      const bool same = std::equal(tokens.begin(), tokens.end(), bodyLine.Tokens.begin(), bodyLine.Tokens.end(),
                                   [](const TredcodeToken& a, const TredcodeToken& b) {
                                     return a.Kind == b.Kind && a.SpaceBefore == b.SpaceBefore && a.Text == b.Text;
                                   });
      if (!same) {
        bodyLine.Tokens = tokens;
        numbered.emplace(k, std::move(tokens));
      }
    }
    roundWork += 1 + static_cast<int64_t>(bodyLine.Tokens.size());
    roundBytes += TextBytes(bodyLine);
  }
  for (int64_t round = 1; round <= count && !Ended; ++round) {
    CountExpansionWork(roundWork, roundBytes, line.LineNumber, true);
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(round));
    const std::string digits = text;
    ProcessLines(TroundLines(body, numbered, counter, digits), depth + 1);
    if (++LinesProcessed > kMaxProcessedLines)
      Stop(line.LineNumber, "too many lines after FOR and EQU expansion");
  }
}

TredcodeTokens TredcodeAssembler::ExpandEqusNamingCounter(const TredcodeTokens& tokens, const std::string& counter,
                                                          int lineNumber) {
  // The names an EQU line defines stay as they are.
  const size_t keywordAt = FindLeadingKeyword(tokens);
  const size_t first =
      keywordAt != std::string::npos && PseudoByName(tokens[keywordAt]) == TpseudoOp::Equ ? keywordAt + 1 : 0;
  TredcodeTokens out(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(first));
  bool spaceNext = false;
  for (size_t i = first; i < tokens.size(); ++i) {
    const TredcodeToken& token = tokens[i];
    const auto equ = token.IsIdentifier() ? Equs.find(token.Text) : Equs.end();
    // A name joined to what follows by "&" is part of a longer name.
    const bool joined = i + 1 < tokens.size() && tokens[i + 1].IsSymbol("&");
    TredcodeTokens value;
    if (equ != Equs.end() && equ->second.find('\n') == std::string::npos && !joined) {
      value = SubstituteEqus(TredcodeTokens{token}, lineNumber);
    }
    const bool namesCounter = std::any_of(value.begin(), value.end(), [&counter](const TredcodeToken& part) {
      return part.IsIdentifier() && part.Text == counter;
    });
    if (!namesCounter) {
      out.push_back(token);
      if (spaceNext) out.back().SpaceBefore = true;
      spaceNext = false;
      continue;
    }
    // The value stands apart from its neighbours, as the name did.
    if (!value.empty()) value.front().SpaceBefore = true;
    out.insert(out.end(), value.begin(), value.end());
    spaceNext = true;
  }
  return out;
}

void TredcodeAssembler::DefineEqu(const std::vector<std::string>& names, std::span<const TredcodeToken> value,
                                  const TsourceLine& line) {
  for (const std::string& name : names) {
    if (IsDefined(name)) Fail(line.LineNumber, "'" + name + "' is defined twice");
    Equs[name] = TredcodeLexer::Join(value);
  }
}

void TredcodeAssembler::AddInstruction(TOpcode opcode, bool spelledCmp, const std::vector<std::string>& labels,
                                       std::span<const TredcodeToken> rest, const TsourceLine& line, bool broken) {
  TparsedInstruction instruction;
  instruction.Opcode = opcode;
  instruction.SpelledCmp = spelledCmp;
  instruction.LineNumber = line.LineNumber;
  instruction.Address = NextAddress();
  std::string modifierFault;
  if (!rest.empty() && rest[0].IsSymbol(".")) {
    if (rest.size() < 2 || !(instruction.Modifier = ModifierByName(rest[1]))) {
      modifierFault = "unknown modifier '" + (rest.size() < 2 ? std::string() : rest[1].Text) + "'";
      broken = true;
    } else {
      rest = rest.subspan(2);
    }
  }
  instruction.Broken = broken;
  // The labels name the instruction even when it is refused, so that they
  // are neither unknown nor defined twice further on.
  for (size_t k = 0; k < PendingLabels.Size(); ++k)
    Attempt([&] { DefineLabel(PendingLabels.Name(k), instruction.Address, PendingLabels.Line(k)); });
  PendingLabels.Clear();
  for (const std::string& name : labels) Attempt([&] { DefineLabel(name, instruction.Address, line.LineNumber); });
  if (instruction.Address >= Options.MaxLength) {
    // Said once, at the first instruction too many.
    if (DroppedInstructions++ == 0)
      Fail(line.LineNumber, "warrior longer than MAXLENGTH (" + std::to_string(Options.MaxLength) + " instructions)");
    return;
  }
  instruction.OperandsBegin = static_cast<uint32_t>(OperandText.size());
  if (!broken) OperandText += TredcodeLexer::Join(rest);
  instruction.OperandsEnd = static_cast<uint32_t>(OperandText.size());
  Parsed.push_back(instruction);
  if (!modifierFault.empty()) Fail(line.LineNumber, modifierFault);
}

int32_t TredcodeAssembler::NextAddress() const { return static_cast<int32_t>(Parsed.size()) + DroppedInstructions; }

int64_t TredcodeAssembler::TextBytes(const TsourceLine& line) {
  int64_t bytes = line.Directive ? static_cast<int64_t>(line.Directive->Text.size()) : 0;
  for (const TredcodeToken& token : line.Tokens) bytes += static_cast<int64_t>(token.Text.size());
  return bytes;
}

void TredcodeAssembler::CountExpansionWork(int64_t tokens, int64_t bytes, int lineNumber, bool expanded) {
  ExpansionWork += tokens;
  ExpansionBytes += bytes;
  Expanded = Expanded || expanded;
  if (ExpansionWork <= kMaxExpansionWork && ExpansionBytes <= kMaxExpansionBytes) return;
  // The message names what grew: the expansions when there were any, else
  // the source's own text.
  if (Expanded) Stop(lineNumber, "FOR and EQU expansion too large");
  Stop(lineNumber, tokens > kMaxExpansionWork ? "line too long to assemble" : "source too large to assemble");
}

void TredcodeAssembler::KeepPending(const std::vector<std::string>& labels, int lineNumber) {
  for (const std::string& name : labels) PendingLabels.Add(name, lineNumber);
}

bool TredcodeAssembler::IsDefined(std::string_view name) const {
  return Labels.Find(name) != nullptr || Equs.find(name) != Equs.end();
}

void TredcodeAssembler::DefineLabel(std::string_view name, int32_t address, int lineNumber) {
  if (IsDefined(name)) Fail(lineNumber, "'" + std::string(name) + "' is defined twice");
  Labels.Insert(name, address);
}

// ---------------------------------------------------------------------------
// Second pass

Tinstruction TredcodeAssembler::Encode(const TparsedInstruction& instruction) {
  const int line = instruction.LineNumber;
  const TredcodeTokens tokens = SubstituteEqus(
      TredcodeLexer::Tokenize(std::string_view(OperandText)
                                  .substr(instruction.OperandsBegin, instruction.OperandsEnd - instruction.OperandsBegin)),
      line);
  // The operands: tokens [0, comma) and [comma + 1, end), or all of them.
  const std::span<const TredcodeToken> all(tokens);
  size_t comma = tokens.size();
  int parts = 1;
  int nesting = 0;
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].IsSymbol("(")) ++nesting;
    if (tokens[k].IsSymbol(")")) --nesting;
    if (nesting == 0 && tokens[k].IsSymbol(",")) {
      if (++parts == 2) comma = k;
    }
  }
  if (parts > 2) Fail(line, "more than two operands");
  if (parts == 1 && tokens.empty()) Fail(line, "missing operand");

  Toperand a;
  Toperand b;
  if (parts == 2) {
    a = ParseOperand(all.first(comma), line, instruction.Address);
    b = ParseOperand(all.subspan(comma + 1), line, instruction.Address);
  } else if (instruction.Opcode == TOpcode::DAT) {
    a = Toperand{TAddressingMode::Number, 0};  // DAT's one operand is its B operand
    b = ParseOperand(all, line, instruction.Address);
  } else {
    a = ParseOperand(all, line, instruction.Address);
  }

  Tinstruction cell;
  cell.SetOpcode(instruction.Opcode);
  cell.SetModifier(instruction.Modifier.value_or(DefaultModifier(instruction.Opcode, a.Mode, b.Mode)));
  cell.SetAddressingA(a.Mode);
  cell.SetAddressingB(b.Mode);
  cell.ValueA = static_cast<int16_t>(Fold(a.Value));
  cell.ValueB = static_cast<int16_t>(Fold(b.Value));
  return cell;
}

TredcodeAssembler::Toperand TredcodeAssembler::ParseOperand(std::span<const TredcodeToken> tokens, int lineNumber,
                                                            int32_t base) {
  if (tokens.empty()) Fail(lineNumber, "missing operand");
  Toperand operand;
  size_t first = 0;
  if (const std::optional<TAddressingMode> mode = ModeBySymbol(tokens[0])) {
    operand.Mode = *mode;
    first = 1;
  }
  const std::span<const TredcodeToken> expression = tokens.subspan(first);
  if (expression.empty()) Fail(lineNumber, "missing operand after '" + tokens[0].Text + "'");
  operand.Value = Evaluate(expression, lineNumber, base);
  return operand;
}

int32_t TredcodeAssembler::ResolveStart() {
  const std::optional<TdeferredExpression>& start = OrgStart ? OrgStart : EndStart;
  if (!start) return 0;
  if (OrgStart && EndStart) Warn(EndStart->LineNumber, "start given by both ORG and END, ORG counts");
  const int64_t offset =
      Evaluate(SubstituteEqus(TredcodeLexer::Tokenize(start->Text), start->LineNumber), start->LineNumber, 0);
  if (offset < 0 || offset >= static_cast<int64_t>(Parsed.size())) {
    Fail(start->LineNumber, "start " + std::to_string(offset) + " lies outside the warrior");
  }
  return static_cast<int32_t>(offset);
}

void TredcodeAssembler::CheckAssertions() {
  for (const TdeferredExpression& assertion : Assertions)
    Attempt([&] {
      TredcodeTokens tokens = TredcodeLexer::Tokenize(assertion.Text);
      if (tokens.empty()) Fail(assertion.LineNumber, "empty ;assert");
      tokens = SubstituteEqus(std::move(tokens), assertion.LineNumber);
      if (Evaluate(tokens, assertion.LineNumber, 0) == 0) Fail(assertion.LineNumber, "assertion failed");
    });
  if (Assertions.empty()) Warn(0, "no ;assert line");
}

// ---------------------------------------------------------------------------
// Shared helpers

TredcodeTokens TredcodeAssembler::SubstituteEqus(TredcodeTokens tokens, int lineNumber) {
  const auto namesEqu = [this](const TredcodeToken& token) {
    return token.IsIdentifier() && Equs.find(token.Text) != Equs.end();
  };
  if (std::none_of(tokens.begin(), tokens.end(), namesEqu)) return tokens;
  // Each frame walks one token list: the tokens given, or the value of an
  // EQU named in the frame below (held in `values`). A name met again
  // while its own value is being walked refers to itself.
  struct Tframe {
    const TredcodeTokens* Tokens;
    size_t Next;
    const std::string* Name;  // the EQU whose value this is; null for `tokens`
  };
  std::vector<Tframe> frames{{&tokens, 0, nullptr}};
  std::deque<TredcodeTokens> values;
  std::set<const std::string*> expanding;
  TredcodeTokens out;
  size_t expandedTokens = 0;
  while (!frames.empty()) {
    Tframe& frame = frames.back();
    if (frame.Next == frame.Tokens->size()) {
      if (frame.Name != nullptr) {
        expanding.erase(frame.Name);
        values.pop_back();
      }
      frames.pop_back();
      continue;
    }
    const TredcodeToken& token = (*frame.Tokens)[frame.Next++];
    const bool inValue = frame.Name != nullptr;
    const auto equ = token.IsIdentifier() ? Equs.find(token.Text) : Equs.end();
    // Only what EQU values bring in counts against the bounds.
    if ((inValue || equ != Equs.end()) && ++EquTokensVisited > kMaxEquTokensVisited)
      Stop(lineNumber, "EQU expansion too large");
    if (equ == Equs.end()) {
      out.push_back(token);
      if (inValue && ++expandedTokens > kMaxExpandedTokens) Stop(lineNumber, "EQU expansion too large");
      continue;
    }
    if (expanding.count(&equ->first) != 0) Fail(lineNumber, "EQU '" + token.Text + "' refers to itself");
    if (equ->second.find('\n') != std::string::npos)
      Fail(lineNumber, "EQU '" + token.Text + "' of several lines used in an operand");
    expanding.insert(&equ->first);
    values.push_back(TredcodeLexer::Tokenize(equ->second));
    frames.push_back(Tframe{&values.back(), 0, &equ->first});
  }
  return out;
}

int64_t TredcodeAssembler::Evaluate(std::span<const TredcodeToken> tokens, int lineNumber, int32_t base) {
  auto resolve = [this, base](const std::string& name, int64_t& value) {
    if (const int32_t* label = Labels.Find(name)) {
      value = static_cast<int64_t>(*label) - base;
      return true;
    }
    const std::pair<const char*, int64_t> constants[] = {
        {"CORESIZE", Options.CoreSize},
        {"MAXPROCESSES", Options.MaxProcesses},
        {"MAXCYCLES", Options.MaxCycles},
        {"MAXLENGTH", Options.MaxLength},
        {"MINDISTANCE", Options.MinDistance},
        {"PSPACESIZE", Options.PSpaceSize},
        {"WARRIORS", Options.Warriors},
        {"ROUNDS", Options.Rounds},
        {"VERSION", kVersion},
        {"CURLINE", base},
    };
    for (const auto& [constant, constantValue] : constants) {
      if (name == constant) {
        value = constantValue;
        return true;
      }
    }
    return false;
  };
  const TredcodeGrouping grouping = Options.CPrecedence ? TredcodeGrouping::C : TredcodeGrouping::Hills;
  const TredcodeGrouping other = Options.CPrecedence ? TredcodeGrouping::Hills : TredcodeGrouping::C;
  // The other grouping works on a copy of the variables, so that their
  // assignments are made once.
  TredcodeVariables otherVariables = Variables;
  int64_t otherValue = 0;
  std::string otherError;
  const bool otherOk = TredcodeExpression(tokens, resolve, other, &otherVariables).Evaluate(otherValue, otherError);
  int64_t value = 0;
  std::string error;
  if (!TredcodeExpression(tokens, resolve, grouping, &Variables).Evaluate(value, error)) Fail(lineNumber, error);
  if (otherOk && otherValue == value && otherVariables == Variables) return value;
  std::string text = ExpressionText(tokens);
  if (text.size() > kMaxQuotedText) text = text.substr(0, kMaxQuotedText) + "...";
  // What differs: the value, or else the first variable assigned differently.
  std::string what = "is ";
  int64_t used = value;
  std::string otherText = otherOk ? std::to_string(otherValue) : otherError;
  if (otherOk && otherValue == value) {
    size_t letter = 0;
    while (otherVariables[letter] == Variables[letter]) ++letter;
    what = std::string("sets ") + static_cast<char>('a' + letter) + " to ";
    used = Variables[letter];
    otherText = std::to_string(otherVariables[letter]);
  }
  const std::string hills = Options.CPrecedence ? otherText : std::to_string(used);
  const std::string c = Options.CPrecedence ? std::to_string(used) : otherText;
  Warn(lineNumber, "\"" + text + "\" " + what + hills + " as the hills group operators, " + c +
                       " in C's grouping (--c-precedence); " + std::to_string(used) + " is used");
  return value;
}

int32_t TredcodeAssembler::Fold(int64_t value) const {
  // In C++ the remainder takes the sign of the value, so negatives are lifted by one core: with
  // 8000, -1 gives 7999, -8000 gives 0 and 8001 gives 1.
  const int64_t remainder = value % Options.CoreSize;
  return static_cast<int32_t>(remainder < 0 ? remainder + Options.CoreSize : remainder);
}

EAssemblerError TredcodeAssembler::Error(int lineNumber, const std::string& reason, const std::string& near) const {
  const bool hasText = lineNumber > 0 && static_cast<size_t>(lineNumber) <= LineStarts.size() && !Source.empty();
  const std::string_view line = hasText ? LineText(static_cast<size_t>(lineNumber) - 1) : std::string_view();
  const int column = hasText ? ColumnIn(line, near.empty() ? FirstQuoted(reason) : near) : 0;
  std::string text = Trim(line);
  if (text.size() > kMaxQuotedText) text = text.substr(0, kMaxQuotedText) + "...";
  return EAssemblerError(FileName, lineNumber, Shortened(reason), text, column);
}

void TredcodeAssembler::Fail(int lineNumber, const std::string& reason, const std::string& near) {
  throw Error(lineNumber, reason, near);
}

void TredcodeAssembler::Stop(int lineNumber, const std::string& reason) {
  throw TassemblyStopped{Error(lineNumber, reason, std::string())};
}

void TredcodeAssembler::Record(const EAssemblerError& error) {
  for (const TassemblerFault& fault : error.Faults) {
    if (!FaultsGiven.Insert(static_cast<size_t>(std::max(fault.LineNumber, 0)), LineStarts.size(),
                            std::hash<std::string>{}(fault.Message)))
      continue;
    ++FaultCount;
    if (Faults.size() < kMaxErrors) Faults.push_back(fault);
  }
}

template <typename Tstep>
void TredcodeAssembler::Attempt(const Tstep& step) {
  try {
    step();
  } catch (const EAssemblerError& error) {
    Record(error);
  }
}

void TredcodeAssembler::Warn(int lineNumber, const std::string& text) {
  std::string message = FileName + ":";
  if (lineNumber > 0) message += std::to_string(lineNumber) + ":";
  message += " warning: " + EAssemblerError::Printable(Shortened(text));
  if (Result.Warnings.size() > kMaxWarnings || !WarningsGiven.insert(message).second) return;
  if (Result.Warnings.size() == kMaxWarnings) {
    Result.Warnings.push_back(FileName + ": warning: more warnings are not shown");
    return;
  }
  Result.Warnings.push_back(std::move(message));
}
