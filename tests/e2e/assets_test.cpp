// Assets end to end: a ZIP archive made by the test becomes a file bin whose
// script the client runs, an awaited bin completes in the tick, load batches
// report missing files and still run their completion script, one batch at
// a time, progress reaches a dynamic value, and a batch still loading at
// shutdown is stopped before anything else goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/zip_writer.hpp"
#include "e2e/client_test.hpp"

namespace zy::e2e {
namespace {

using AssetsTest = ClientTest;

TEST_F(AssetsTest, ScriptInsideAFileBinRunsAheadOfALooseFile) {
  ClientRunOptions options;
  options.files["pack.zip"] = testing::MakeZip(
      {{"scripts/inner.scp", "Log(from bin)\r\nLog(second line)\r\n"}, {"readme.txt", "x"}});
  options.files["Scripts/Inner.scp"] = "Log(loose file)\n";
  const auto& run = Run(
      "FileToBin(pack.zip)\n"
      "FileToBin(pack.zip)\n"
      "RunStartupScript(Scripts\\Inner.scp)\n"
      "QuitApp()\n",
      options);
  EXPECT_TRUE(run.HasLine("CZyCompressedBin reader diagnostic parsing::pack.zip")) << run.log;
  EXPECT_TRUE(run.HasLine("CZyCompressedBin reader diagnostic parsing count: 2"));
  EXPECT_TRUE(run.HasLine("FileToBin AddBinFromFile() error::pack.zip"));
  ASSERT_TRUE(run.HasLine("from bin")) << run.log;
  EXPECT_EQ(run.LineIndex("second line"), run.LineIndex("from bin") + 1);
  EXPECT_FALSE(run.HasLine("loose file"));
}

// With streaming on, the script waits for the bin; the tick runs it once a
// bin of that name is in the file bin.
TEST_F(AssetsTest, AwaitedBinRunsItsScriptOnceTheBinIsThere) {
  ClientRunOptions options;
  options.files["pack.zip"] = testing::MakeZip({{"a.txt", "a"}});
  const auto& run = Run(
      "SetStreamingPath(http://127.0.0.1/) EnableBinFileLoading() "
      "WaitOnBin(pack.zip,Log(bin ready) QuitApp(),0)\n"
      "Log(waiting)\n"
      "FileToBin(pack.zip)\n",
      options);
  ASSERT_TRUE(run.HasLine("bin ready")) << run.log;
  EXPECT_LT(run.LineIndex("CZyCompressedBin reader diagnostic parsing::pack.zip"),
            run.LineIndex("bin ready"));
  EXPECT_FALSE(run.HasLine(
      "ProcessPendingCommands-CMD_WaitOnBin Wait on bin Request Ignored because streaming is not "
      "enabled but script was still executed::pack.zip"));
}

TEST_F(AssetsTest, BatchWithAMissingFileStillCompletesAndASecondBatchIsRefused) {
  const auto& run = Run(
      "LoadAsychronous(Log(tick),Log(batch done) QuitApp(),missing.dvb)\n"
      "LoadAsychronous(,Log(second done),other.dvb)\n");
  EXPECT_TRUE(run.HasLine("Threaded Loader cannot find file::Assets\\missing.dvb")) << run.log;
  EXPECT_TRUE(run.HasLine("LoadAsychronous refused, a load batch is still running:other.dvb"));
  ASSERT_TRUE(run.HasLine("batch done")) << run.log;
  EXPECT_LT(run.LineIndex("tick"), run.LineIndex("batch done"));
  EXPECT_FALSE(run.HasLine("second done"));
  EXPECT_FALSE(run.HasLine("Threaded Loader cannot find file::Assets\\other.dvb"));
}

// Big loose files keep the worker busy for a while (each read takes time),
// so the batch is usually still loading when these scripts look at it.
ClientRunOptions WithBigFile() {
  ClientRunOptions options;
  options.files["Assets/big.dvb"] = std::string(16 << 20, 'z');
  return options;
}

// Read right after the start and by the per-tick script: the value only
// grows, stays below 100, and once the batch is gone the command says so.
TEST_F(AssetsTest, ProgressIsReadIntoADynamicValue) {
  const auto& run = Run(
      "AddDynInt(p,-1)\n"
      "LoadAsychronous(GetAsyncLoadProgress(p) Log(progress,&p),QuitApp(),big.dvb,big.dvb)\n"
      "GetAsyncLoadProgress(p)\n"
      "Log(progress,&p)\n",
      WithBigFile());
  EXPECT_TRUE(run.HasLine("GetAsyncLoadProgress async batch not initialized::p")) << run.log;
  const auto progress = LinesStartingWith("progress");
  ASSERT_GE(progress.size(), 2u) << run.log;
  int last = 0;
  for (const auto& line : progress) {
    const int value = std::stoi(line.substr(8));
    EXPECT_TRUE(value == 0 || value == 33 || value == 66) << line;
    EXPECT_GE(value, last) << line;
    last = value;
  }
}

// Whatever the batch was doing, none of it happens once the shutdown has
// moved past the loader.
TEST_F(AssetsTest, QuittingWhileABatchLoadsStopsTheLoaderFirst) {
  std::string files;
  for (int i = 0; i < 30; ++i) files += ",big.dvb,missing" + std::to_string(i) + ".dvb";
  const auto& run = Run("LoadAsychronous(,Log(never)" + files + ") QuitApp()\n", WithBigFile());
  const int loader = run.LineIndex("deleting async loader is in process before other objects");
  const int next = run.LineIndex("deleting supported resolutions");
  ASSERT_GE(loader, 0) << run.log;
  ASSERT_GT(next, loader);
  for (size_t i = static_cast<size_t>(next); i < run.logLines.size(); ++i) {
    EXPECT_NE(run.logLines[i].rfind("Threaded Loader", 0), 0u) << run.logLines[i];
  }
  EXPECT_FALSE(run.HasLine("Max parameter Limit reached 74")) << "the batch must start";
  EXPECT_EQ(run.logLines.back(), "delete complete");
  EXPECT_FALSE(run.HasLine("never"));
}

}  // namespace
}  // namespace zy::e2e
