// Limits that keep script text from elsewhere (a client's script on the
// hosted server, a server's script on the client) from exhausting memory or
// time. Each limit met costs one log line and stops only what met it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zy {

// Longest text a value, a list element or a built result may hold, in
// UTF-16 units (far above any real use: a megabyte of script text).
inline constexpr size_t kMaxTextLength = size_t{1} << 20;

// Arguments one command or sub-function call may have.
inline constexpr int kMaxArguments = 73;

// "&" arguments nested inside sub-function arguments ("&a.Pow(&b.Pow(..))").
inline constexpr int kMaxSubFunctionNesting = 8;

// Loop steps (entries into a `while` body and jumps back to it) that one
// outermost run and every run nested in it may take together, so nested
// runs cannot multiply the per-loop limit.
inline constexpr uint64_t kRunLoopStepBudget = 200'000;

// Units of text that one outermost run may read from values or build.
inline constexpr uint64_t kRunWorkBudget = uint64_t{64} << 20;
// The same for a client's script on the hosted server.
inline constexpr uint64_t kUntrustedWorkBudget = uint64_t{4} << 20;

// Elements one text list may hold.
inline constexpr size_t kMaxListElements = 100'000;

// True when a text of `length` units may be kept; otherwise logs
// "<what> refused a text longer than the limit, length N".
bool TextFits(std::u16string_view what, size_t length);

}  // namespace zy
