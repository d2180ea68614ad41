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

// Loop passes (jumps back to a `while`) that one outermost run and every
// run nested in it may make together, so nested runs cannot multiply the
// per-loop limit.
inline constexpr uint64_t kRunLoopPassBudget = 100'000;

// Units of text that one outermost run may read from values, encode or
// build (a tick runs up to ten queued texts, each with a budget of its own).
inline constexpr uint64_t kRunWorkBudget = uint64_t{16} << 20;
// The same for a client's script on the hosted server.
inline constexpr uint64_t kUntrustedWorkBudget = uint64_t{4} << 20;

// Longest line the Log command writes; longer ones are cut and say their length.
inline constexpr size_t kLogCommandUnits = 4096;

// Elements one text list may hold.
inline constexpr size_t kMaxListElements = 100'000;

// True when a text of `length` units may be kept; otherwise logs
// "<what> refused a text longer than the limit, length N".
bool TextFits(std::u16string_view what, size_t length);

}  // namespace zy
