// Huge-page hints through madvise.
#include "platform/memory_advice.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace zy {

// Only the whole 2 MB pages inside the buffer are advised, as the start rounds up and the end
// rounds down; e.g. start 0x100000 with 5 MB advises 0x200000..0x600000.
void AdviseHugePages(void* data, size_t bytes) {
  constexpr uintptr_t kHugePageBytes = uintptr_t{2} << 20;
  const uintptr_t start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  const uintptr_t end = (start + bytes) & ~(kHugePageBytes - 1);
  if (end <= first) return;
  madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace zy
