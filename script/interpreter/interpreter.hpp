// ZyInterpreter: reads statements of command text into a name and argument
// slots, and carries out the statements that are not commands (control
// keywords, arithmetic). One interpreter per command set: the client's
// command processor, the server's, the AI's and the network client's.
// Statement reading is main-thread only: there is one set of slots.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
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
#include "script/interpreter/run_budget.hpp"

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
  int ArgCount() const { return Frame().count; }
  std::span<const std::u16string> Args() const {
    return {Frame().slots.data(), static_cast<size_t>(Frame().count)};
  }
  const std::u16string& Arg(int index) const { return Frame().slots[index]; }

  // While a handler runs, statements it runs in turn (a macro, a script)
  // read into a fresh set of slots, so the handler's own arguments stay
  // intact. Sets are allocated once per nesting depth and reused.
  class NestedStatements {
   public:
    explicit NestedStatements(ZyInterpreter& interpreter) : m_interpreter(interpreter) {
      m_interpreter.EnterNested();
    }
    ~NestedStatements() { --m_interpreter.m_depth; }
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
  // is charged, and each loop pass charges the body it read again.
  class TextRun {
   public:
    TextRun(ZyInterpreter& interpreter, std::u16string_view text)
        : m_interpreter(interpreter), m_saved(interpreter.m_loop) {
      m_interpreter.m_loop = {};
      if (m_interpreter.m_runDepth++ == 0) m_interpreter.m_budget.Reset();
      m_interpreter.m_budget.TakeWork(text.size());
    }
    ~TextRun() {
      m_interpreter.m_loop = m_saved;
      if (--m_interpreter.m_runDepth == 0) m_interpreter.m_unwinding = false;
    }
    TextRun(const TextRun&) = delete;
    TextRun& operator=(const TextRun&) = delete;

   private:
    ZyInterpreter& m_interpreter;
    LoopState m_saved;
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

  NameIdMap& CommandMap() { return m_commandMap; }
  const NameIdMap& CommandMap() const { return m_commandMap; }
  const NameIdMap& ControlMap() const { return m_controlMap; }
  const NameIdMap& OperatorMap() const { return m_operatorMap; }

  DynValueSystem& DynValues() { return m_dynValueSystem; }
  MacroTable& Macros() { return m_macros; }
  ZyRandom& Random() { return m_random; }
  Clock& InterpreterClock() { return m_clock; }

 protected:
  // Replaces an "&name" argument by the text of its dynamic value.
  void EvaluateDynamicArgument(std::u16string& slot);
  // Replaces a "*name" argument by the text of its macro.
  void EvaluateMacroArgument(std::u16string& slot);
  // The statement at `cursor` begins with "&".
  void RunArithmeticStatement(std::u16string_view text, size_t& cursor);
  // `keyword` was read as a statement name ended by `terminator`.
  void RunControlKeyword(int keyword, char16_t terminator, std::u16string_view text,
                         size_t& cursor);
  // A "{" or "}" passed over between statements; true when it sent the
  // cursor back to the running loop's `while`.
  bool PassBrace(std::u16string_view text, size_t& cursor);

 private:
  bool ReadArgumentList(std::u16string_view text, size_t& cursor);
  // Once the run budget is spent, the text ends here and the chain unwinds.
  bool StopWhenBudgetSpent(std::u16string_view text, size_t& cursor);
  bool ReadName(std::u16string_view text, size_t& cursor, char16_t& terminator);
  void CompleteArgument(bool literal);
  void SkipRestOfArgumentList(std::u16string_view text, size_t& cursor, int depth, bool in_quote);

  // Control flow (control_flow.cpp, conditions.cpp).
  using ConditionTokens = std::vector<std::u16string>;
  // The tokens between the parentheses; the first `evaluate` are evaluated.
  // A condition of more tokens than an argument list may hold is refused
  // (logged) before any is evaluated: nullopt, which counts as false.
  std::optional<ConditionTokens> ReadConditionTokens(std::u16string_view text, size_t& cursor,
                                                     size_t evaluate = SIZE_MAX);
  void EvaluateToken(std::u16string& token);
  bool EvaluateCondition(const ConditionTokens& tokens) const;
  // Counts a loop pass against the run budget; false (unwinding) when spent.
  bool TakeLoopPass(std::u16string_view text, size_t& cursor);
  void RunIf(std::u16string_view text, size_t& cursor);
  void RunWhile(std::u16string_view text, size_t& cursor);
  void LeaveLoop(std::u16string_view text, size_t& cursor, const ConditionTokens& tokens);
  void RunSwitch(std::u16string_view text, size_t& cursor);
  void RunBreak(std::u16string_view text, size_t& cursor);
  // Arithmetic (arithmetic.cpp): the tokens after "&" up to ";"; false when
  // the statement has no ";" or too many tokens.
  bool ReadArithmeticTokens(std::u16string_view text, size_t& cursor,
                            std::vector<std::u16string>& tokens);

  struct StatementFrame {
    std::array<std::u16string, kArgSlots> slots;
    int count = 0;
    std::u16string name;
  };
  StatementFrame& Frame() { return m_frames[m_depth]; }
  const StatementFrame& Frame() const { return m_frames[m_depth]; }
  void EnterNested() {
    if (++m_depth == m_frames.size()) m_frames.emplace_back();
  }

  std::deque<StatementFrame> m_frames{1};  // deque: frames never move
  size_t m_depth = 0;
  bool m_useApostrophe = false;
  LoopState m_loop;
  RunBudget m_budget;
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
