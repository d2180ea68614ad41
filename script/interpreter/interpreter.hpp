// ZyInterpreter: reads statements of command text into a name and argument
// slots, and carries out the statements that are not commands (control
// keywords, arithmetic). One interpreter per command set: the client's
// command processor, the server's, the AI's and the network client's.
// Statement reading is main-thread only: there is one set of slots.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/name_id_map.hpp"
#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "script/dyn/dyn_value_system.hpp"
#include "script/interpreter/macro_table.hpp"
#include "script/interpreter/read_statement.hpp"
#include "script/interpreter/run_budget.hpp"
#include "script/interpreter/text_cache.hpp"

namespace zy {

class ZyInterpreter {
 public:
  static constexpr int kArgSlots = 75;
  static constexpr int kArgLimit = 74;  // the 74th argument is refused

  static constexpr int kPassValues = 15;  // "ZY_PASS1" .. "ZY_PASS15"

  explicit ZyInterpreter(Clock& clock = ProcessClock());
  virtual ~ZyInterpreter();
  ZyInterpreter(const ZyInterpreter&) = delete;
  ZyInterpreter& operator=(const ZyInterpreter&) = delete;

  // Reads the next statement from `cursor`. True when a command name and a
  // complete argument list were read; false when the text is used up, the
  // statement was a control or arithmetic statement (already carried out),
  // the argument list was incomplete or too long, or the run's budget is
  // spent (then the chain unwinds). The cursor always moves past what was
  // consumed.
  bool FillFunctionData(std::u16string_view text, size_t& cursor);

  const std::u16string& CurrentName() const { return Frame().name; }
  // The command map's id of the statement just read (0: not a command name).
  int CurrentCommandId() const { return Frame().commandId; }
  int ArgCount() const { return Frame().count; }
  std::span<const std::u16string> Args() const {
    return {Frame().slots.data(), static_cast<size_t>(Frame().count)};
  }
  const std::u16string& Arg(int index) const { return Frame().slots[index]; }
  // The numbers of the arguments, where known without reading their text.
  std::span<const KnownNumber> ArgNumbers() const {
    return {Frame().numbers.data(), static_cast<size_t>(Frame().count)};
  }

  // While a handler runs, statements it runs in turn (a macro, a script)
  // read into a fresh set of slots, so the handler's own arguments stay
  // intact. Sets are allocated once per nesting depth and reused.
  class NestedStatements {
   public:
    explicit NestedStatements(ZyInterpreter& interpreter) : m_interpreter(interpreter) {
      m_interpreter.EnterNested();
    }
    ~NestedStatements() { m_interpreter.LeaveNested(); }
    NestedStatements(const NestedStatements&) = delete;
    NestedStatements& operator=(const NestedStatements&) = delete;

   private:
    ZyInterpreter& m_interpreter;
  };

  // Loop state of one text run: the restart position of the running
  // `while`, its pass counter and the braces opened inside its body. Each
  // text run has its own, so a nested run (a macro, a script) can neither
  // reset an outer loop's counter nor leave a restart position behind for a
  // later text.
  struct LoopState {
    static constexpr size_t kNoLoop = std::u16string_view::npos;
    size_t restart = kNoLoop;
    std::u16string_view text;  // the text the restart position lies in
    int counter = 0;
    int blockDepth = 0;
    // Jumps back made in this run. `break` and `return` reset the loop
    // counter, so a loop that breaks out of an inner block on every pass
    // would otherwise never reach the loop limit.
    int restarts = 0;
    bool Running() const { return restart != kNoLoop; }
  };
  static constexpr int kLoopLimit = 500;
  static constexpr int kRunRestartLimit = 100 * kLoopLimit;
  // Nested text runs allowed at once; a macro or script that keeps running
  // itself is stopped here instead of exhausting the stack.
  static constexpr int kMaxRunDepth = 64;

