// Hints to the host's memory manager about large buffers.
#pragma once

#include <cstddef>

namespace zy {

// Asks for transparent huge pages over the whole 2 MB pages inside
// [data, data + bytes): a large buffer filled once then faults in a few
// large pages instead of thousands of small ones. A hint only; failures
// and ranges under 2 MB are ignored.
void AdviseHugePages(void* data, size_t bytes);

}  // namespace zy
