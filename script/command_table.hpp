// CommandTable: the handlers of one command set, by identifier, each with
// the flags that say how the interpreter calls it. Every interpreter keeps
// one (the client's command processor, the server's script context, the
// AI's); subsystems register their commands into it by name, through the
// set's name map, and the interpreter dispatches by identifier.
// Registration happens while the interpreter is built, on its own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/name_id_map.hpp"
#include "platform/log.hpp"

namespace zy {

enum CommandFlag : uint32_t {
  kCommandPlain = 0,
  kTakesPayload = 1u << 0,  // receives the binary payload posted with the text
  kTrustedOnly = 1u << 1,   // refused in an untrusted run (a client's script)
};

template <class Call>
class CommandTable {
 public:
  using Handler = std::function<void(const Call&)>;

  struct Command {
    Handler handler;
    uint32_t flags = kCommandPlain;
    bool Has(CommandFlag flag) const { return (flags & flag) != 0; }
  };

  // The identifiers first_id..last_id of the set named by `names`.
  CommandTable(const NameIdMap& names, int first_id, int last_id)
      : m_names(names), m_firstId(first_id), m_commands(size_t(last_id - first_id + 1)) {}

  // A name the set does not know is a programming error: logged, ignored.
  bool Register(std::u16string_view name, Handler handler, uint32_t flags = kCommandPlain) {
    const int id = m_names.LookupId(name);
    if (!InRange(id)) {
      LogLinePair(u"RegisterHandler unknown command", name);
      return false;
    }
    return Register(id, std::move(handler), flags);
  }

  bool Register(int id, Handler handler, uint32_t flags = kCommandPlain) {
    if (!InRange(id)) return false;
    m_commands[Slot(id)] = {std::move(handler), flags};
    return true;
  }

  // The identifier of a name of the set (0 when it has none).
  int IdOf(std::u16string_view name) const { return m_names.LookupId(name); }

  // The command of an identifier, or null when it has no handler.
  const Command* Find(int id) const {
    if (!InRange(id)) return nullptr;
    const Command& command = m_commands[Slot(id)];
    return command.handler ? &command : nullptr;
  }
  bool Has(int id) const { return Find(id) != nullptr; }

  // Known names (in `known`) whose identifier has no handler here.
  std::vector<std::u16string_view> NamesWithoutHandler(const std::vector<NameIdEntry>& known) const {
    std::vector<std::u16string_view> missing;
    for (const NameIdEntry& entry : known) {
      if (!Has(entry.id)) missing.push_back(entry.name);
    }
    return missing;
  }

 private:
  bool InRange(int id) const { return id >= m_firstId && Slot(id) < m_commands.size(); }
  size_t Slot(int id) const { return size_t(id - m_firstId); }

  const NameIdMap& m_names;
  int m_firstId;
  std::vector<Command> m_commands;
};

}  // namespace zy
