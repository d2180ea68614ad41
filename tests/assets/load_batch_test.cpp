// The load batch with fake kind handlers: files load one at a time in the
// order given, progress follows the finished count, the main-thread steps
// run the per-tick script, the texture phase and the completion, and a batch
// destroyed early stops its worker before returning.
#include "assets/load_batch.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "assets/asset_test_support.hpp"
#include "assets/file_io.hpp"
#include "assets/pending_textures.hpp"
#include "platform/scratch_folder.hpp"

namespace zy {
namespace {

using testing::WaitUntil;

struct Named : AssetObject {
  explicit Named(std::u16string n) : name(std::move(n)) {}
  std::u16string name;
};

// Lets the test release the handler's loads one by one.
class Gate {
 public:
  void Pass(const std::atomic<bool>& cancel) {
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_waiting;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_open > 0 || cancel; });
    if (m_open > 0) --m_open;
    --m_waiting;
  }
  void Open(int count = 1) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open += count;
    m_changed.notify_all();
  }
  // Wakes a waiter so it sees the cancel flag.
  void Nudge() { m_changed.notify_all(); }
  int Waiting() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waiting;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_open = 0;
  int m_waiting = 0;
};

class FakeTextures : public PendingTextures {
 public:
  int PendingCount() const override { return pending; }
  void InitializeOne() override {
    --pending;
    ++initialized;
  }
  int pending = 0;
  int initialized = 0;
};

class LoadBatchTest : public ::testing::Test {
 protected:
  LoadBatchTest() : cwd(scratch.Path()) {}

  // Record files of this extension load as a Named holding the first text
  // of the file; media files as a Named holding the path.
  void RegisterRecorder(const std::u16string& ext, Gate* gate = nullptr) {
    kinds.Register(ext, {[this, gate](const AssetLoadContext& c) -> std::unique_ptr<AssetObject> {
                           if (gate) gate->Pass(c.cancel);
                           std::lock_guard<std::mutex> lock(loadsLock);
                           loads.push_back(c.path);
                           if (c.cancel) return nullptr;
                           return std::make_unique<Named>(c.path);
                         },
                         [this](LoadedAsset& a) { integrated.push_back(a.name); }});
  }
  std::unique_ptr<LoadBatch> Make(std::vector<std::u16string> files, std::u16string per_tick = u"",
                                  std::u16string done = u"Log(done)") {
    auto batch = std::make_unique<LoadBatch>(std::move(per_tick), std::move(done),
                                             std::move(files),
                                             LoadSources{u"Assets\\", nullptr, &kinds});
    batch->Start();
    return batch;
  }
  bool Step(LoadBatch& batch) {
    return batch.Step([this](std::u16string_view t) { posted.emplace_back(t); }, &textures);
  }
  // Steps (as ticks would) until the batch completes, within the bounded wait.
  void StepToCompletion(LoadBatch& batch) {
    ASSERT_TRUE(WaitUntil([&] { return Step(batch); })) << "batch never completed";
  }

  testing::AssetLog log;
  testing::ScratchFolder scratch;
  testing::ScopedCurrentDirectory cwd;
  AssetKindTable kinds;
  FakeTextures textures;
  std::mutex loadsLock;
  std::vector<std::u16string> loads;
  std::vector<std::u16string> integrated;
  std::vector<std::u16string> posted;
};

TEST_F(LoadBatchTest, MissingFileIsLoggedAndTheBatchStillCompletes) {
  auto batch = Make({u"missing.dvb"}, u"Log(tick)");
  StepToCompletion(*batch);
  EXPECT_TRUE(log.Contains(u"Threaded Loader cannot find file::Assets\\missing.dvb"));
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back(), u"Log(done)");
  EXPECT_EQ(posted.front(), u"Log(tick)") << "the per-tick script is queued on every step";
}

TEST_F(LoadBatchTest, FilesLoadInOrderAndOnlyRecognisedKindsReachHandlers) {
  scratch.MakeFile("Assets/a.dvb", "A");
  scratch.MakeFile("Assets/b.dvb", "B");
  RegisterRecorder(u"dvb");
  RegisterRecorder(u"wav");
  RegisterRecorder(u"txt");  // not a kind the loader loads
  auto batch = Make({u"b.dvb", u"notes.txt", u"a.dvb", u"hit.wav", u"noext"});
  StepToCompletion(*batch);
  EXPECT_EQ(loads, (std::vector<std::u16string>{u"Assets\\b.dvb", u"Assets\\a.dvb",
                                                u"Assets\\hit.wav"}));
  EXPECT_EQ(integrated, (std::vector<std::u16string>{u"b.dvb", u"a.dvb", u"hit.wav"}));
  EXPECT_TRUE(log.Contains(u"Async complete::Assets\\hit.wav"));
  EXPECT_FALSE(log.AnyStartsWith(u"Threaded Loader")) << "media files are not opened by the loader";
}

