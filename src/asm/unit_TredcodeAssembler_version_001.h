// The Redcode assembler: one warrior's source text in, its cells out.
//
// Reads the ICWS'94 draft language as the hills use it, which includes
// ICWS'88 sources: labels, comments, the ;name ;author ;assert lines, EQU
// (also over several lines), ORG, END, FOR/ROF with counters and "&"
// concatenation, PIN (its value kept), the predefined constants, integer
// expressions with the variables a .. z (see TredcodeExpression), every
// opcode, the eight modes and the default modifiers. Text before a
// ";redcode" line and after END is not read.
//
// Work is done in two passes. The first walks the lines, expands FOR blocks
// and EQU names that stand where an instruction may begin, and gives every
// instruction its address and every label its value. The second substitutes
// EQU names in the operands, evaluates them relative to each instruction and
// encodes the cells. The first pass reads the source's lines one at a
// time and keeps what the second needs as text (operands, EQU values,
// label names), so that the memory taken stays within a small multiple of
// the source. Expressions group operators as the hills' assemblers do
// unless CPrecedence asks for C's grouping; an expression whose value depends
// on the grouping gets a warning giving both values. An object assembles one
// source once; it is owned by its caller and used on one thread.
#ifndef VELDERAN_ASM_UNIT_TREDCODEASSEMBLER_VERSION_001_H_
#define VELDERAN_ASM_UNIT_TREDCODEASSEMBLER_VERSION_001_H_

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "asm/unit_EAssemblerError_version_001.h"
#include "asm/unit_TredcodeExpression_version_001.h"
#include "asm/unit_TredcodeLexer_version_001.h"
#include "core/unit_Tinstruction_version_001.h"

// The values of the predefined constants; CoreSize also folds every number.
// CPrecedence groups chains of binary operators as C does instead of as the
// hills' assemblers do.
struct TredcodeAssemblerOptions {
  int32_t CoreSize = 8000;
  int32_t MaxProcesses = 8000;
  int32_t MaxCycles = 80000;
  int32_t MaxLength = 100;
  int32_t MinDistance = 100;
  int32_t PSpaceSize = 500;
  int32_t Warriors = 2;
  int32_t Rounds = 1;
  bool CPrecedence = false;
};

// What a source assembles to.
struct TassembledWarrior {
  std::string Name = "Unknown";       // from ;name
  std::string Author = "Anonymous";   // from ;author
  TinstructionArray Instructions;     // numbers folded into 0 .. CoreSize-1
  int32_t StartOffset = 0;            // index of the first instruction to run
  std::optional<int64_t> Pin;         // the PIN value, when the source gives one
  std::vector<bool> SpelledCmp;       // per instruction: its SEQ was written CMP
  std::vector<std::string> Warnings;  // "FILE:LINE: warning: TEXT", in source order
};

class TredcodeAssembler {
 public:
  // `fileName` only labels messages. REQUIRES: options.CoreSize >= 1.
  TredcodeAssembler(const TredcodeAssemblerOptions& options, const std::string& fileName);
  TredcodeAssembler(const TredcodeAssembler&) = delete;
  TredcodeAssembler& operator=(const TredcodeAssembler&) = delete;

  // Assembles `source` (lines end at CR, LF or CR LF). Throws EAssemblerError
  // naming the file, line and construct for anything it cannot assemble, a
  // false ;assert, or more than MaxLength instructions. An error does not
  // stop the assembly: the rest of the source is read, so that the error
  // holds every fault of the source (each once, in source order), unless a
  // bound on the work of FOR and EQU expansion stops it.
  TassembledWarrior Assemble(const std::string& source);

  // As Assemble, but the errors are not thrown: `errors` gets the message
  // of each (TassemblerFault::Message), in source order, at most kMaxErrors
  // and then a line saying how many more were found. The result is
  // meaningful only when `errors` stays empty.
  TassembledWarrior AssembleListingErrors(const std::string& source, std::vector<std::string>& errors);

  // Most errors kept of one source (all are counted).
  static constexpr size_t kMaxErrors = 100;

