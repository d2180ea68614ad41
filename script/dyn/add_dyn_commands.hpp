// The AddDyn family, written once for every command set that has it (the
// client's and the server's): each works on the arguments and the value
// store of its interpreter. The sets differ only in their count messages,
// which each brings along, and register the family with
// RegisterAddDynFamily.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "script/dyn/dyn_value_system.hpp"

namespace zy {

// What an AddDyn command sees of the statement it runs.
struct ValueCommand {
  std::span<const std::u16string> args;
  DynValueSystem& values;

  int Count() const { return static_cast<int>(args.size()); }
  // Arguments beyond the count read as empty text.
  const std::u16string& Arg(int i) const;
  // At least `required` arguments, else logs `message` with the count.
  bool Require(int required, std::u16string_view message) const;
};

// The "incorrect parameter count" line of each command in one command set.
// The sets differ in the number commands' lines only.
struct AddDynMessages {
  std::u16string_view uLong;
  std::u16string_view integer;
  std::u16string_view floating;
  std::u16string_view text = u"ProcessPendingCommands-CMD_AddDynSTRING incorrect parameter count:";
  std::u16string_view list = u"AddDynList incorrect parameter count:";
  std::u16string_view matrix = u"ProcessPendingCommands- AddDynMATRIX incorrect parameter count:";
  std::u16string_view uInt = u"ProcessPendingCommands- AddDynUINT incorrect parameter count:";
};

// name [, milliseconds]: the current time when none is given.
void AddDynULong(const ValueCommand& c, const AddDynMessages& m);
void AddDynInt(const ValueCommand& c, const AddDynMessages& m);
void AddDynFloat(const ValueCommand& c, const AddDynMessages& m);
// name, text; or name, x, y, z for a vector.
void AddDynString(const ValueCommand& c, const AddDynMessages& m);
void AddDynList(const ValueCommand& c, const AddDynMessages& m);
// name [, matrix text]: the identity when none is given.
void AddDynMatrix(const ValueCommand& c, const AddDynMessages& m);
void AddDynUInt(const ValueCommand& c, const AddDynMessages& m);

using AddDynCommand = void (*)(const ValueCommand&, const AddDynMessages&);

// The family's names, the same in every command set.
struct AddDynEntry {
  std::u16string_view name;
  AddDynCommand command;
};
inline constexpr AddDynEntry kAddDynFamily[] = {
    {u"AddDynULONG", AddDynULong}, {u"AddDynINT", AddDynInt},
    {u"AddDynFLOAT", AddDynFloat}, {u"AddDynSTRING", AddDynString},
    {u"AddDynList", AddDynList},   {u"AddDynMATRIX", AddDynMatrix},
    {u"AddDynUINT", AddDynUInt},
};

// Registers the family into a command set: `add(name, handler)` is the
// set's registration, `values(call)` the value store its call runs on; the
// call gives its arguments with Args(). `messages` must outlive the set.
template <class Call, class Add, class ValuesOf>
void RegisterAddDynFamily(Add add, const AddDynMessages& messages, ValuesOf values) {
  for (const AddDynEntry& entry : kAddDynFamily) {
    const AddDynCommand command = entry.command;
    add(entry.name, std::function<void(const Call&)>([command, &messages, values](const Call& call) {
          command({call.Args(), values(call)}, messages);
        }));
  }
}

}  // namespace zy
