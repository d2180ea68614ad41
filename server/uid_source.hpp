// Session and public uids: 32-bit numbers from the operating system's random
// source, never 0, so a uid cannot be guessed from the time of a login and
// the public uid tells nothing about the secret one.
#pragma once

#include <cstdint>
#include <functional>

namespace zy {

// A random non-zero uid for which `taken` is false.
uint32_t DrawUid(const std::function<bool(uint32_t)>& taken);

}  // namespace zy
