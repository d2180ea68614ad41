// The lookup key of a named object: its name in upper case. Only ASCII
// letters change, as with the C-locale case mapping of the original
// platform, so keys are the same on every host whatever its locale.
#pragma once

#include <string>
#include <string_view>

namespace zy {

std::u16string UpperKey(std::u16string_view name);

}  // namespace zy
