// The AddDyn family shared by the command sets.
#include "script/dyn/add_dyn_commands.hpp"

#include <optional>

#include "base/conversions.hpp"
#include "base/float_text.hpp"
#include "platform/log.hpp"
#include "script/interpreter/script_limits.hpp"

namespace zy {

// An index out of range returns a static empty string, so the reference outlives the call.
const std::u16string& ValueCommand::Arg(int i) const {
  static const std::u16string empty;
  return (i >= 0 && i < Count()) ? args[static_cast<size_t>(i)] : empty;
}

// On failure the logged line is the set's own message followed by the actual count.
bool ValueCommand::Require(int required, std::u16string_view message) const {
  if (Count() >= required) return true;
  LogLineNumber(message, Count());
  return false;
}

void AddDynULong(const ValueCommand& c, const AddDynMessages& m) {
  if (!c.Require(1, m.uLong)) return;
  // With no second argument, the value stored is the value clock's current milliseconds.
  c.values.AddULong(c.Arg(0), c.Count() >= 2 ? ToUnsigned(c.Arg(1)) : c.values.ValueClock().NowMs());
}

void AddDynInt(const ValueCommand& c, const AddDynMessages& m) {
  if (c.Require(2, m.integer)) c.values.AddInt(c.Arg(0), ToInt(c.Arg(1)));
}

void AddDynFloat(const ValueCommand& c, const AddDynMessages& m) {
  if (c.Require(2, m.floating)) c.values.AddFloat(c.Arg(0), static_cast<float>(ToFloat(c.Arg(1))));
}

void AddDynString(const ValueCommand& c, const AddDynMessages& m) {
  if (!c.Require(2, m.text)) return;
  // Exactly four arguments store a vector built from arguments 1 to 3. Two, three or five or more
  // store argument 1 as text.
  if (c.Count() == 4) {
    const DynVector v{static_cast<float>(ToFloat(c.Arg(1))), static_cast<float>(ToFloat(c.Arg(2))),
                      static_cast<float>(ToFloat(c.Arg(3)))};
    c.values.AddVector(c.Arg(0), v);
    return;
  }
  // The text is stored only when TextFits accepts its length.
  if (!TextFits(u"AddDynSTRING", c.Arg(1).size())) return;
  c.values.AddString(c.Arg(0), c.Arg(1));
}

void AddDynList(const ValueCommand& c, const AddDynMessages& m) {
  if (c.Require(1, m.list)) c.values.AddList(c.Arg(0));
}

void AddDynMatrix(const ValueCommand& c, const AddDynMessages& m) {
  if (!c.Require(1, m.matrix)) return;
  // The matrix text is passed only when a second argument exists; otherwise NewMatrixValue
  // receives nullopt.
  const auto text =
      c.Count() >= 2 ? std::optional<std::u16string_view>(c.Arg(1)) : std::nullopt;
  c.values.AddMatrix(c.Arg(0), NewMatrixValue(c.Arg(0), text));
}

void AddDynUInt(const ValueCommand& c, const AddDynMessages& m) {
  // Both the name and the value are required; with fewer than two arguments the set's uInt message
  // is logged.
  if (c.Require(2, m.uInt)) c.values.AddUInt(c.Arg(0), ToUnsigned(c.Arg(1)));
}

}  // namespace zy