TEST_F(LoadBatchTest, KindsWithoutHandlersLoadNothingAndStillComplete) {
  scratch.MakeFile("Assets/w.zyx", "W");
  auto batch = Make({u"w.zyx", u"s.ogg", u"t.png"});
  StepToCompletion(*batch);
  EXPECT_TRUE(log.Contains(u"Async complete::Assets\\s.ogg"));
  EXPECT_TRUE(log.Contains(u"Async complete::Assets\\t.png"));
  EXPECT_EQ(posted, std::vector<std::u16string>{u"Log(done)"}) << "no world, no companion script";
}

TEST_F(LoadBatchTest, ProgressCountsFinishedFilesOutOfFilesPlusOne) {
  scratch.MakeFile("Assets/one.zyx", "1");
  scratch.MakeFile("Assets/two.zyx", "2");
  Gate gate;
  RegisterRecorder(u"zyx", &gate);
  auto batch = Make({u"one.zyx", u"two.zyx"});
  ASSERT_TRUE(WaitUntil([&] { return gate.Waiting() == 1; }));
  EXPECT_EQ(batch->Progress(), 0);
  EXPECT_FALSE(Step(*batch));

  gate.Open();
  ASSERT_TRUE(WaitUntil([&] { return batch->PendingFiles() == 1 && gate.Waiting() == 1; }));
  EXPECT_EQ(batch->Progress(), 33);
  EXPECT_FALSE(Step(*batch));

  gate.Open();
  ASSERT_TRUE(WaitUntil([&] { return batch->PendingFiles() == 0; }));
  EXPECT_EQ(batch->Progress(), 66) << "never 100 while the batch exists";
  EXPECT_TRUE(Step(*batch));
}

TEST_F(LoadBatchTest, WorldFilesQueueTheirCompanionScriptBeforeTheCompletionScript) {
  scratch.MakeFile("Assets/level.zyx", "L");
  scratch.MakeFile("Assets/worlds/Cave.v2.zyx", "C");
  RegisterRecorder(u"zyx");
  auto batch = Make({u"level.zyx", u"worlds\\Cave.v2.zyx"});
  StepToCompletion(*batch);
  EXPECT_EQ(posted, (std::vector<std::u16string>{u"RunCmd(RunStartupScript(level.scp),10)",
                                                 u"RunCmd(RunStartupScript(worlds\\Cave.v2.scp),10)",
                                                 u"Log(done)"}));
  EXPECT_TRUE(log.Contains(u"LoadSystemFile loaded:level.zyx"));
  EXPECT_EQ(integrated.size(), 2u);
}

// While files load, one texture per step; once they are all in, the waiting
// textures are counted and created one per step before the results go in.
TEST_F(LoadBatchTest, TexturesAreCreatedOnePerStepBeforeCompletion) {
  scratch.MakeFile("Assets/m.dvb", "M");
  Gate gate;
  RegisterRecorder(u"dvb", &gate);
  textures.pending = 5;
  auto batch = Make({u"m.dvb"});
  ASSERT_TRUE(WaitUntil([&] { return gate.Waiting() == 1; }));
  EXPECT_FALSE(Step(*batch));
  EXPECT_FALSE(Step(*batch));
  EXPECT_EQ(textures.initialized, 2);

  gate.Open();
  ASSERT_TRUE(WaitUntil([&] { return batch->PendingFiles() == 0; }));
  EXPECT_FALSE(Step(*batch));
  EXPECT_EQ(batch->TextureCount(), 3.0f);
  EXPECT_FALSE(Step(*batch));
  EXPECT_FALSE(Step(*batch));
  EXPECT_EQ(batch->TexturesInitialized(), 3.0f);
  EXPECT_TRUE(integrated.empty()) << "results wait for the textures";
  EXPECT_TRUE(Step(*batch));
  EXPECT_EQ(textures.initialized, 5);
  EXPECT_EQ(integrated.size(), 1u);
}

TEST_F(LoadBatchTest, DestroyingABatchEarlyStopsAndJoinsItsWorker) {
  for (const char* f : {"Assets/a.dvb", "Assets/b.dvb", "Assets/c.dvb"}) scratch.MakeFile(f, "x");
  Gate gate;
  RegisterRecorder(u"dvb", &gate);
  auto batch = Make({u"a.dvb", u"b.dvb", u"c.dvb"});
  ASSERT_TRUE(WaitUntil([&] { return gate.Waiting() == 1; }));
  std::thread nudger([&] {
    // The cancel flag is set inside the destructor; keep waking the handler.
    while (gate.Waiting() > 0) {
      gate.Nudge();
      std::this_thread::yield();
    }
  });
  batch.reset();
  nudger.join();
  EXPECT_EQ(loads, std::vector<std::u16string>{u"Assets\\a.dvb"}) << "later files never start";
  EXPECT_TRUE(integrated.empty());
}

}  // namespace
}  // namespace zy
