// An entity's automation: a named list of task scripts that the AI layer
// runs. CreateEntity fills it; the AI layer owns how tasks are carried out.
#pragma once

#include <string>
#include <vector>

namespace zy {

struct ZyEntityAutomation {
  std::u16string name;
  std::vector<std::u16string> tasks;
};

}  // namespace zy
