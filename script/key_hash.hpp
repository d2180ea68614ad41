// The hash every keyed store of the engine uses for text keys: a key of two
// or more decimal digits hashes to its numeric value; any other key to
// h = 2h + c over its UTF-16 units, kept to 16 bits.
#pragma once

#include <cstdint>
#include <string_view>

namespace zy {

uint32_t KeyHash(std::u16string_view key);

inline uint32_t KeyBucket(std::u16string_view key, uint32_t bucket_count) {
  return KeyHash(key) % bucket_count;
}

}  // namespace zy
