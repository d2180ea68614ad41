// Reading and setting dynamic values through sub-functions: parses the call
// and hands it to the reader or setter of the value's type.
#include "platform/log.hpp"
#include "script/dyn/dyn_sub_call.hpp"
#include "script/dyn/dyn_value_system.hpp"
#include "script/interpreter/script_limits.hpp"

namespace zy {

// One level of sub-function calls, nested through "&" arguments. Past the
// limit the whole read is refused with one line.
class DynValueSystem::SubCallLevel {
 public:
  SubCallLevel(DynValueSystem& system, std::u16string_view sub) : m_system(system) {
    // Depth counts levels already open; with a limit of N, the level opened at depth N (the
    // N+1-th) is refused. Only the first refusal logs, because the flag stays set.
    if (m_system.m_subDepth >= kMaxSubFunctionNesting && !m_system.m_nestingRefused) {
      LogLinePair(u"Sub dyn param nested too deep", sub);
      m_system.m_nestingRefused = true;
    }
    // Incremented even when refused, so the destructor's decrement always balances.
    ++m_system.m_subDepth;
  }
  ~SubCallLevel() {
    // The flag clears only when the outermost level closes, so every level still open on the way
    // out also sees the refusal and fails without another line.
    if (--m_system.m_subDepth == 0) m_system.m_nestingRefused = false;
  }
  // Copies are deleted so that one level is never decremented twice.
  SubCallLevel(const SubCallLevel&) = delete;
  SubCallLevel& operator=(const SubCallLevel&) = delete;
  // Reads the shared flag, so a level opened inside a refused chain reports refused too.
  bool Refused() const { return m_system.m_nestingRefused; }

 private:
  DynValueSystem& m_system;
};

DynRead DynValueSystem::ReadThrough(DynValue& value, std::u16string_view sub,
                                    std::u16string& text) {
  // The level opens before parsing because parsing reads "&" arguments, which may nest further
  // calls.
  const SubCallLevel level(*this, sub);
  if (level.Refused()) return DynRead::kFailed;
  const std::optional<SubCall> call = ParseSubCall(*this, sub);
  if (!call) return DynRead::kFailed;
  const SubContext context{*this, value, *call};
  switch (value.type) {
    case DYN_INT: return ReadIntSub(context, text);
    case DYN_UINT: return ReadUIntSub(context, text);
    case DYN_FLOAT: return ReadFloatSub(context, text);
    case DYN_ULONG: return ReadULongSub(context, text);
    case DYN_STRING: return ReadStringSub(context, text);
    case DYN_VECTOR: return ReadVectorSub(context, text);
    case DYN_MATRIX: return ReadMatrixSub(context, text);
    case DYN_BINARY: return ReadBinarySub(context, text);
    case DYN_TEXTLIST: return ReadListSub(context, text);
  }
  // A type outside these cases fails without a log line.
  return DynRead::kFailed;
}

bool DynValueSystem::SetThrough(DynValue& value, std::u16string_view sub,
                                std::u16string_view text) {
  const SubCallLevel level(*this, sub);
  if (level.Refused()) return false;
  const std::optional<SubCall> call = ParseSubCall(*this, sub);
  if (!call) return false;
  const SubContext context{*this, value, *call};
  switch (value.type) {
    case DYN_VECTOR: return SetVectorSub(context, text);
    case DYN_MATRIX: return SetMatrixSub(context, text);
    case DYN_TEXTLIST: return SetListSub(context, text);
    // Only vector, matrix and text list values have setters.
    default: LogLinePair(u"SubFunctionProcessSet Unknown sub-function ", sub); return false;
  }
}

}  // namespace zy
