// Names the cases of a parameterised test by their `label` field.
#pragma once

#include <string>

namespace zy::testing {

inline constexpr auto kCaseLabel = [](const auto& info) { return std::string(info.param.label); };

}  // namespace zy::testing
