// Shared helpers of the asset tests: log capture and a bounded wait for the
// load batch's worker.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.hpp"
#include "support/captured_log.hpp"

namespace zy::testing {

using AssetLog = CapturedLog;

// Polls until `done` holds or five seconds pass (a worker thread's progress).
inline bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace zy::testing
