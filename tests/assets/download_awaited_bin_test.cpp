// The awaited bin at the tick's seam with the real downloader and the
// loopback server: "Buffering:,N,%" rises while the ZIP drips in, then the
// completion script and "Complete"; a bin that cannot be fetched is given up
// after three attempts with the display turned off and no script.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/download_test_support.hpp"
#include "base/conversions.hpp"
#include "assets/zip_writer.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

using testing::U16;

class DownloadAwaitedBinTest : public ::testing::Test {
 protected:
  DownloadAwaitedBinTest() : assets(u"Assets/"), downloads(posts.Host(assets), &assets) {
    assets.EnableFileBin();
    assets.EnableStreaming(U16(server.Url("/content/")));
    assets.SetDownloadProgressQuery(
        [this](std::u16string_view name) { return downloads.BytesReceivedOrStart(name); });
  }

  // Ticks every 60 ms (game and real clock alike) until the bin is no longer
  // awaited, collecting what the tick queued; bounded.
  std::vector<std::u16string> TickUntilSettled() {
    std::vector<std::u16string> queued;
    const PostText post = [&](std::u16string_view text) { queued.emplace_back(text); };
    uint32_t now = 1000;
    for (int tick = 0; tick < 400 && !assets.AwaitedBin().empty(); ++tick) {
      now += 60;
      assets.CheckAwaitedBin(post, now, now);
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    return queued;
  }

  testing::CapturedLog log;
  testing::HttpTestServer server;
  testing::RecordedPosts posts;
  AssetSystem assets;
  ZyDownloadManager downloads;
};

// The percent shown in a progress text, or -1 for other texts.
int ShownPercent(const std::u16string& text) {
  const std::u16string head = u"TurnMenuOn(UI_PROGRESSGLOBAL) UISetText(UI_PROGRESSGLOBAL,Buffering:,";
  if (!text.starts_with(head)) return -1;
  return static_cast<int>(ToInt(text.substr(head.size(), text.find(u',', head.size()) - head.size())));
}

TEST_F(DownloadAwaitedBinTest, BufferingRisesThenTheScriptRunsAndCompleteShows) {
  std::string filler(6000, ' ');
  uint32_t seed = 12345;  // bytes that do not compress
  for (char& c : filler) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 24);
  }
  const std::string zip = testing::MakeZip({{"filler.bin", filler}, {"go.scp", "Log(from bin)\n"}});
  server.AddFile("/content/pack.zip", zip, testing::HttpTestServer::Mode::kDrip);
  assets.AwaitBin(u"pack.zip", u"RunStartupScript(go.scp)", static_cast<uint32_t>(zip.size() / 1000));

  const auto queued = TickUntilSettled();
  ASSERT_TRUE(assets.AwaitedBin().empty()) << "the bin arrived";
  ASSERT_GE(queued.size(), 3u);
  EXPECT_EQ(queued[queued.size() - 2], u"RunStartupScript(go.scp)");
  EXPECT_EQ(queued.back(), u"UISetText(UI_PROGRESSGLOBAL,Complete) TurnMenuOff(UI_PROGRESSGLOBAL)");
  std::vector<int> shown;
  for (const auto& text : queued) {
    if (ShownPercent(text) >= 0) shown.push_back(ShownPercent(text));
  }
  ASSERT_GE(shown.size(), 3u);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_LT(shown.front(), shown.back()) << "the percent rises";
  EXPECT_EQ(server.Requests("/content/pack.zip"), 1);
  EXPECT_TRUE(assets.FileBin()->Read(u"go.scp").has_value());
}

TEST_F(DownloadAwaitedBinTest, FailingDownloadIsGivenUpAfterThreeAttempts) {
  assets.AwaitBin(u"gone.zip", u"Log(never)", 100);
  const auto queued = TickUntilSettled();
  ASSERT_TRUE(assets.AwaitedBin().empty());
  EXPECT_EQ(server.Requests("/content/gone.zip"), ZyDownloadManager::kAwaitAttempts);
  EXPECT_EQ(queued.back(), u"TurnMenuOff(UI_PROGRESSGLOBAL)");
  EXPECT_EQ(std::count(queued.begin(), queued.end(), u"Log(never)"), 0);
  EXPECT_TRUE(log.Contains(u"WaitOnBin gave up, the download failed repeatedly:gone.zip"));
}

}  // namespace
}  // namespace zy
