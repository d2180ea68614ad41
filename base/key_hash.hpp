// The hash every keyed store of the engine uses for text keys: a key of two
// or more decimal digits hashes to its numeric value; any other key to
// h = 2h + c over its UTF-16 units, kept to 16 bits.
#pragma once

#include <cstdint>
#include <string_view>

namespace zy {

uint32_t KeyHash(std::u16string_view key);

// The hash of the engine's indexed tables (visuals, entities, world
// objects...): a key that is a number, decimal or hexadecimal with "0x",
// hashes to its value (so "7" and "0x10" land where 7 and 16 would); any
// other key to h = 2h + c kept to 16 bits.
uint32_t IndexedKeyHash(std::u16string_view key);

inline uint32_t KeyBucket(std::u16string_view key, uint32_t bucket_count) {
  return KeyHash(key) % bucket_count;
}

}  // namespace zy
