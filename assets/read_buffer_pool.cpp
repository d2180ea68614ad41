// The pool is shared by every thread that loads files (the main thread and
// the load batch's worker), so it sits behind a plain mutex.
#include "assets/read_buffer_pool.hpp"

#include <mutex>
#include <utility>
#include <vector>

namespace zy {
namespace {

constexpr size_t kKeptBuffers = 2;

struct Pool {
  std::mutex lock;
  std::vector<ByteBuffer> buffers;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

ByteBuffer BorrowReadBuffer() {
  Pool& pool = ThePool();
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    if (!pool.buffers.empty()) {
      ByteBuffer buffer = std::move(pool.buffers.back());
      pool.buffers.pop_back();
      return buffer;
    }
  }
  return ByteBuffer(kReadBufferBytes);
}

void ReturnReadBuffer(ByteBuffer buffer) {
  if (buffer.size() != kReadBufferBytes) return;
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> guard(pool.lock);
  if (pool.buffers.size() < kKeptBuffers) pool.buffers.push_back(std::move(buffer));
}

}  // namespace zy
