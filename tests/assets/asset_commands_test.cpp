// The asset commands run through a command processor: file bins and the
// script reader, awaited bins with and without streaming, load batches (one
// at a time) and their progress value, and the count messages.
#include "assets/asset_commands.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/asset_system.hpp"
#include "assets/asset_test_support.hpp"
#include "assets/zip_writer.hpp"
#include "platform/text.hpp"
#include "platform/scratch_folder.hpp"
#include "script/command_processor.hpp"

namespace zy {
namespace {

using testing::MakeZip;
using testing::WaitUntil;

// Asset commands are registered on a real command processor. Script files are read through
// AssetSystem, so RunStartupScript looks in loaded bins before the folder.
class AssetCommandsTest : public ::testing::Test {
 protected:
  // `cwd` is initialized from `scratch`, which works only because `scratch` is declared before it.
  // Loose relative paths in the tests resolve inside the scratch folder.
  AssetCommandsTest() : cwd(scratch.Path()) {
    RegisterAssetCommands(processor, assets);
    processor.SetScriptFileReader(
        [this](std::u16string_view path) { return assets.ReadScriptLines(path); });
  }

  void Run(std::u16string_view text) { processor.RunText(text); }
  // The predicate always returns false, so RemoveIf removes nothing. It is used only to visit and
  // copy each pending text in queue order.
  std::vector<std::u16string> Pending() {
    std::vector<std::u16string> texts;
    processor.Pending().RemoveIf([&](const PendingCommand& r) {
      texts.push_back(r.text);
      return false;
    });
    return texts;
  }
  // This callback lets AssetSystem post follow-up command text into the processor's pending queue,
  // as the engine's ticks would.
  PostText Poster() {
    return [this](std::u16string_view t) { processor.PostCommandText(t); };
  }
  // Steps (as ticks would) until the batch is gone, within the bounded wait.
  void StepBatchToCompletion() {
    // The worker thread finishes files on its own schedule, so the batch is stepped repeatedly
    // until it clears or WaitUntil's five seconds run out.
    ASSERT_TRUE(WaitUntil([&] {
      assets.StepLoadBatch(Poster());
      return assets.CurrentBatch() == nullptr;
    }));
  }

