// The limits every download runs under: how long a connection may take to
// open, how long the reply may go without a byte, and how large the body may
// be. SetUrlLimits changes them for downloads started afterwards.
#pragma once

#include <cstdint>

namespace zy {

struct UrlLimits {
  static constexpr long kMaxRedirects = 5;
  uint32_t connectSeconds = 15;
  uint32_t stallSeconds = 30;
  uint64_t capBytes = uint64_t{256} * 1000 * 1000;
};

// The share of the expected total received so far: 100 when nothing is
// expected; (bytes ÷ 1000) ÷ expected KB × 100, truncated, otherwise (it
// passes 100 when the expectation was too small).
inline int32_t DownloadPercent(uint64_t bytes_received, uint32_t expected_kb) {
  if (expected_kb == 0) return 100;
  const double kb = static_cast<double>(bytes_received / 1000);
  return static_cast<int32_t>(kb / expected_kb * 100.0);
}

}  // namespace zy
