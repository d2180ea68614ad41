// The download manager against the loopback test server: published ZIPs,
// kept data, percent, refused names and schemes, non-2xx replies, limits
// (stall, cap, redirects), the retry before a reply, cancelling, and the
// awaited bin's query giving up.
#include "assets/download_manager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "assets/download_test_support.hpp"
#include "assets/zip_writer.hpp"
#include "platform/text.hpp"

namespace zy {
namespace {

using Mode = testing::HttpTestServer::Mode;
using testing::U16;
using testing::WaitLong;

// Runs the real download manager against a loopback server. Posted scripts are recorded instead of
// run, so each test can inspect them.
class DownloadManagerTest : public ::testing::Test {
 protected:
  DownloadManagerTest() : assets(u"Assets/"), downloads(posts.Host(assets), &assets) {}

  std::u16string Url(const std::string& path) const { return U16(server.Url(path)); }
  // Log lines come from download worker threads, so both helpers poll for up to 20 s rather than
  // check once.
  bool Logged(std::u16string_view line) {
    return WaitLong([&] { return log.Contains(line); });
  }
  bool LoggedPrefix(std::u16string_view prefix) {
    return WaitLong([&] { return log.AnyStartsWith(prefix); });
  }

  testing::CapturedLog log;
  testing::HttpTestServer server;
  testing::RecordedPosts posts;
  AssetSystem assets;
  ZyDownloadManager downloads;  // last: its workers go first
};

// A ZIP ends up in the file bin under its name, and the completion script is posted with an empty
// payload. Once the download is finished, Percent reads 100 and logs that nothing is in progress,
// and TakeData still succeeds but hands back no bytes.
TEST_F(DownloadManagerTest, ZipIsPublishedToTheFileBinAndCompletesWithAnEmptyPayload) {
  assets.EnableFileBin();
  server.AddFile("/content/pack.zip", testing::MakeZip({{"a.txt", "hello"}}));
  const std::u16string address = Url("/content/pack.zip");
  ASSERT_TRUE(downloads.Start(address, u"Log(done)", 500));
  ASSERT_TRUE(Logged(u"Completed Attempt to publish to bin::" + address));
  ASSERT_TRUE(WaitLong([&] { return posts.Count(u"Log(done)") == 1; }));
  EXPECT_TRUE(assets.FileBin()->Contains(u"pack.zip"));
  EXPECT_TRUE(posts.Posts()[0].payload.empty());
  EXPECT_TRUE(log.Contains(u"UrlDownloadHandler begin download::" + address));
  EXPECT_TRUE(log.Contains(u"Attempting to publish to bin::" + address));
  EXPECT_EQ(downloads.Percent(u"pack.zip"), 100) << "a finished download reads 100";
  EXPECT_TRUE(log.Contains(u"GetPercentProgress does not see this url in progress::pack.zip"));
  ByteBuffer data;
  EXPECT_EQ(downloads.TakeData(u"pack.zip", data), ZyDownloadManager::TakeResult::kTaken);
  EXPECT_TRUE(data.empty()) << "the bin owns the bytes";
}

TEST_F(DownloadManagerTest, ZipWhoseBinExistsKeepsTheOldBinAndStillCompletes) {
  // A bin named pack.zip already exists, so adding the new one fails. The old bin's entry stays
  // readable, and the completion script is still posted.
  assets.EnableFileBin().AddFromMemory(u"pack.zip", testing::Bytes(testing::MakeZip({{"old", "1"}})));
  server.AddFile("/pack.zip", testing::MakeZip({{"new", "2"}}));
  ASSERT_TRUE(downloads.Start(Url("/pack.zip"), u"Log(done)", 0));
  ASSERT_TRUE(WaitLong([&] { return posts.Count(u"Log(done)") == 1; }));
  EXPECT_TRUE(log.Contains(u"InThread-UrlDownloadHandler AddBinFromMem() error 78"));
  EXPECT_TRUE(assets.FileBin()->Read(u"old").has_value());
}

TEST_F(DownloadManagerTest, WithoutAFileBinAZipIsNotPublishedButCompletes) {
  // The name ends in .zip, but with no file bin the publish step only logs, and the nine raw bytes
  // become the completion payload.
  server.AddFile("/pack.zip", "zip bytes");
  ASSERT_TRUE(downloads.Start(Url("/pack.zip"), u"Log(done)", 0));
  ASSERT_TRUE(WaitLong([&] { return posts.Count(u"Log(done)") == 1; }));
  EXPECT_TRUE(log.Contains(u"File Bin Data is NULL, cannot process::" + Url("/pack.zip")));
  EXPECT_EQ(posts.Posts()[0].payload, (std::vector<uint8_t>{'z', 'i', 'p', ' ', 'b', 'y', 't', 'e', 's'}));
}

// Not a ZIP: the completion script carries the bytes and the download keeps
// them, joined and finished, until they are taken.
TEST_F(DownloadManagerTest, DoneDownloadKeepsItsDataUntilTaken) {
  // Letters cycle from a to z, so misordered or lost pieces would show in the comparison;
  // kNoLength sends no Content-Length.
  std::string body(300000, 'x');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  server.AddFile("/data.bin", body, Mode::kNoLength);
  ASSERT_TRUE(downloads.Start(Url("/data.bin"), u"Log(done)", 0));
  ASSERT_TRUE(WaitLong([&] { return posts.Count(u"Log(done)") == 1; }));
  EXPECT_EQ(posts.Posts()[0].payload.size(), body.size());
  ByteBuffer data;
  // Taking is polled rather than assumed ready as soon as the script is posted.
  ASSERT_TRUE(WaitLong([&] {
    return downloads.TakeData(u"data.bin", data) == ZyDownloadManager::TakeResult::kTaken;
  }));
  EXPECT_EQ(std::string(data.begin(), data.end()), body);
  EXPECT_FALSE(downloads.Has(u"data.bin")) << "taking the data removes the download";
  EXPECT_EQ(downloads.TakeData(u"data.bin", data), ZyDownloadManager::TakeResult::kMissing);
}

TEST_F(DownloadManagerTest, PercentFollowsContentLengthAndReadsHalfAtHalf) {
  // The server sends 1250000 of the 2500000 bytes and stalls. Content-Length governs the percent,
  // not the 10 passed, so it reads 50, as DownloadPercent(1250000, 2500) does.
  server.AddFile("/big.zip", std::string(2500000, 'b'), Mode::kStallHalf);
  ASSERT_TRUE(downloads.Start(Url("/big.zip"), u"Log(never)", 10));
  ASSERT_TRUE(WaitLong([&] { return downloads.Percent(u"big.zip") == 50; }))
      << "2 500 000 bytes expected (2500 KB), 1 250 000 received";
  EXPECT_FALSE(log.AnyStartsWith(u"GetPercentProgress does not see"));
}

TEST_F(DownloadManagerTest, WithoutContentLengthOrExpectationThePercentIsAlways100) {
  // With no Content-Length and an expectation of 0, the percent is 100 throughout, as
  // DownloadPercent(x, 0) gives, and it is still 100 once finished.
  server.AddFile("/nolength.bin", std::string(3000, 's'), Mode::kNoLength);
  ASSERT_TRUE(downloads.Start(Url("/nolength.bin"), {}, 0));
  for (int i = 0; i < 50 && downloads.Has(u"nolength.bin"); ++i) {
    EXPECT_EQ(downloads.Percent(u"nolength.bin"), 100);
  }
  ASSERT_TRUE(Logged(u"UrlDownloadHandler Finished download without errors:" + Url("/nolength.bin")));
  EXPECT_EQ(downloads.Percent(u"nolength.bin"), 100);
}

TEST_F(DownloadManagerTest, SameNameIsRefusedWhileRunningEvenFromAnotherHost) {
  // The first download stalls halfway and stays running. A second Start of pack.zip is refused
  // whether its address spells the host as localhost or not, and /b is never requested.
  server.AddFile("/a/pack.zip", std::string(100000, 'p'), Mode::kStallHalf);
  server.AddFile("/b/pack.zip", std::string(10, 'q'));
  ASSERT_TRUE(downloads.Start(Url("/a/pack.zip"), {}, 0));
  const std::u16string other = U16("http://localhost:" + std::to_string(server.Port()) + "/b/pack.zip");
  EXPECT_FALSE(downloads.Start(other, {}, 0));
  EXPECT_FALSE(downloads.Start(Url("/b/pack.zip"), {}, 0));
  EXPECT_EQ(server.Requests("/b/pack.zip"), 0);
}

TEST_F(DownloadManagerTest, NewStartReplacesAFinishedDownloadOfThatName) {
  server.AddFile("/v.bin", "one");
  ASSERT_TRUE(downloads.Start(Url("/v.bin"), u"Log(first)", 0));
  ASSERT_TRUE(WaitLong([&] { return posts.Count(u"Log(first)") == 1; }));
  // Start is retried until it is accepted. Once the first download is finished, a new one of that
  // name replaces it, and the server sees two requests.
  ASSERT_TRUE(WaitLong([&] { return downloads.Start(Url("/v.bin"), u"Log(second)", 0); }));
  ASSERT_TRUE(WaitLong([&] { return posts.Count(u"Log(second)") == 1; }));
  EXPECT_EQ(server.Requests("/v.bin"), 2);
}

TEST_F(DownloadManagerTest, OtherSchemesAreRefusedAndLogged) {
  // Both addresses are refused at Start with a logged line, and no download named passwd is
  // created.
  for (const char16_t* address : {u"file:///etc/passwd", u"ftp://127.0.0.1/pack.zip"}) {
    EXPECT_FALSE(downloads.Start(address, u"Log(x)", 0));
    EXPECT_TRUE(log.Contains(
        u"UrlDownloadHandler address refused, only http and https are fetched:" +
        std::u16string(address)));
  }
  EXPECT_FALSE(downloads.Has(u"passwd"));
}

// A 404 page is never kept, published or handed to a script, and is not
// retried: the server answered.
TEST_F(DownloadManagerTest, NotFoundFailsWithItsStatusAndNoScript) {
  assets.EnableFileBin();
  const std::u16string address = Url("/missing.zip");
  // Start accepts the address. The 404 comes later from the worker, before any body, so no begin
  // line is logged and the server is asked only once.
  ASSERT_TRUE(downloads.Start(address, u"Log(never)", 0));
  ASSERT_TRUE(Logged(u"UrlDownloadHandler download failed (HTTP status 404):" + address));
  EXPECT_TRUE(log.Contains(u"UrlDownloadHandler url doesnt exist::" + address));
  EXPECT_FALSE(log.AnyStartsWith(u"UrlDownloadHandler begin download"));
  EXPECT_EQ(server.Requests("/missing.zip"), 1);
  EXPECT_TRUE(posts.Posts().empty());
  EXPECT_FALSE(assets.FileBin()->Contains(u"missing.zip"));
  EXPECT_FALSE(downloads.Has(u"missing.zip"));
  ByteBuffer data;
  EXPECT_EQ(downloads.TakeData(u"missing.zip", data), ZyDownloadManager::TakeResult::kMissing);
}

TEST_F(DownloadManagerTest, ClosedPortFailsBeforeAnyReply) {
  // The server in the block is destroyed on leaving it, so its port has nothing listening.
  uint16_t closed_port = 0;
  {
    testing::HttpTestServer gone;
    closed_port = gone.Port();
  }
  const std::u16string address = U16("http://127.0.0.1:" + std::to_string(closed_port) + "/x.zip");
  ASSERT_TRUE(downloads.Start(address, u"Log(never)", 0));
  ASSERT_TRUE(LoggedPrefix(u"UrlDownloadHandler download failed ("));
  EXPECT_TRUE(log.Contains(u"UrlDownloadHandler url doesnt exist::" + address));
  EXPECT_TRUE(posts.Posts().empty());
}

TEST_F(DownloadManagerTest, StallTimeoutEndsAStalledBodyWithItsErrorLine) {
  // Limits are given as connect seconds, stall seconds and cap bytes: here a one-second stall
  // limit against a body that stops halfway.
  downloads.SetLimits({1, 1, 100000000});
  server.AddFile("/stall.bin", std::string(200000, 's'), Mode::kStallHalf);
  const std::u16string address = Url("/stall.bin");
  ASSERT_TRUE(downloads.Start(address, u"Log(never)", 0));
  ASSERT_TRUE(Logged(u"UrlDownloadHandler download failed (stall timeout, no byte for 1 s):" + address));
  EXPECT_TRUE(log.Contains(u"InThread-UrlDownloadHandler download had errors::" + address));
  // Bytes had already arrived, so the failure is not retried.
  EXPECT_EQ(server.Requests("/stall.bin"), 1) << "no retry once the body began";
  EXPECT_TRUE(posts.Posts().empty());
}

TEST_F(DownloadManagerTest, SizeCapRefusesLargeBodiesBeforeOrWhileTheyCome) {
  // A 1000000-byte cap meets two 1500000-byte bodies. The one with a Content-Length fails before
  // its body, logged like a failure before a reply; the one without fails while its body comes.
  downloads.SetLimits({5, 5, 1000000});
  server.AddFile("/long.bin", std::string(1500000, 'l'));
  server.AddFile("/unsaid.bin", std::string(1500000, 'u'), Mode::kNoLength);
  ASSERT_TRUE(downloads.Start(Url("/long.bin"), u"Log(never)", 0));
  ASSERT_TRUE(downloads.Start(Url("/unsaid.bin"), u"Log(never)", 0));
  const std::u16string reason = u"UrlDownloadHandler download failed (size cap of 1000000 bytes exceeded):";
  ASSERT_TRUE(Logged(reason + Url("/long.bin")));
  ASSERT_TRUE(Logged(reason + Url("/unsaid.bin")));
  EXPECT_TRUE(log.Contains(u"UrlDownloadHandler url doesnt exist::" + Url("/long.bin")))
      << "refused by its Content-Length before the body";
  EXPECT_TRUE(log.Contains(u"InThread-UrlDownloadHandler download had errors::" + Url("/unsaid.bin")));
  EXPECT_TRUE(posts.Posts().empty());
}

TEST_F(DownloadManagerTest, RedirectsAreFollowedAndLoopsStopped) {
  server.AddFile("/real.bin", "moved here");
  server.AddRedirect("/old.bin", "/real.bin");
  // A redirect to itself is followed up to the limit, so the server counts the first request plus
  // kMaxRedirects. A redirect to a file address is refused by its scheme.
  server.AddRedirect("/loop.bin", "/loop.bin");
  server.AddRedirect("/away.bin", "file:///etc/passwd");
  ASSERT_TRUE(downloads.Start(Url("/old.bin"), u"Log(moved)", 0));
  ASSERT_TRUE(downloads.Start(Url("/loop.bin"), u"Log(never)", 0));
  ASSERT_TRUE(downloads.Start(Url("/away.bin"), u"Log(never)", 0));
  ASSERT_TRUE(WaitLong([&] { return posts.Count(u"Log(moved)") == 1; }));
  ASSERT_TRUE(LoggedPrefix(u"UrlDownloadHandler download failed (too many redirects"));
  ASSERT_TRUE(LoggedPrefix(u"UrlDownloadHandler download failed (scheme refused"));
  EXPECT_EQ(server.Requests("/loop.bin"), 1 + UrlLimits::kMaxRedirects);
  EXPECT_EQ(posts.Posts().size(), 1u);
}

TEST_F(DownloadManagerTest, ProgressScriptIsQueuedWhileTheBodyComes) {
  server.AddFile("/drip.bin", std::string(2000, 'd'), Mode::kDrip);
  // The last argument is a progress script, posted repeatedly while the dripped body arrives; only
  // a count of at least two is checked.
  ASSERT_TRUE(downloads.Start(Url("/drip.bin"), u"Log(done)", 2, u"Log(progress)"));
  ASSERT_TRUE(WaitLong([&] { return posts.Count(u"Log(done)") == 1; }));
  EXPECT_GE(posts.Count(u"Log(progress)"), 2u) << "about 400 ms of dripping, one per 50 ms";
}

TEST_F(DownloadManagerTest, ShutdownCancelsAStalledDownload) {
  server.AddFile("/stall.bin", std::string(200000, 's'), Mode::kStallHalf);
  // Shutdown comes only after the body has begun, so it cancels a download mid-body: the download
  // is logged as having errors, removed, and posts nothing.
  ASSERT_TRUE(downloads.Start(Url("/stall.bin"), u"Log(never)", 0));
  ASSERT_TRUE(LoggedPrefix(u"UrlDownloadHandler begin download::"));
  downloads.Shutdown();
  EXPECT_TRUE(log.Contains(u"InThread-UrlDownloadHandler download had errors::" + Url("/stall.bin")));
  EXPECT_FALSE(downloads.Has(u"stall.bin"));
  EXPECT_TRUE(posts.Posts().empty());
}

// The awaited bin's query starts a download of base + name, reports its
// bytes, and after three failed attempts says it gave up.
TEST_F(DownloadManagerTest, AwaitedQueryGivesUpAfterThreeFailedAttempts) {
  // Each call of BytesReceivedOrStart asks for base plus name and starts a download when none is
  // running. The poll ends when it reports givenUp, and by then the server must have seen exactly
  // kAwaitAttempts requests.
  assets.EnableStreaming(Url("/content/"));
  bool gave_up = false;
  ASSERT_TRUE(WaitLong([&] {
    gave_up = downloads.BytesReceivedOrStart(u"gone.zip").givenUp;
    return gave_up;
  }));
  EXPECT_EQ(server.Requests("/content/gone.zip"), ZyDownloadManager::kAwaitAttempts);
}

}  // namespace
}  // namespace zy