  // One run of a text's statements: gives it a fresh loop state and puts the
  // outer run's state back afterwards. An outermost run starts a fresh run
  // budget; nested runs share it. Reading the text is work too: its length
  // is charged, and each loop pass charges the body it read again (whether
  // or not its statements come from the text cache).
  class TextRun {
   public:
    TextRun(ZyInterpreter& interpreter, std::u16string_view text)
        : m_interpreter(interpreter),
          m_saved(interpreter.m_loop),
          m_savedCompiled(std::move(interpreter.m_compiled)),
          m_savedText(interpreter.m_compiledText) {
      m_interpreter.m_loop = {};
      m_interpreter.m_compiled = m_interpreter.CompiledFor(text);
      m_interpreter.m_compiledText = text;
      if (m_interpreter.m_runDepth++ == 0) m_interpreter.m_budget.Reset();
      m_interpreter.m_budget.TakeWork(text.size());
    }
    ~TextRun() {
      m_interpreter.m_loop = m_saved;
      m_interpreter.m_compiled = std::move(m_savedCompiled);
      m_interpreter.m_compiledText = m_savedText;
      if (--m_interpreter.m_runDepth == 0) m_interpreter.m_unwinding = false;
    }
    TextRun(const TextRun&) = delete;
    TextRun& operator=(const TextRun&) = delete;

   private:
    ZyInterpreter& m_interpreter;
    LoopState m_saved;
    std::shared_ptr<CompiledText> m_savedCompiled;
    std::u16string_view m_savedText;
  };
  int RunDepth() const { return m_runDepth; }
  // Set when the run depth limit was hit: every run of that chain stops
  // reading statements. The chain ends with the outermost run, or with the
  // queued text of the outermost queue processing that started it (the next
  // queued text runs normally).
  bool Unwinding() const { return m_unwinding; }
  // The budget of the outermost run under way (the work limit set here
  // applies from the next outermost run on).
  RunBudget& Budget() { return m_budget; }
  void StartUnwinding() { m_unwinding = true; }
  void StopUnwinding() { m_unwinding = false; }
  const LoopState& Loop() const { return m_loop; }

  bool UseApostrophe() const { return m_useApostrophe; }
  void SetUseApostrophe(bool on) { m_useApostrophe = on; }

  // Statements already read, by text. Texts run through a TextRun use it;
  // a byte limit of 0 turns it off (every statement is read afresh).
  TextCache& Texts() { return m_textCache; }

  NameIdMap& CommandMap() { return m_commandMap; }
  const NameIdMap& CommandMap() const { return m_commandMap; }
  const NameIdMap& ControlMap() const { return m_controlMap; }
  const NameIdMap& OperatorMap() const { return m_operatorMap; }

  DynValueSystem& DynValues() { return m_dynValueSystem; }
  MacroTable& Macros() { return m_macros; }
  ZyRandom& Random() { return m_random; }
  Clock& InterpreterClock() { return m_clock; }

 protected:
  // The value of an "&name" token (its dynamic value's text) or a "*name"
  // token (its macro's text) into `out`; empty, after a log line, when
  // there is none. With `number`, also the numbers that text converts to
  // when they come from the value itself (else none are known).
  void EvaluateInto(const ReadToken& token, std::u16string& out, KnownNumber* number = nullptr);
  // A "{" or "}" passed over between statements; true when it sent the
  // cursor back to the running loop's `while`.
  bool PassBrace(std::u16string_view text, size_t& cursor);

 private:
  // The cached form of `text` for a run (null: not cached).
  std::shared_ptr<CompiledText> CompiledFor(std::u16string_view text);
  // Reads every statement that follows another in `compiled`'s text.
  void ReadAhead(CompiledText& compiled);
  // The statement at `cursor` as read before, or read now (and kept when the
  // text is cached; else in `fresh`). `kept`: it is in the cache.
  ReadStatement& StatementAt(std::u16string_view text, size_t cursor, ReadStatement& fresh,
                             bool& kept);
  // Copies a command's arguments into the slots, evaluating as they go.
  // A kept statement's constant arguments also give their numbers.
  bool FillArguments(const ReadStatement& statement, bool kept, std::u16string_view text,
                     size_t& cursor);
  // Once the run budget is spent, the text ends here and the chain unwinds.
  bool StopWhenBudgetSpent(std::u16string_view text, size_t& cursor);