  testing::AssetLog log;
  testing::ScratchFolder scratch;
  testing::ScopedCurrentDirectory cwd;
  ManualCommandClocks clocks;
  // This member needs `clocks` to be constructed first, which the declaration order ensures.
  ZyCommandProcessor processor{clocks};
  AssetSystem assets{u"Assets/"};
};

TEST_F(AssetCommandsTest, ScriptsRunFromABinBeforeLooseFiles) {
  // The bin entry differs from the requested path in case and separator, and its lines end in
  // CRLF. The expected log shows the carriage returns removed.
  scratch.MakeFile("pack.zip", MakeZip({{"Scripts/Intro.scp", "Log(from bin)\r\nLog(line two)\n"}}));
  scratch.MakeFile("scripts/intro.scp", "Log(loose)\n");
  scratch.MakeFile("other.scp", "Log(only loose)\n");
  Run(u"RunStartupScript(scripts\\intro.scp)");
  // With no bin loaded, the reader falls back to the loose file in the scratch folder.
  EXPECT_EQ(log.Lines().back(), u"loose") << "no bin yet";

  log.Clear();
  // Once pack.zip is in the file bin, the same path resolves to the bin entry. other.scp is not in
  // the bin, so it still comes from the folder.
  Run(u"FileToBin(pack.zip) RunStartupScript(scripts\\intro.scp) RunStartupScript(other.scp)");
  EXPECT_EQ(log.Lines(), (std::vector<std::u16string>{
                             u"CZyCompressedBin reader diagnostic parsing::pack.zip",
                             u"CZyCompressedBin reader diagnostic parsing count: 1",
                             u"RunStartupScript Processing file::scripts\\intro.scp",
                             u"from bin",
                             u"line two",
                             u"RunStartupScript Processing file::other.scp",
                             u"only loose",
                         }));
}

TEST_F(AssetCommandsTest, FileToBinRefusesASecondBinOfTheSameNameAndMissingFiles) {
  scratch.MakeFile("pack.zip", MakeZip({{"a", "1"}}));
  // The repeat of pack.zip is refused by name, and none.zip cannot be read. Neither refusal adds a
  // bin.
  Run(u"FileToBin(pack.zip) FileToBin(pack.zip) FileToBin(none.zip)");
  EXPECT_TRUE(log.Contains(u"FileToBin AddBinFromFile() error::pack.zip"));
  EXPECT_TRUE(log.Contains(u"FileToBin cannot read file::none.zip"));
  ASSERT_NE(assets.FileBin(), nullptr);
  EXPECT_EQ(assets.FileBin()->Count(), 1u);
}

// The file bin does not exist until EnableBinFileLoading; a second call keeps the existing bin
// instead of replacing it.
TEST_F(AssetCommandsTest, EnableBinFileLoadingCreatesTheBinOnce) {
  EXPECT_EQ(assets.FileBin(), nullptr);
  Run(u"EnableBinFileLoading()");
  ZyFileBin* bin = assets.FileBin();
  ASSERT_NE(bin, nullptr);
  Run(u"EnableBinFileLoading()");
  EXPECT_EQ(assets.FileBin(), bin);
}

TEST_F(AssetCommandsTest, WaitOnBinWithoutStreamingRunsTheScriptAtOnce) {
  // No streaming path is set, so WaitOnBin posts its script immediately, logs why, and leaves
  // nothing awaited.
  Run(u"WaitOnBin(pack.zip,Log(ready),500)");
  EXPECT_EQ(Pending(), std::vector<std::u16string>{u"Log(ready)"});
  EXPECT_TRUE(log.Contains(
      u"ProcessPendingCommands-CMD_WaitOnBin Wait on bin Request Ignored because streaming is not "
      u"enabled but script was still executed::pack.zip"));
  EXPECT_TRUE(assets.AwaitedBin().empty());
}

TEST_F(AssetCommandsTest, WaitOnBinWithStreamingCompletesWhenTheBinArrives) {
  scratch.MakeFile("pack.zip", MakeZip({{"a", "1"}}));
  Run(u"SetStreamingPath(http://127.0.0.1/content/) EnableBinFileLoading() "
      u"WaitOnBin(pack.zip,Log(ready),500)");
  EXPECT_EQ(assets.StreamingPath(), u"http://127.0.0.1/content/");
  EXPECT_EQ(assets.AwaitedBin(), u"pack.zip");
  processor.PostCommandText(u"Log(held back)");
  // While a bin is awaited, one processing call is skipped and returns false, and the posted text
  // stays queued.
  EXPECT_FALSE(processor.ProcessPendingCommands(10)) << "the next processing is skipped";
  EXPECT_EQ(Pending(), std::vector<std::u16string>{u"Log(held back)"});
  processor.Pending().Clear();

  // The bin is absent and no download progress query is set, so CheckAwaitedBin has nothing to
  // report and posts nothing.
  assets.CheckAwaitedBin(Poster(), 100, 100);
  EXPECT_TRUE(Pending().empty()) << "no bin yet, no downloader to ask";

  Run(u"FileToBin(pack.zip)");
  // Now that the bin is loaded, the awaited script is posted, followed by the text that closes the
  // progress menu, and the wait is cleared.
  assets.CheckAwaitedBin(Poster(), 200, 200);
  EXPECT_EQ(Pending(), (std::vector<std::u16string>{
                           u"Log(ready)",
                           u"UISetText(UI_PROGRESSGLOBAL,Complete) TurnMenuOff(UI_PROGRESSGLOBAL)"}));
  EXPECT_TRUE(assets.AwaitedBin().empty());
}

// The downloader is asked for the bytes so far; the text is rebuilt only
// when more than 50 ms of game clock passed since the last one.
TEST_F(AssetCommandsTest, AwaitedBinShowsDownloadProgressAtMostEvery50Ms) {
  uint32_t received = 0;
  assets.SetDownloadProgressQuery([&](std::u16string_view name) {
    EXPECT_EQ(name, u"pack.zip");
    return received;
  });
  Run(u"SetStreamingPath(http://127.0.0.1/) EnableBinFileLoading()");
  // This helper sets the byte count, runs one check at the given game time, and returns only the
  // progress text between the menu commands, or "<nothing>" when the check posted nothing.
  auto shown_at = [&](uint32_t bytes, uint32_t ms) -> std::u16string {
    processor.Pending().Clear();
    received = bytes;
    assets.CheckAwaitedBin(Poster(), ms, ms);
    const auto texts = Pending();
    if (texts.empty()) return u"<nothing>";
    const std::u16string head = u"TurnMenuOn(UI_PROGRESSGLOBAL) UISetText(UI_PROGRESSGLOBAL,";
    const std::u16string tail = u") UISetPosition(UI_PROGRESSGLOBAL,BOTTOMRIGHT,0)";
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].starts_with(head) && texts[0].ends_with(tail)) << Utf16ToUtf8(texts[0]);
    return texts[0].substr(head.size(), texts[0].size() - head.size() - tail.size());
  };

