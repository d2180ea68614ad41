// The download commands through a command processor: argument counts and
// their lines, StreamContent without streaming, UrlPost then
// MoveUrlDataToBin from its completion script, the progress value and
// SetUrlLimits.
#include "assets/download/download_commands.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/asset_commands.hpp"
#include "assets/download_test_support.hpp"
#include "assets/zip_writer.hpp"
#include "platform/text.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

using testing::U16;
using testing::WaitLong;

// Commands run through a real command processor. Scripts the downloader posts go into that
// processor's queue, so completion scripts run only when the queue is processed.
class DownloadCommandsTest : public ::testing::Test {
 protected:
  DownloadCommandsTest()
      : assets(u"Assets/"), downloads(Host(), &assets) {
    RegisterAssetCommands(processor, assets);
    RegisterDownloadCommands(processor, downloads, assets);
  }
  // Each post carries its payload along with the script text. The file bin is looked up on every
  // call, so a bin enabled later by EnableBinFileLoading is seen.
  DownloadHost Host() {
    DownloadHost host;
    host.post = [this](std::u16string_view text, std::span<const uint8_t> payload) {
      processor.PostCommandText(text, {.payload = payload});
    };
    host.fileBin = [this] { return assets.FileBin(); };
    return host;
  }
  void Run(const std::u16string& text) { processor.RunText(text); }
  // Processes the queue (as ticks would) until `done` holds; bounded.
  bool ProcessUntil(const std::function<bool()>& done) {
    return WaitLong([&] {
      processor.ProcessPendingCommands(10);
      return done();
    });
  }

  testing::CapturedLog log;
  testing::HttpTestServer server;
  ManualCommandClocks clocks;
  ZyCommandProcessor processor{clocks};
  AssetSystem assets;
  // Declared last, so it is destroyed before the processor and asset system that its host lambdas
  // reach.
  ZyDownloadManager downloads;
};

// Each text gives one argument fewer than its command takes, and the logged line names the count
// given. The gathered log lines serve only the failure message.
TEST_F(DownloadCommandsTest, TooFewArgumentsAreLoggedWithTheCount) {
  const struct {
    const char16_t* text;
    const char16_t* line;
  } cases[] = {
      {u"StreamContent(a,1)", u"StreamContent incorrect parameter count: 2"},
      {u"UrlPost(a)", u"UrlPost incorrect parameter count: 1"},
      {u"UrlProgressToDyn(a)", u"UrlProgressToDyn incorrect parameter count: 1"},
      {u"SetUrlLimits(1,2)", u"SetUrlLimits incorrect parameter count: 2"},
  };
  for (const auto& c : cases) {
    Run(c.text);
    std::string lines;
    for (const auto& line : log.Lines()) lines += Utf16ToUtf8(line) + "\n";
    EXPECT_TRUE(log.Contains(c.line)) << Utf16ToUtf8(c.text) << "\n" << lines;
  }
}

TEST_F(DownloadCommandsTest, StreamContentNeedsStreaming) {
  Run(u"StreamContent(pack.zip,500,Log(done))");
  EXPECT_TRUE(log.Contains(
      u"StreamContent Stream Request Ignored because streaming is not enabled::pack.zip"));
  EXPECT_FALSE(downloads.Has(u"pack.zip"));
}

// The stalled first download is still running when the second StreamContent of the same name
// comes, so the second is refused, and its line shows the base plus the file name.
TEST_F(DownloadCommandsTest, StreamContentFetchesBasePlusFileAndRefusesTheSameNameTwice) {
  server.AddFile("/content/pack.zip", testing::MakeZip({{"a.txt", "1"}}), testing::HttpTestServer::Mode::kStallHalf);
  const std::u16string base = U16(server.Url("/content/"));
  Run(u"SetStreamingPath(" + base + u") StreamContent(pack.zip,500,Log(done)) "
      u"StreamContent(pack.zip,500,Log(done))");
  EXPECT_TRUE(log.Contains(u"StreamContent StreamContent() failed::" + base + u"pack.zip"));
  EXPECT_TRUE(downloads.Has(u"pack.zip"));
}