 private:
  // A comment line that means something: ;name, ;author or ;assert.
  struct Tdirective {
    std::string Keyword;  // "name", "author" or "assert", lower case
    std::string Text;     // the rest of the comment, trimmed
  };
  // One line of code (comment removed), or one directive with no tokens.
  struct TsourceLine {
    TredcodeTokens Tokens;
    int LineNumber = 0;
    std::optional<Tdirective> Directive;
  };
  // Lines the first pass walks, made one at a time when asked for: the
  // source's own lines, a FOR block's round, an EQU's value lines. Entry i
  // either is a line or holds nothing (a blank or comment line).
  class TlineList {
   public:
    virtual ~TlineList() = default;
    virtual size_t Size() const = 0;
    // False when entry `i` holds no line; else `line` gets it.
    virtual bool Line(size_t i, TsourceLine& line) const = 0;
  };
  class TsourceLines;
  class TstoredLines;
  class TsubLines;
  class TroundLines;
  struct TparsedInstruction {
    TOpcode Opcode = TOpcode::DAT;
    bool SpelledCmp = false;  // SEQ written as CMP
    bool Broken = false;      // its line failed; the cell only keeps the addresses
    std::optional<TModifier> Modifier;
    int LineNumber = 0;
    int32_t Address = 0;
    // The operands' tokens written back as text (TredcodeLexer::Join), in
    // OperandText; tokenized again when the instruction is encoded.
    uint32_t OperandsBegin = 0;
    uint32_t OperandsEnd = 0;
  };
  // An expression kept for later, as text (TredcodeLexer::Join of its
  // tokens): tokenizing it gives its tokens again.
  struct TdeferredExpression {
    std::string Text;
    int LineNumber = 0;
  };
  struct Toperand {
    TAddressingMode Mode = TAddressingMode::Dollar;
    int64_t Value = 0;
  };
  // Names and their values in one table of open addressing over one text:
  // a few bytes a name beyond its letters.
  class TnameTable {
   public:
    // The value of `name`, or null.
    const int32_t* Find(std::string_view name) const;
    // REQUIRES: Find(name) == null.
    void Insert(std::string_view name, int32_t value);

   private:
    struct Tentry {
      uint32_t Begin = 0;  // in Names
      uint32_t Length = 0;
      int32_t Value = 0;
    };
    size_t SlotOf(std::string_view name) const;
    std::string Names;
    std::vector<Tentry> Entries;
    std::vector<uint32_t> Slots;  // 1 + index in Entries; 0 for an empty slot
  };
  // Labels waiting for an instruction, in order: (name, line).
  class TpendingLabels {
   public:
    bool Empty() const { return Lines.empty(); }
    size_t Size() const { return Lines.size(); }
    std::string_view Name(size_t i) const;
    int Line(size_t i) const { return Lines[i].second; }
    void Add(std::string_view name, int lineNumber);
    void PopBack();
    void Clear();

   private:
    std::string Names;
    std::vector<std::pair<uint32_t, int>> Lines;  // (end of the name in Names, line)
  };
  // The hashes of the messages of the faults recorded, so that each fault
  // counts once. Most lines have one fault at most: the hash of a line's
  // first is kept by its line number, the others in a set of open
  // addressing; about 8 bytes a line and a fault.
  class TmessageHashes {
   public:
    // False when the same `hash` was inserted before. `line` is the fault's
    // line (0 for none), `lines` the source's line count.
    bool Insert(size_t line, size_t lines, uint64_t hash);

   private:
    std::vector<uint64_t> FirstOfLine;  // by line number; 0 for none yet
    std::vector<uint64_t> Slots;        // 0 marks an empty slot
    size_t Count = 0;
  };

  // First pass.
  // The lines from the ";redcode" line on (all when there is none); fails
  // on a line of too many tokens before any is assembled.
  void ReadLines(const std::string& source);
  // Source line `index` (0-based) as the first pass reads it.
  bool ReadLine(size_t index, TsourceLine& line) const;
  std::string_view LineText(size_t index) const;
  static std::optional<Tdirective> ReadDirective(std::string_view comment);
  void ApplyDirective(const Tdirective& directive, int lineNumber);
  void ProcessLines(const TlineList& lines, int depth);
  // The (FOR, ROF) pairs of `lines` from entry `first` on, as a FOR's own
  // walk to its ROF would find them, sorted; one walk for all.
  static std::vector<std::pair<size_t, size_t>> MatchForBlocks(const TlineList& lines, size_t first);
  void ProcessLine(const TsourceLine& line, int depth);
  void ExpandEquAtLineStart(const TsourceLine& line, size_t at, int depth);
  void ExpandFor(const TsourceLine& line, size_t keywordAt, const TlineList& body, int depth);
  // `tokens` with every EQU name whose value names `counter` replaced by that
  // value, so that the loop's rounds number it too.
  TredcodeTokens ExpandEqusNamingCounter(const TredcodeTokens& tokens, const std::string& counter, int lineNumber);
  void DefineEqu(const std::vector<std::string>& names, std::span<const TredcodeToken> value,
                 const TsourceLine& line);
  void AddInstruction(TOpcode opcode, bool spelledCmp, const std::vector<std::string>& labels,
                      std::span<const TredcodeToken> rest, const TsourceLine& line, bool broken = false);
  // The address the next instruction gets.
  int32_t NextAddress() const;
  // Adds `tokens` to the lines and tokens the first pass has copied or read
  // and `bytes` to the text they hold, `expanded` when a FOR or EQU
  // expansion made them; fails past either bound.
  void CountExpansionWork(int64_t tokens, int64_t bytes, int lineNumber, bool expanded);
  // The bytes of text of `line`: its tokens and its directive.
  static int64_t TextBytes(const TsourceLine& line);
  void KeepPending(const std::vector<std::string>& labels, int lineNumber);
  void DefineLabel(std::string_view name, int32_t address, int lineNumber);
  bool IsDefined(std::string_view name) const;

