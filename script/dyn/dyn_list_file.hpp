// The text list file: little-endian binary, an element count, then per
// element its text, a has-properties byte and, when 1, a property count and
// name/value pairs. A text is a 32-bit count of UTF-16 code units followed
// by the units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "script/dyn/dyn_list.hpp"

namespace zy {

// The first `max_elements` elements (all when it is 0 or not below the count).
std::vector<uint8_t> EncodeListFile(const CZyDynList& list, size_t max_elements = 0);
// nullopt for a short or damaged file: every count is checked against the
// bytes that remain before anything is allocated, and nothing may follow
// the last element.
std::optional<std::vector<CZyDynListEle>> DecodeListFile(std::span<const uint8_t> bytes);

}  // namespace zy
