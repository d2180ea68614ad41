// The download tests' fixture pieces: a download host that records the
// scripts it is handed (with their payloads), and a bounded wait.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "assets/asset_system.hpp"
#include "assets/download_manager.hpp"
#include "assets/asset_test_support.hpp"
#include "support/http_test_server.hpp"

namespace zy::testing {

struct PostedScript {
  std::u16string text;
  std::vector<uint8_t> payload;
};

class RecordedPosts {
 public:
  DownloadHost Host(AssetSystem& assets) {
    DownloadHost host;
    host.post = [this](std::u16string_view text, std::span<const uint8_t> payload) {
      std::lock_guard<std::mutex> lock(m_lock);
      m_posts.push_back({std::u16string(text), {payload.begin(), payload.end()}});
    };
    host.fileBin = [&assets] { return assets.FileBin(); };
    return host;
  }
  std::vector<PostedScript> Posts() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_posts;
  }
  size_t Count(std::u16string_view text) const {
    std::lock_guard<std::mutex> lock(m_lock);
    size_t n = 0;
    for (const auto& post : m_posts) n += post.text == text;
    return n;
  }

 private:
  mutable std::mutex m_lock;
  std::vector<PostedScript> m_posts;
};

inline std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Polls `done` for up to 20 s (downloads over loopback, some of them slow on purpose).
inline bool WaitLong(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace zy::testing