  // Second pass.
  Tinstruction Encode(const TparsedInstruction& instruction);
  Toperand ParseOperand(std::span<const TredcodeToken> tokens, int lineNumber, int32_t base);
  int32_t ResolveStart();
  void CheckAssertions();

  // Shared helpers.
  // `tokens` with every EQU name replaced by its (single-line) value, deeply.
  TredcodeTokens SubstituteEqus(TredcodeTokens tokens, int lineNumber);
  // The value of an expression used at address `base`: a label gives its
  // address minus base, CURLINE gives base. Fails on any fault; warns when
  // the other grouping of operators gives another value.
  int64_t Evaluate(std::span<const TredcodeToken> tokens, int lineNumber, int32_t base);
  // `value` mod CoreSize, in 0 .. CoreSize-1.
  int32_t Fold(int64_t value) const;
  // The error at `lineNumber`: its column is that of `near` in the line
  // (by default the first quoted part of `reason`), else of the line's
  // first character that is not blank.
  EAssemblerError Error(int lineNumber, const std::string& reason, const std::string& near) const;
  // Throws Error(...): the caller's step fails, the assembly goes on.
  [[noreturn]] void Fail(int lineNumber, const std::string& reason, const std::string& near = std::string());
  // Throws Error(...) so that the assembly stops (a bound on its work).
  [[noreturn]] void Stop(int lineNumber, const std::string& reason);
  // Keeps the faults of `error` that were not given before.
  void Record(const EAssemblerError& error);
  // Runs `step`, recording the error it throws, if any.
  template <typename Tstep>
  void Attempt(const Tstep& step);
  // Adds a warning; the same text for the same line is given once, and
  // past a hundred warnings one line says that more are not shown.
  void Warn(int lineNumber, const std::string& text);

  TredcodeAssemblerOptions Options;
  std::string FileName;
  // The source while it is assembled, for messages and for the lines read
  // one at a time: each line's first byte (a byte-order mark skipped).
  std::string_view Source;
  std::vector<uint32_t> LineStarts;
  size_t FirstLine = 0;  // the ";redcode" line, or 0

  // EQU name -> its value lines, written back as text and joined by '\n'.
  std::map<std::string, std::string, std::less<>> Equs;
  TnameTable Labels;                     // name -> address
  TpendingLabels PendingLabels;          // waiting for an instruction
  std::vector<std::string> LastEquNames;  // names a following "EQU ..." line extends
  std::vector<std::string> ExpandingEqus;  // EQUs being expanded where an instruction begins, outermost first
  int64_t EquTokensVisited = 0;            // work of every operand's EQU substitution so far
  TredcodeVariables Variables{};           // a .. z
  std::set<std::string> WarningsGiven;
  std::vector<TparsedInstruction> Parsed;
  std::string OperandText;                      // of every instruction in Parsed, one after another
  std::vector<TdeferredExpression> Assertions;  // checked once labels are known
  std::optional<TdeferredExpression> OrgStart;
  std::optional<TdeferredExpression> EndStart;
  std::optional<TdeferredExpression> PinValue;
  bool Ended = false;  // END was read; the rest of the source is ignored
  int64_t LinesProcessed = 0;
  int64_t ExpansionWork = 0;  // lines and tokens copied or read by the first pass
  int64_t ExpansionBytes = 0;  // the bytes of text of those lines
  bool Expanded = false;      // some of ExpansionWork came from FOR or EQU
  int32_t DroppedInstructions = 0;  // past MaxLength: given addresses, not kept
  std::vector<TassemblerFault> Faults;   // in the order found; the first kMaxErrors
  // Each fault counts once; a source of a million faulty lines keeps about
  // ten bytes for each, not its text.
  TmessageHashes FaultsGiven;
  size_t FaultCount = 0;
  TassembledWarrior Result;
};

#endif  // VELDERAN_ASM_UNIT_TREDCODEASSEMBLER_VERSION_001_H_
