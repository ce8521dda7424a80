/*
 * Checks a Scheduler's timing and ordering rules by calling update() by hand with chosen frame
 * times and recording what each callback received. Per-frame updates, keyed timers and functions
 * queued with performFunctionInCocosThread are registered against plain targets (ints or Recorder
 * objects), and the tests compare the resulting call logs. A recurring rule is that a timer's
 * first update after it is scheduled or resumed only starts its clock. Most cases therefore feed a
 * leading frame whose dt is not counted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cocos2d.h"

using namespace cocos2d;

namespace {

// A scheduler target that records what ran, in order.
struct Recorder : public Ref {
    // Borrowed log shared by the Recorders of one test; it must point to a live vector that
    // outlives them, since update and tick append to it directly.
    std::vector<std::string>* log = nullptr;
    std::string name;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void update(float) { log->push_back(name + ".update"); }
    void tick(float) { log->push_back(name + ".tick"); }
};

class SchedulerTest : public ::testing::Test {
protected:
    // Each test gets its own Scheduler, released in TearDown; the timer-table test builds a
    // separate one per case instead.
    Scheduler* scheduler = new Scheduler();
    void TearDown() override { scheduler->release(); }
};

// One row of the timer table: the arguments passed to schedule and what the callback must have
// received afterwards.
struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    std::vector<float> frames;         // dt of each update, the first only starts the clock
    std::vector<float> expectedCalls;  // dt each call received, in order
    bool stillScheduled;
};

}  // namespace

TEST_F(SchedulerTest, TimersFireAsTheirIntervalRepeatAndDelaySay)
{
    // Worked rows: with interval 0.1, a 0.35 frame after the starting frame yields three calls,
    // each told 0.1. With interval 0.5, frames of 0.25 and 0.25 add up to one call told 0.5.
    // Repeat 2 gives three calls in all and then the timer is gone. Repeat 0 gives exactly one.
    const std::vector<TimerCase> cases = {
        {"first update only starts the clock", 0.5f, CC_REPEAT_FOREVER, 0, {5.0f}, {}, true},
        {"interval reached", 0.5f, CC_REPEAT_FOREVER, 0, {0.1f, 0.25f, 0.25f}, {0.5f}, true},
        {"long frame catches up with nominal dts", 0.1f, CC_REPEAT_FOREVER, 0, {0, 0.35f}, {0.1f, 0.1f, 0.1f}, true},
        {"interval zero runs each frame with the real dt",
         0,
         CC_REPEAT_FOREVER,
         0,
         {0.3f, 0.02f, 0.05f},
         {0.02f, 0.05f},
         true},
        {"repeat counts extra runs", 0.1f, 2, 0, {0, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, false},
        {"repeat zero runs once", 0.1f, 0, 0, {0, 1.0f}, {0.1f}, false},
        {"delay first, reported as the delay",
         1.0f,
         1,
         0.5f,
         {0, 0.3f, 0.3f, 0.9f, 1.0f},
         {
             0.5f,
             1.0f,
         },
         false},
        {"scheduleOnce with delay", 0, 0, 1.0f, {0, 0.5f, 0.4f, 0.2f, 0.5f}, {1.0f}, false},
        {"scheduleOnce without delay fires on the second frame", 0, 0, 0, {0.7f, 0.03f, 0.03f}, {0.03f}, false},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Scheduler per case shadows the fixture's, so no timer or clock carries over
        // between rows; it is released at the end of each iteration.
        auto* scheduler = new Scheduler();
        int target = 0;
        std::vector<float> calls;
        // The arguments after the callback are target, interval, repeat, delay, paused (false) and
        // the key that isScheduled looks up afterwards.
        scheduler->schedule([&](float dt) { calls.push_back(dt); }, &target, c.interval, c.repeat, c.delay, false,
                            "timer");
        for (float dt : c.frames) scheduler->update(dt);
        ASSERT_EQ(calls.size(), c.expectedCalls.size());
        // A tolerance is used because accumulated float frame times do not land exactly on the
        // expected values.
        for (size_t i = 0; i < calls.size(); ++i) EXPECT_NEAR(calls[i], c.expectedCalls[i], 1e-5) << "call " << i;
        EXPECT_EQ(scheduler->isScheduled("timer", &target), c.stillScheduled);
        scheduler->release();
    }
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenTimersByTargetThenQueuedFunctions)
{
    std::vector<std::string> log;
    Recorder late(&log, "late"), first(&log, "first"), second(&log, "second"), early(&log, "early"),
        system(&log, "system"), timers1(&log, "t1"), timers2(&log, "t2");
    // Priorities run in ascending order, with PRIORITY_SYSTEM before the negative one; first and
    // second share priority 0 and keep their registration order.
    scheduler->scheduleUpdate(&late, 5, false);
    scheduler->scheduleUpdate(&first, 0, false);
    scheduler->scheduleUpdate(&second, 0, false);
    scheduler->scheduleUpdate(&early, -3, false);
    scheduler->scheduleUpdate(&system, Scheduler::PRIORITY_SYSTEM, false);
    // Timers run after all per-frame updates, grouped by target in the order the targets were
    // first scheduled, so t2 comes before t1.
    scheduler->schedule(CC_SCHEDULE_SELECTOR(Recorder::tick), &timers2, 0, false);
    scheduler->schedule(CC_SCHEDULE_SELECTOR(Recorder::tick), &timers1, 0, false);
    scheduler->update(0.016f);  // starts the timers' clocks
    log.clear();
    // A function queued from inside a queued function waits for the following update rather than
    // running in the same drain.
    scheduler->performFunctionInCocosThread([&] {
        log.push_back("queued");
        scheduler->performFunctionInCocosThread([&] { log.push_back("queued later"); });
    });
    scheduler->update(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"system.update", "early.update", "first.update", "second.update",
                                             "late.update", "t2.tick", "t1.tick", "queued"}));
    log.clear();
    scheduler->unscheduleAll();  // leaves the system priority alone
    scheduler->update(0.016f);
    // The "queued later" entry shows that pending queued functions survive unscheduleAll.
    EXPECT_EQ(log, (std::vector<std::string>{"system.update", "queued later"}));
}

TEST_F(SchedulerTest, SchedulingUpdateAgainMovesItOnlyWhenThePriorityChanges)
{
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b");
    scheduler->scheduleUpdate(&a, 0, false);
    scheduler->scheduleUpdate(&b, 0, false);
    scheduler->scheduleUpdate(&a, 0, false);  // same priority: ignored, keeps its place
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update"}));
    log.clear();
    // Changing a's priority to 1 moves it behind b, which stays at 0.
    scheduler->scheduleUpdate(&a, 1, false);
    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b.update", "a.update"}));
}

TEST_F(SchedulerTest, SchedulingAnActiveKeyAgainRestartsItsClockInsteadOfAddingATimer)
{
    int target = 0;
    int calls = 0;
    auto callback = [&](float) { ++calls; };
    scheduler->schedule(callback, &target, 1.0f, false, "k");
    // The clock is started, and the 0.9 frame leaves it 0.1 short of firing.
    scheduler->update(0);
    scheduler->update(0.9f);
    scheduler->schedule(callback, &target, 1.0f, false, "k");
    scheduler->update(0.5f);  // re-armed: this update only starts the clock again
    scheduler->update(0.5f);
    // After the restart, the first 0.5 only starts the clock and the second brings it to 0.5, so
    // the earlier 0.9 was discarded.
    EXPECT_EQ(calls, 0);
    scheduler->update(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthersMidPass)
{
    int target = 0;
    std::vector<std::string> log;
    scheduler->schedule(
        [&](float) {
            log.push_back("a");
            scheduler->unschedule("a", &target);
            scheduler->unschedule("b", &target);
        },
        &target, 0.1f, false, "a");
    scheduler->schedule([&](float) { log.push_back("b"); }, &target, 0.1f, false, "b");
    scheduler->schedule([&](float) { log.push_back("c"); }, &target, 0.1f, false, "c");
    scheduler->update(0);
    scheduler->update(0.35f);  // "a" would catch up three times but stops after its first run
    scheduler->update(0.1f);
    // c runs three times in the 0.35 frame and once in the 0.1 frame; b never runs because a
    // removes it before b's turn in the same pass.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "c", "c", "c"}));
    EXPECT_FALSE(scheduler->isScheduled("a", &target));
    EXPECT_TRUE(scheduler->isScheduled("c", &target));
    scheduler->unscheduleAllForTarget(&target);
    EXPECT_FALSE(scheduler->isScheduled("c", &target));
}

TEST_F(SchedulerTest, PausedTargetsNeitherRunNorCountTime)
{
    std::vector<std::string> log;
    Recorder node(&log, "n");
    // Both are registered paused, so five seconds pass with nothing run and no time counted toward
    // the 1.0 interval.
    scheduler->scheduleUpdate(&node, 0, true);
    scheduler->schedule(CC_SCHEDULE_SELECTOR(Recorder::tick), &node, 1.0f, true);
    scheduler->update(0);
    scheduler->update(5.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(scheduler->isTargetPaused(&node));
    scheduler->resumeTarget(&node);
    scheduler->update(0.5f);  // the timer's first unpaused update only starts its clock
    scheduler->update(0.5f);
    // The per-frame update runs on both updates after resuming, while the timer has only 0.5
    // counted. The third 0.5 reaches 1.0 and ticks.
    EXPECT_EQ(log, (std::vector<std::string>{"n.update", "n.update"}));
    scheduler->update(0.5f);
    EXPECT_EQ(log.back(), "n.tick");
}

TEST_F(SchedulerTest, TimeScaleStretchesTheDtEveryoneSees)
{
    int target = 0;
    std::vector<float> seen;
    // schedulePerFrame runs on the very first update, unlike a timer, so one update is enough to
    // see the scaled dt.
    scheduler->schedulePerFrame([&](float dt) { seen.push_back(dt); }, &target, 0, false);
    scheduler->setTimeScale(0.5f);
    scheduler->update(0.2f);
    ASSERT_EQ(seen.size(), 1u);
    // The 0.2 frame is scaled by 0.5.
    EXPECT_FLOAT_EQ(seen[0], 0.1f);
}

TEST_F(SchedulerTest, FunctionsQueuedFromManyThreadsEachRunOnceOnTheNextUpdate)
{
    std::atomic<int> queued{0};
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Four threads queue 250 functions each, 1000 in all. ran is touched only when update
        // drains the queue on this thread, so it needs no atomic.
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                scheduler->performFunctionInCocosThread([&ran] { ++ran; });
                ++queued;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Queuing alone runs nothing; the first update drains all 1000 functions and the second finds
    // the queue empty.
    EXPECT_EQ(ran, 0);
    scheduler->update(0.016f);
    EXPECT_EQ(ran, 1000);
    scheduler->update(0.016f);
    EXPECT_EQ(ran, 1000);
}
