// The pending command queue and its per-tick processing, on manual clocks.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/text.hpp"
#include "script_test_support.hpp"

namespace zy {
namespace {

using Lines = std::vector<std::u16string>;

// Thin wrappers so each test reads as Post, Process and Queued. The clocks and the log come from
// the ProcessorTest base, and the tests advance the clocks by hand.
class PendingQueueTest : public testing::ProcessorTest {
 protected:
  bool Post(std::u16string_view text, const PostOptions& options = {}) {
    return processor.PostCommandText(text, options);
  }
  // As the tests below use it, the result is true when processing stopped at max_count, and false
  // when the queue ran dry first or the call was skipped.
  bool Process(int max_count = ZyCommandProcessor::kTickCommandLimit) {
    return processor.ProcessPendingCommands(max_count);
  }
  size_t Queued() { return processor.Pending().Size(); }
};

// Trace: the text is posted at time 1000, and the clock reaches 2000 before the first Process,
// which records 2000 as the start. At 2250 the elapsed 250 only equals the delay, so the record
// waits. At 2251 it runs, so the delay must be strictly exceeded.
TEST_F(PendingQueueTest, DelayPrefixCountsFromFirstExamination) {
  clocks.Advance(1000);
  ASSERT_TRUE(Post(u"@250 Log(a)"));
  EXPECT_EQ(Queued(), 1u);
  clocks.Advance(1000);  // time before the first examination does not count
  Process();             // first examination: takes the start time only
  EXPECT_EQ(log.Lines(), Lines{});
  clocks.Advance(250);
  Process();  // exactly the delay: not yet
  EXPECT_EQ(log.Lines(), Lines{});
  clocks.Advance(1);
  Process();
  EXPECT_EQ(log.Lines(), Lines{u"a"});
  EXPECT_EQ(Queued(), 0u);
}

// The "@" prefix forces queuing even when immediate is asked for. Nothing logs until a processing
// call finds more than 10 units past the start taken by the first call.
TEST_F(PendingQueueTest, DelayPrefixIsQueuedEvenWhenImmediate) {
  ASSERT_TRUE(Post(u"@10 Log(a)", {.immediate = true}));
  EXPECT_EQ(log.Lines(), Lines{});
  EXPECT_EQ(Queued(), 1u);
  Process();
  clocks.Advance(11);
  Process();
  EXPECT_EQ(log.Lines(), Lines{u"a"});
}

// The prefix's delay of 0 replaces the option's 500, so one call runs the text without any clock
// advance.
TEST_F(PendingQueueTest, DelayPrefixOverridesDelayOption) {
  Post(u"@0 Log(a)", {.delay = 500});
  Process();
  EXPECT_EQ(log.Lines(), Lines{u"a"});
}

TEST_F(PendingQueueTest, ImmediateRunsEveryStatementAtOnce) {
  ASSERT_TRUE(Post(u"Log(a) Log(b)", {.immediate = true}));
  EXPECT_EQ(log.Lines(), (Lines{u"a", u"b"}));
  EXPECT_EQ(Queued(), 0u);
}

// A text that is empty or starts with "/" (including "//") is refused with false, whether it is
// queued or immediate. It never reaches the queue or the log.
TEST_F(PendingQueueTest, EmptyAndSlashTextsAreDropped) {
  EXPECT_FALSE(Post(u""));
  EXPECT_FALSE(Post(u"/Log(a)"));
  EXPECT_FALSE(Post(u"// Log(a)", {.immediate = true}));
  EXPECT_EQ(Queued(), 0u);
  EXPECT_EQ(log.Lines(), Lines{});
}

// Records without a delay run in posting order within one call. Three records are below the
// default limit, so the call reports false.
TEST_F(PendingQueueTest, DelayZeroRunsNextProcessingInQueueOrder) {
  Post(u"Log(a)");
  Post(u"Log(b)");
  Post(u"Log(c)");
  EXPECT_EQ(log.Lines(), Lines{});
  EXPECT_FALSE(Process());  // ran dry before the maximum
  EXPECT_EQ(log.Lines(), (Lines{u"a", u"b", u"c"}));
}

// kNextWalkDelay holds a record through the first processing pass and releases it on the second,
// with no clock change needed.
TEST_F(PendingQueueTest, NextWalkDelayRunsOnSecondWalk) {
  Post(u"Log(a)", {.delay = kNextWalkDelay});
  Process();
  EXPECT_EQ(log.Lines(), Lines{});
  Process();  // no time has passed
  EXPECT_EQ(log.Lines(), Lines{u"a"});
}

// With a limit of 1, the not-ready head is passed over without using the slot, and b takes the
// single slot, so the call reports true with c left. After 101 units, "late" still stands ahead of
// c and runs first, followed by c and the newly posted d.
TEST_F(PendingQueueTest, NotReadyHeadDoesNotBlockAndKeepsItsPlace) {
  Post(u"Log(late)", {.delay = 100});
  Post(u"Log(b)");
  Post(u"Log(c)");
  EXPECT_TRUE(Process(1));
  EXPECT_EQ(log.Lines(), Lines{u"b"});
  clocks.Advance(101);
  Post(u"Log(d)");
  Process();
  EXPECT_EQ(log.Lines(), (Lines{u"b", u"late", u"c", u"d"}));
}

// Eleven records against a limit of ten: the first call runs ten and reports true, and the second
// runs the last one, "10", and reports false.
TEST_F(PendingQueueTest, ElevenTextsTakeTwoTicks) {
  for (int i = 0; i < 11; ++i) Post(u"Log(" + FormatInt(i) + u")");
  EXPECT_TRUE(Process(10));
  EXPECT_EQ(log.Lines().size(), 10u);
  EXPECT_EQ(Queued(), 1u);
  EXPECT_FALSE(Process(10));
  ASSERT_EQ(log.Lines().size(), 11u);
  EXPECT_EQ(log.Lines().back(), u"10");
}

TEST_F(PendingQueueTest, EmptyQueueProcessesNothing) { EXPECT_FALSE(Process()); }

// An anchor taken from the current head places later posts in front of that head, in their order
// of posting, so s1 and s2 land before x and y. An atFront post goes before everything, including
// the anchored texts.
TEST_F(PendingQueueTest, AnchorKeepsScriptTextsAheadOfEarlierOnes) {
  Post(u"Log(x)");
  Post(u"Log(y)");
  const PendingAnchor anchor = processor.Pending().HeadAnchor();
  Post(u"Log(s1)", {.anchor = anchor});
  Post(u"Log(s2)", {.anchor = anchor});
  Post(u"Log(front)", {.atFront = true});
  Process();
  EXPECT_EQ(log.Lines(), (Lines{u"front", u"s1", u"s2", u"x", u"y"}));
}

// On an empty queue HeadAnchor gives 0, and posting with that anchor acts as a plain append, so s1
// still precedes s2.
TEST_F(PendingQueueTest, EmptyQueueHasNoAnchor) {
  EXPECT_EQ(processor.Pending().HeadAnchor(), 0u);
  Post(u"Log(s1)", {.anchor = processor.Pending().HeadAnchor()});
  Post(u"Log(s2)");
  Process();
  EXPECT_EQ(log.Lines(), (Lines{u"s1", u"s2"}));
}

// realTime makes the delay count on the real clock. 500 game units release only the game-timed
// record, and the real-timed one needs its own 101 real units.
TEST_F(PendingQueueTest, GameAndRealClocksAreSeparate) {
  Post(u"Log(real)", {.delay = 100, .realTime = true});
  Post(u"Log(game)", {.delay = 100});
  Process();
  clocks.game += 500;
  Process();
  EXPECT_EQ(log.Lines(), Lines{u"game"});
  clocks.real += 101;
  Process();
  EXPECT_EQ(log.Lines(), (Lines{u"game", u"real"}));
}

// Starting at 0xFFFFFF00 and adding 0x100 wraps the game clock to 0. The unsigned difference 0 -
// 0xFFFFFF00 is 0x100, that is 256, which is past the delay of 100, so the record runs after the
// wrap.
TEST_F(PendingQueueTest, ClockWrapIsComparedUnsigned) {
  clocks.game = 0xFFFFFF00u;
  Post(u"Log(a)", {.delay = 100});
  Process();
  clocks.game += 0x100;  // wraps to 0
  Process();
  EXPECT_EQ(log.Lines(), Lines{u"a"});
}

TEST_F(PendingQueueTest, RemoveAllScriptsWithDelay) {
  Post(u"Log(now)");
  Post(u"Log(d100)", {.delay = 100});
  Post(u"@100 Log(prefixed100)");
  Post(u"Log(real100)", {.delay = 100, .realTime = true});
  Post(u"Log(d200)", {.delay = 200});

  // The second argument is read as an unsigned number with hex allowed, so 0x64 selects delay 100.
  // The game-timed, the prefixed and the real-timed records with that delay all go, leaving "now"
  // and the 200 record.
  processor.RunText(u"RemoveAllScriptsWithDelay(x,0x64)");  // unsigned: 100
  EXPECT_EQ(Queued(), 2u);

  // With no arguments every delayed record goes, whatever its value or clock. Only the undelayed
  // "now" is left, and it runs later.
  processor.RunText(u"RemoveAllScriptsWithDelay()");  // every delayed record
  EXPECT_EQ(Queued(), 1u);
  Process();
  clocks.Advance(1000);
  Process();
  EXPECT_EQ(log.Lines(), Lines{u"now"});
}

// SetSkipNext makes the following processing call do nothing and return false, leaving "a" queued
// for the call after it.
TEST_F(PendingQueueTest, SkipNextSkipsExactlyOneCall) {
  Post(u"Log(a)");
  processor.SetSkipNext();
  EXPECT_FALSE(Process());
  EXPECT_EQ(log.Lines(), Lines{});
  Process();
  EXPECT_EQ(log.Lines(), Lines{u"a"});
}

// Set while a call is running, the flag lets that call finish its records
// and skips the next call.
TEST_F(PendingQueueTest, SkipNextSetByAHandlerAffectsTheNextCall) {
  processor.RegisterHandler(u"WaitOnBin", [](const CommandCall& call) {
    call.Processor().SetSkipNext();
  });
  Post(u"WaitOnBin(x)");
  Post(u"Log(a)");
  Process();
  EXPECT_EQ(log.Lines(), Lines{u"a"});
  Post(u"Log(b)");
  // The flag that WaitOnBin set during the previous call takes effect here: b stays queued and the
  // call returns false.
  EXPECT_FALSE(Process());
  EXPECT_EQ(log.Lines(), Lines{u"a"});
  Process();
  EXPECT_EQ(log.Lines(), (Lines{u"a", u"b"}));
}

// A handler that posts during processing appends behind the records already queued, so "a" runs
// before "posted", and the same call still reaches the new record.
TEST_F(PendingQueueTest, HandlerMayPostWhileTheQueueIsProcessed) {
  processor.RegisterHandler(u"CreateEntity", [](const CommandCall& call) {
    call.Processor().PostCommandText(u"Log(posted)");
  });
  Post(u"CreateEntity(x)");
  Post(u"Log(a)");
  Process();
  EXPECT_EQ(log.Lines(), (Lines{u"a", u"posted"}));
}

// Four threads call PostCommandText with no outside locking, and all 1000 posts must land. A limit
// of 2000 lets one call run them all and report false.
TEST_F(PendingQueueTest, PostsFromSeveralThreadsAreAllQueued) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < 250; ++i) processor.PostCommandText(u"Log(x)");
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Queued(), 1000u);
  EXPECT_FALSE(Process(2000));
  EXPECT_EQ(log.Lines().size(), 1000u);
}

}  // namespace
}  // namespace zy
