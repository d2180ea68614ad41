// The client command set: 538 names for the identifiers 1..532.
#pragma once

#include <vector>

#include "base/name_id_map.hpp"

namespace zy {

constexpr int kLastClientCommandId = 532;

const std::vector<NameIdEntry>& ClientCommandNames();

}  // namespace zy
