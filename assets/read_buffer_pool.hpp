// Read buffers of 64 KiB lent to file readers and taken back when they
// close, so loading file after file reuses the same memory instead of
// allocating (and faulting in) a fresh buffer each time.
#pragma once

#include <cstddef>

#include "assets/byte_buffer.hpp"

namespace zy {

inline constexpr size_t kReadBufferBytes = 64 * 1024;

// A buffer of kReadBufferBytes (contents left from its last user).
ByteBuffer BorrowReadBuffer();
// Keeps the buffer for the next borrower; a few are kept, the rest freed.
void ReturnReadBuffer(ByteBuffer buffer);

}  // namespace zy
