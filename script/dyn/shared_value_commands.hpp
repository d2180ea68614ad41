// Value commands that both the client's and the server's command sets have
// (DYNSetText, RandomizeDynValueByID, ParseToDyn and the server's
// ParseToDynD), written once: each set registers them into its own table
// with its own count messages, on its own value store.
#pragma once

#include <functional>
#include <string_view>

#include "script/dyn/add_dyn_commands.hpp"

namespace zy {

struct SharedValueMessages {
  std::u16string_view setText;   // DYNSetText's count message
  std::u16string_view parse;     // ParseToDyn's
  std::u16string_view parseD;    // ParseToDynD's (empty: not in the set)
};

// name, texts...: the value becomes the texts joined.
void SharedDynSetText(const ValueCommand& c, std::u16string_view count_message);
// name, max: random mod max. name, a, b: a + random mod (b - a).
void SharedRandomizeDynValue(const ValueCommand& c);
// text, position name, delimiter, targets...
void SharedParseToDyn(const ValueCommand& c, std::u16string_view count_message);

template <class Call, class Add, class ValuesOf>
void RegisterSharedValueCommands(Add add, const SharedValueMessages& messages, ValuesOf values) {
  using Handler = std::function<void(const Call&)>;
  add(u"DYNSetText", Handler([&messages, values](const Call& call) {
        SharedDynSetText({call.Args(), values(call)}, messages.setText);
      }));
  add(u"RandomizeDynValueByID", Handler([values](const Call& call) {
        SharedRandomizeDynValue({call.Args(), values(call)});
      }));
  add(u"ParseToDyn", Handler([&messages, values](const Call& call) {
        SharedParseToDyn({call.Args(), values(call)}, messages.parse);
      }));
  if (!messages.parseD.empty()) {
    add(u"ParseToDynD", Handler([&messages, values](const Call& call) {
          SharedParseToDyn({call.Args(), values(call)}, messages.parseD);
        }));
  }
}

}  // namespace zy