  // Arithmetic (arithmetic.cpp): "&target op operand ... ;".
  // `kept`: the statement is in the cache.
  void RunArithmeticStatement(const ReadStatement& statement, bool kept);

  // Control flow (control_flow.cpp, conditions.cpp). `cursor` is past the
  // keyword's name.
  void RunControlKeyword(ReadStatement& statement, std::u16string_view text, size_t& cursor);
  // Tokens as they run: views of the read text, or of the values that
  // evaluated tokens took.
  using ConditionTokens = std::vector<std::u16string_view>;
  // The condition's tokens; the first `evaluate` are evaluated. A condition
  // of more tokens than an argument list may hold is refused (logged) before
  // any is evaluated: null, which counts as false. The tokens stay valid
  // until the next condition is evaluated.
  const ConditionTokens* EvaluateConditionTokens(const ConditionRead& condition,
                                                 size_t evaluate = SIZE_MAX);
  // `read` gives the ids and numbers of the tokens that were not evaluated.
  bool EvaluateCondition(const ConditionTokens& tokens, const ConditionRead& read) const;
  // Counts a loop pass against the run budget; false (unwinding) when spent.
  bool TakeLoopPass(std::u16string_view text, size_t& cursor);
  void RunIf(ReadStatement& statement, std::u16string_view text, size_t& cursor);
  void RunWhile(ReadStatement& statement, std::u16string_view text, size_t& cursor);
  void LeaveLoop(ReadStatement& statement, std::u16string_view text, size_t& cursor,
                 const ConditionTokens& tokens);
  void RunSwitch(const ReadStatement& statement, std::u16string_view text, size_t& cursor);
  void RunBreak(ReadStatement& statement, std::u16string_view text, size_t& cursor);
  void PassReservedWord(ReadStatement& statement, std::u16string_view text, size_t& cursor);

  struct StatementFrame {
    std::array<std::u16string, kArgSlots> slots;
    std::array<KnownNumber, kArgSlots> numbers;
    ReadStatement fresh;  // a statement read here and not kept in the cache
    int count = 0;
    int commandId = 0;
    std::u16string name;
  };
  StatementFrame& Frame() { return *m_frame; }
  const StatementFrame& Frame() const { return *m_frame; }
  void EnterNested() {
    if (++m_depth == m_frames.size()) m_frames.push_back(std::make_unique<StatementFrame>());
    m_frame = m_frames[m_depth].get();
  }
  void LeaveNested() { m_frame = m_frames[--m_depth].get(); }

  // One frame per nesting depth, made when first needed; frames never move.
  std::vector<std::unique_ptr<StatementFrame>> m_frames;
  size_t m_depth = 0;
  StatementFrame* m_frame = nullptr;  // m_frames[m_depth]
  bool m_useApostrophe = false;
  LoopState m_loop;
  RunBudget m_budget;
  TextCache m_textCache;
  // The compiled form of the text the current run reads, and the run's own
  // view of that text: statements come from the cache only for that view.
  std::shared_ptr<CompiledText> m_compiled;
  std::u16string_view m_compiledText;
  // Tokens of the statement running now (no statement runs inside another's
  // evaluation), kept to save their allocations.
  struct RunTokens {
    std::vector<std::u16string_view> views;
    std::vector<std::u16string> values;  // of the evaluated ones
    std::vector<KnownNumber> numbers;    // of the evaluated ones
  };
  // Views of `read`; the tokens that evaluate, among the first `evaluate`,
  // are evaluated into values. `kept`: `read` is in the cache, and its
  // constant tokens give their numbers too.
  const std::vector<std::u16string_view>& Evaluate(const std::vector<ReadToken>& read,
                                                   size_t evaluate, RunTokens& out,
                                                   bool kept = false);
  RunTokens m_conditionTokens;
  RunTokens m_arithmeticTokens;
  int m_runDepth = 0;
  bool m_unwinding = false;

  Clock& m_clock;
  ZyRandom m_random;
  DynValueSystem m_dynValueSystem;
  MacroTable m_macros;

  NameIdMap m_controlMap;
  NameIdMap m_operatorMap;
  NameIdMap m_commandMap;
};

}  // namespace zy
