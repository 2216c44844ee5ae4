/*
 * Drives coroutines and delayed calls by whole frames and checks on which frame each one acts. The
 * host's routines append entries to its log, the timed ones with the current frame number, so one
 * ElementsAre pins down order and timing together. A wait counts from the clock at the moment it
 * begins and ends on the first frame whose clock has reached that moment plus the delay. The
 * scheduler's count is checked as well, to show that stopped and finished routines are dropped and
 * not just silent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/time/time.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

class Host : public Behaviour {
  public:
    std::vector<std::string> log;

    Routine Waiter(float seconds) {
        log.push_back("begin@" + std::to_string(Time::FrameCount()));
        co_await WaitSeconds(seconds);
        log.push_back("end@" + std::to_string(Time::FrameCount()));
    }

    Routine Ticker() {
        // The loop has no exit of its own, so a ticker lives until something stops it, and its
        // entries tell which frames it lived through.
        for (;;) {
            log.push_back("tick@" + std::to_string(Time::FrameCount()));
            co_await NextFrame();
        }
    }

    // A cycle that restarts itself as a fresh routine, the way the game's waves do.
    Routine Cycle(int remaining) {
        log.push_back("cycle" + std::to_string(remaining));
        co_await WaitSeconds(0.5f);
        if (remaining > 1) {
            // The successor starts while this routine is still running. The call with remaining at
            // 1 starts none, which ends the chain.
            StartCoroutine(Cycle(remaining - 1));
        }
    }

    // Stops every routine it was given, starts a waiter from inside its own body, then waits:
    // the scheduler's list sheds the stopped ones while this one is still on the stack.
    Routine StopsOthersAndStartsOne(std::vector<RoutineHandle>* others) {
        for (RoutineHandle other : *others) {
            StopCoroutine(other);
        }
        // The waiter logs its begin entry inside this call, before the outer routine reaches its
        // own wait.
        StartCoroutine(Waiter(0.5f));
        co_await WaitSeconds(0.25f);
        log.push_back("outer@" + std::to_string(Time::FrameCount()));
    }

    Routine StopsItself() {
        log.push_back("before");
        // The call returns into a routine that has just been stopped. The body gives up control at
        // its next co_await and must not be resumed from there.
        StopAllCoroutines();
        co_await NextFrame();
        log.push_back("never");
    }
};

TEST(Routines, BodyRunsAtOnceUpToTheFirstWaitAndEndsOnFirstFrameAtOrPastTheTime) {
    Engine engine;
    FrameClock clock(engine);
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    clock.Frames(1);
    host->StartCoroutine(host->Waiter(0.5f));
    EXPECT_THAT(host->log, ElementsAre("begin@1"));
    clock.Frames(29);  // clock 30/60 = 0.5 at frame 30, which is start (1/60) + 0.5 → frame 31
    EXPECT_EQ(host->log.size(), 1u);
    clock.Frames(1);
    EXPECT_THAT(host->log, ElementsAre("begin@1", "end@31"));
}

TEST(Routines, NextFrameResumesEachFrameAndDeactivationStopsIt) {
    Engine engine;
    FrameClock clock(engine);
    GameObject* object = GameObject::Create("h");
    auto* host = object->AddComponent<Host>();
    host->StartCoroutine(host->Ticker());
    clock.Frames(2);
    // Activating the object again later does not bring the ticker back; it would have to be
    // started anew.
    object->SetActive(false);
    clock.Frames(2);
    object->SetActive(true);
    clock.Frames(1);
    EXPECT_THAT(host->log, ElementsAre("tick@0", "tick@1", "tick@2"));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Routines, RestartedCyclesRunAsFreshRoutines) {
    Engine engine;
    FrameClock clock(engine);
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    host->StartCoroutine(host->Cycle(3));
    // Three waits of 0.5 s take about 90 frames, so 120 leaves time for the last cycle to end and
    // the count to reach zero.
    clock.Frames(120);
    EXPECT_THAT(host->log, ElementsAre("cycle3", "cycle2", "cycle1"));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Routines, StopAllFromInsideTheRoutineEndsItSafely) {
    Engine engine;
    FrameClock clock(engine);
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    host->StartCoroutine(host->StopsItself());
    clock.Frames(3);
    EXPECT_THAT(host->log, ElementsAre("before"));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST(Routines, ARoutineStartingAnotherAmidManyStoppedOnesWaitsItsOwnTime) {
    Engine engine;
    FrameClock clock(engine);
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    clock.Frames(1);
    std::vector<RoutineHandle> others;
    for (int i = 0; i < 200; ++i) {
        others.push_back(host->StartCoroutine(host->Ticker()));
    }
    // Each ticker logged tick@1 as it started; dropping those 200 entries leaves only what happens
    // from here on.
    host->log.clear();
    host->StartCoroutine(host->StopsOthersAndStartsOne(&others));
    clock.Frames(40);
    // Both waits begin on frame 1: 0.25 s is 15 frames, giving 16, and 0.5 s is 30, giving 31.
    EXPECT_THAT(host->log, ElementsAre("begin@1", "outer@16", "end@31"));
}

TEST(Routines, StopOneKeepsTheOthers) {
    Engine engine;
    FrameClock clock(engine);
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    RoutineHandle ticker = host->StartCoroutine(host->Ticker());
    host->StartCoroutine(host->Waiter(0.05f));
    // The ticker has already logged frame 0. Stopping it by handle must not touch the waiter,
    // whose 0.05 s is three frames.
    host->StopCoroutine(ticker);
    clock.Frames(4);
    EXPECT_THAT(host->log, ElementsAre("tick@0", "begin@0", "end@3"));
}

TEST(DelayedCalls, RunOnceAtTheirTimeAndDieWithTheirBehaviour) {
    Engine engine;
    FrameClock clock(engine);
    GameObject* object = GameObject::Create("h");
    auto* host = object->AddComponent<Host>();
    std::vector<int> ran;
    host->Invoke("Explosion", 2.75f, [&] { ran.push_back(static_cast<int>(Time::FrameCount())); });
    host->Invoke("Other", 1.0f, [&] { ran.push_back(-1); });
    EXPECT_TRUE(host->IsInvoking("Explosion"));
    host->CancelInvoke("Other");
    clock.Frames(200);
    // 2.75 s after clock 0: first frame whose clock reaches 2.75 is 165.
    EXPECT_THAT(ran, ElementsAre(165));
    EXPECT_FALSE(host->IsInvoking("Explosion"));

    host->Invoke("Late", 1.0f, [&] { ran.push_back(0); });
    object->SetActive(false);  // deactivation alone does not cancel
    clock.Frames(61);
    EXPECT_EQ(ran.size(), 2u);

    // Due after 30 frames, well within the 60 that follow, so an unchanged count shows that
    // destroying the object dropped the call.
    host->Invoke("Never", 0.5f, [&] { ran.push_back(99); });
    Destroy(object);
    clock.Frames(60);
    EXPECT_EQ(ran.size(), 2u);
}

TEST(DelayedCalls, ACallCancellingAnotherDueInTheSamePassStopsIt) {
    Engine engine;
    FrameClock clock(engine);
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    bool secondRan = false;
    // Both calls fall due at 0.1 s, on frame 6. Cancelling must reach a call whose time has
    // already come, not just those still waiting.
    host->Invoke("first", 0.1f, [&] { host->CancelInvoke("second"); });
    host->Invoke("second", 0.1f, [&] { secondRan = true; });
    clock.Frames(10);
    EXPECT_FALSE(secondRan);
}

}  // namespace
}  // namespace aero::test