// UrlPost of a ZIP under another name; the completion script moves its data
// into a bin, and a script from that bin runs.
TEST_F(DownloadCommandsTest, UrlPostThenMoveUrlDataToBinMakesABin) {
  server.AddFile("/files/pack7", testing::MakeZip({{"s.scp", "Log(from moved bin)\n"}}));
  const std::u16string address = U16(server.Url("/files/pack7"));
  // The served path has no extension, so the download is named pack7. Its completion script moves
  // the data, and the bin must be enabled before that.
  Run(u"EnableBinFileLoading() UrlPost(" + address + u",MoveUrlDataToBin(pack7))");
  ASSERT_TRUE(ProcessUntil([&] { return assets.FileBin()->Contains(u"pack7"); }));
  EXPECT_TRUE(assets.FileBin()->Read(u"s.scp").has_value());
  EXPECT_FALSE(downloads.Has(u"pack7")) << "the data went to the bin with the download";
  // The first move consumed the download, so a second move finds none.
  Run(u"MoveUrlDataToBin(pack7)");
  EXPECT_TRUE(log.Contains(u"MoveUrlDataToBin-cannot fine url object::pack7"));
}

// Three refusals in turn: no bin system; a download still stalled, with no data to give; and a bin
// of that name already present, which the completion script meets once the download ends.
TEST_F(DownloadCommandsTest, MoveUrlDataToBinSaysWhyItCannot) {
  Run(u"MoveUrlDataToBin(x.bin)");
  EXPECT_TRUE(log.Contains(u"MoveUrlDataToBin bin system is not enabled(aborting):"));
  server.AddFile("/held.bin", std::string(100000, 'h'), testing::HttpTestServer::Mode::kStallHalf);
  Run(u"EnableBinFileLoading() UrlPost(" + U16(server.Url("/held.bin")) + u",) MoveUrlDataToBin(held.bin)");
  EXPECT_TRUE(log.Contains(u"MoveUrlDataToBin GetData from URL failed::held.bin"));

  server.AddFile("/twice.bin", testing::MakeZip({{"t", "1"}}));
  assets.FileBin()->AddFromMemory(u"twice.bin", testing::Bytes(testing::MakeZip({{"u", "2"}})));
  Run(u"UrlPost(" + U16(server.Url("/twice.bin")) + u",MoveUrlDataToBin(twice.bin))");
  ASSERT_TRUE(ProcessUntil([&] { return log.Contains(u"MoveUrlDataToBin AddBinFromMem() error::twice.bin"); }));
}

TEST_F(DownloadCommandsTest, UrlProgressToDynSetsThePercent) {
  server.AddFile("/half.bin", std::string(400000, 'h'), testing::HttpTestServer::Mode::kStallHalf);
  // A download that is not running reads 100, so p goes from 7 to 100. q was never added, so
  // setting it fails and is logged.
  Run(u"AddDynInt(p,7) UrlProgressToDyn(none.zip,p) UrlProgressToDyn(none.zip,q)");
  int32_t p = 0;
  ASSERT_TRUE(processor.DynValues().GetInt(u"p", p));
  EXPECT_EQ(p, 100);
  EXPECT_TRUE(log.Contains(u"GetPercentProgress does not see this url in progress::none.zip"));
  EXPECT_TRUE(log.Contains(u"UrlProgressToDyn setvalue cannot find id::q"));

  Run(u"UrlPost(" + U16(server.Url("/half.bin")) + u",)");
  // The command is rerun on each poll until the half-sent 400000-byte body reads 50.
  ASSERT_TRUE(WaitLong([&] {
    Run(u"UrlProgressToDyn(half.bin,p)");
    return processor.DynValues().GetInt(u"p", p) && p == 50;
  }));
}

TEST_F(DownloadCommandsTest, SetUrlLimitsTakesSecondsAndMegabytes) {
  // The cap is given in millions of bytes, so 5 becomes 5000000. A zero or a non-number is refused
  // and leaves every limit as it was.
  Run(u"SetUrlLimits(3,4,5)");
  EXPECT_EQ(downloads.Limits().connectSeconds, 3u);
  EXPECT_EQ(downloads.Limits().stallSeconds, 4u);
  EXPECT_EQ(downloads.Limits().capBytes, 5000000u);
  Run(u"SetUrlLimits(0,4,5) SetUrlLimits(2,x,5)");
  EXPECT_TRUE(log.Contains(u"SetUrlLimits needs whole numbers of at least 1, limits unchanged:0,4,5"));
  EXPECT_EQ(downloads.Limits().connectSeconds, 3u);
}

}  // namespace
}  // namespace zy
