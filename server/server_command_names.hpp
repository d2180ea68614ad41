// The server command set: the names of identifiers 2000..2058, which of
// them an untrusted run (a client's script) may not use, and the line such
// a refusal logs.
#pragma once

#include <string_view>
#include <vector>

#include "base/name_id_map.hpp"

namespace zy {

constexpr int kFirstServerCommandId = 2000;
constexpr int kLastServerCommandId = 2058;
constexpr int kServerCommandCount = kLastServerCommandId - kFirstServerCommandId + 1;

const std::vector<NameIdEntry>& ServerCommandNames();

struct ServerCommandRule {
  bool trustedOnly = false;
  std::u16string_view refusal;  // logged alone, or with the first argument
  bool refusalNamesArgument = false;
};
// The rule of an identifier in 2000..2058.
const ServerCommandRule& ServerRule(int id);

}  // namespace zy
