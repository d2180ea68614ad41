// The parameters a macro run hands on, escape-encoded into the dynamic
// values ZY_PASS1 .. ZY_PASS15. Shared by every interpreter that runs macros.
#pragma once

#include <span>
#include <string>

#include "script/dyn/dyn_value_system.hpp"

namespace zy {

// Encoding can make a text four times longer: each encoded parameter is
// charged to the run's budget and refused past a text's length. Stops at
// the first parameter the budget cannot pay for.
void SetPassValues(DynValueSystem& values, std::span<const std::u16string> params);

}  // namespace zy