  // With a third argument of 0, progress is shown in whole kilobytes of 1000 bytes: 2999 shows 2
  // and 5000 shows 5.
  Run(u"WaitOnBin(pack.zip,Log(ready),0)");
  EXPECT_EQ(shown_at(2999, 51), u"KB Downloaded:,2");
  // At 101 only 50 ms have passed since 51, which is not more than 50, so nothing is rebuilt. At
  // 102, 51 ms have passed and the text is shown.
  EXPECT_EQ(shown_at(5000, 101), u"<nothing>");
  EXPECT_EQ(shown_at(5000, 102), u"KB Downloaded:,5");

  Run(u"WaitOnBin(pack.zip,Log(ready),300)");
  // With a nonzero third argument, progress becomes a truncated percentage of it: 200999 bytes
  // against 300 shows 66, and 100000 against 400 shows 25.
  EXPECT_EQ(shown_at(200999, 1000), u"Buffering:,66,%");
  Run(u"WaitOnBin(pack.zip,Log(ready),400)");
  EXPECT_EQ(shown_at(100000, 1000), u"Buffering:,25,%");
}

TEST_F(AssetCommandsTest, OnlyOneLoadBatchAtATime) {
  // The first batch names a missing file and has a per-step script and a completion script. The
  // second request arrives while the first is still current, so it is refused and logged.
  Run(u"LoadAsychronous(Log(tick),Log(first done),missing.dvb) "
      u"LoadAsychronous(,Log(second done),other.dvb)");
  EXPECT_TRUE(log.Contains(u"LoadAsychronous refused, a load batch is still running:other.dvb"));
  StepBatchToCompletion();
  // The missing file is reported under the "Assets/" prefix given to AssetSystem at construction.
  EXPECT_TRUE(log.Contains(u"Threaded Loader cannot find file::Assets/missing.dvb"));
  EXPECT_EQ(Pending().back(), u"Log(first done)");

  // Completion clears the current batch, so the same request that was refused before now starts.
  Run(u"LoadAsychronous(,Log(second done),other.dvb)");
  StepBatchToCompletion();
  EXPECT_EQ(Pending().back(), u"Log(second done)") << "a new batch can start after completion";
}

TEST_F(AssetCommandsTest, AssetPathPrefixesTheBatchFiles) {
  // SetAssetPath replaces the construction prefix, and the new prefix is joined as given,
  // backslash included.
  Run(u"SetAssetPath(Content\\) LoadAsychronous(,,gone.zyx)");
  StepBatchToCompletion();
  EXPECT_TRUE(log.Contains(u"Threaded Loader cannot find file::Content\\gone.zyx"));
}

TEST_F(AssetCommandsTest, GetAsyncLoadProgressSetsTheValueOrSaysWhy) {
  // No batch exists yet, so even an existing value `p` is left unset and the reason is logged.
  Run(u"AddDynInt(p,7) GetAsyncLoadProgress(p)");
  EXPECT_TRUE(log.Contains(u"GetAsyncLoadProgress async batch not initialized::p"));

  Run(u"LoadAsychronous(,,missing.dvb)");
  // The batch is not stepped here, only waited on, so it stays current while its one file finishes
  // on the worker.
  ASSERT_TRUE(WaitUntil([&] { return assets.CurrentBatch()->PendingFiles() == 0; }));
  Run(u"GetAsyncLoadProgress(p) GetAsyncLoadProgress(q)");
  int32_t p = 0;
  ASSERT_TRUE(processor.DynValues().GetInt(u"p", p));
  EXPECT_EQ(p, 50) << "one file finished of one";
  // `q` was never created with AddDynInt, so setting it fails and is logged by name.
  EXPECT_TRUE(log.Contains(u"GetAsyncLoadProgress setvalue cannot find id::q"));
}

// Each command is given two arguments, fewer than it needs. The log line carries the count
// received, and nothing else is logged.
TEST_F(AssetCommandsTest, TooFewArgumentsAreLoggedWithTheCount) {
  const struct {
    const char16_t* text;
    const char16_t* line;
  } cases[] = {
      {u"WaitOnBin(a,b)", u"ProcessPendingCommands-CMD_WaitOnBin incorrect parameter count: 2"},
      {u"LoadAsychronous(a,b)",
       u"ProcessPendingCommands-CMD_LoadAsychronous incorrect parameter count: 2"},
  };
  for (const auto& c : cases) {
    log.Clear();
    Run(c.text);
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>{c.line}) << Utf16ToUtf8(c.text);
  }
  // The short LoadAsychronous call never started a batch.
  EXPECT_EQ(assets.CurrentBatch(), nullptr);
}

}  // namespace
}  // namespace zy
