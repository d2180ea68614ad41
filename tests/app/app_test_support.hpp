// Shared helpers of the application shell tests: log capture, a clock that
// records its sleeps, an input layer that records what reaches it, and an
// engine built without a surface.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/engine.hpp"
#include "app/input_layer.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "support/captured_log.hpp"
#include "platform/scratch_folder.hpp"
#include "platform/text.hpp"

namespace zy::testing {


// A fake clock that also records every sleep, so a yield (a sleep of 0) can
// be told apart from no sleep at all.
class SleepRecordingClock : public FakeClock {
 public:
  using FakeClock::FakeClock;
  void SleepMs(uint32_t ms) override {
    sleeps.push_back(ms);
    FakeClock::SleepMs(ms);
  }
  std::vector<uint32_t> sleeps;
};

// Records each call as text ("down 308", "up 27", "move 1 2 800 600") and
// reports the mouse-lock flags the test sets.
class RecordingInput : public InputLayer {
 public:
  struct Shared {
    std::vector<std::string> events;
    bool mouseLocked = false;
    bool secondLock = false;
    int updates = 0;
  };
  explicit RecordingInput(Shared& shared) : m_shared(shared) {}

  void KeyDown(int code) override { Add("down " + std::to_string(code)); }
  void KeyPress(int code) override { Add("press " + std::to_string(code)); }
  void KeyUp(int code) override { Add("up " + std::to_string(code)); }
  void MouseMove(int x, int y, int width, int height) override {
    Add("move " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
        " " + std::to_string(height));
  }
  void MouseButton(int button, bool down) override {
    Add("button " + std::to_string(button) + (down ? " down" : " up"));
  }
  void MouseWheel(int delta) override { Add("wheel " + std::to_string(delta)); }
  void Update() override { ++m_shared.updates; }
  bool MouseLocked() const override { return m_shared.mouseLocked; }
  bool SecondLockSet() const override { return m_shared.secondLock; }

 private:
  void Add(std::string event) { m_shared.events.push_back(std::move(event)); }
  Shared& m_shared;
};

// The texts waiting in the engine's pending queue, head first.
inline std::vector<std::u16string> PendingTexts(ZyEngine& engine) {
  std::vector<std::u16string> texts;
  engine.Commands().Pending().RemoveIf([&texts](const PendingCommand& record) {
    texts.push_back(record.text);
    return false;
  });
  return texts;
}

// An engine on a fake clock, initialised without a surface (no window, no
// GL), with the log captured and the current directory and the per-user
// folder inside a scratch folder, so nothing is written anywhere else.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kStartMs = 1000;

  EngineTest() : cwd(scratch.Path()) {
    scratch.MakeFolder("user");
    folders.user = scratch.Engine("user") + u"/";
  }

  void SetUp() override {
    engine = std::make_unique<ZyEngine>(clock);
    ASSERT_TRUE(engine->Initialize(nullptr, 32, folders));
    // Tests count and inspect the texts they queue themselves.
    engine->Commands().Pending().Clear();
  }

  // Runs command text at once, the way a handler runs a nested text.
  void Run(std::u16string_view text) { engine->Commands().RunText(text); }
  void Post(std::u16string_view text) { engine->Commands().PostCommandText(text); }

  ScratchFolder scratch;
  ScopedCurrentDirectory cwd;
  CapturedLog log;
  SleepRecordingClock clock{kStartMs};
  EngineFolders folders;
  std::unique_ptr<ZyEngine> engine;
};

}  // namespace zy::testing
