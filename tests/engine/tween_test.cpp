/*
 * Exercises tweens by building a fresh Engine in each timing test, stepping it at a fixed frame
 * length and comparing values and callbacks with the frames they should fall on. A step is a
 * sixtieth of a second, so seconds times 60 gives the frame arithmetic used throughout. The Tweens
 * functions take no engine argument: the tests construct the Engine first, and its Step then
 * advances the tweens made after it. Callbacks write to locals captured by reference, which
 * therefore have to stay alive while frames are being stepped. Intermediate values are compared
 * with a tolerance, while start and end values are mostly compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

// A count of zero or less runs no frames, which lets the tables below use frame 0 as a creation
// time.
void StepFrames(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) {
        engine.Step(kFrame);
    }
}

// Runs a hook from Update, for work that must happen inside a frame.
class UpdateHook : public Behaviour {
  public:
    std::function<void()> hook;

  protected:
    void Update() override {
        // Calling an empty std::function throws, so a component whose hook has not been set yet
        // must skip the call.
        if (hook) {
            hook();
        }
    }
};

// The enum's numeric value indexes the table, with no range check. The names must stay in the
// order in which Ease declares its values, and a new ease needs an entry here before a test prints
// it.
std::string Name(Ease ease) {
    static const char* const names[] = {"Default",   "Linear",     "InQuad", "OutQuad",
                                        "InOutQuad", "InOutQuart", "OutBack"};
    return names[static_cast<int>(ease)];
}

TEST(TweenEase, EndpointsAndMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The expected numbers follow from the curve formulas. InOutQuart at 0.25 is 8 * 0.25^4 =
    // 0.03125, and at 0.75 it mirrors to 1 - 0.03125 = 0.96875. Default at 0.2 matches OutQuad: 1
    // - 0.8^2 = 0.36. OutBack at 0.5 is above 1 because that curve overshoots before it settles.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::Default, 0.5f, 0.75f},
        {Ease::Default, 0.2f, 0.36f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InOutQuart, 0.5f, 0.5f},    {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-6f)
            << Name(c.ease) << " at " << c.t;
    }
    for (Ease ease : {Ease::Default, Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
                      Ease::InOutQuart, Ease::OutBack}) {
        // The ends are compared exactly, without a tolerance, because a curve that stopped a
        // rounding step short of 1 would leave a tween beside its target.
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << Name(ease);
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << Name(ease);
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f) << Name(ease) << " clamps below";
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f) << Name(ease) << " clamps above";
    }
    // Default is an alias that resolves to a concrete ease; the two Default rows in the table
    // above depend on it being OutQuad.
    EXPECT_EQ(Easing::Resolve(Ease::Default), Ease::OutQuad);
}

TEST(TweenTiming, CompletesInTheFirstFrameWhoseClockReachesItsEnd) {
    struct Case {
        int createdAtFrame;
        float duration;
        std::uint64_t completionFrame;
    };
    // The completion frame is the creation frame plus the duration in frames, rounded up: 45 + 20
    // = 65 for a third of a second. A duration of 0.01 s is less than one frame and still needs
    // one, giving 13. A tween made between steps cannot finish before the next step, so even a
    // zero duration moves 30 to 31.
    const Case cases[] = {
        {150, 0.2f, 162},  // created at 2.5 s: done in the first frame at or after 2.7 s
        {0, 0.5f, 30},    {45, 1.0f / 3.0f, 65},
        {12, 0.01f, 13},  {30, 0.0f, 31},  // no duration: done in its first tween phase
    };
    for (const Case& c : cases) {
        Engine engine;
        StepFrames(engine, c.createdAtFrame);
        Transform& t = GameObject::Create("popup")->transform();
        // From 0.7 to 0.1 the lerp formula at 1 misses the end by a rounding step.
        t.SetLocalScale({0.7f, 0.7f, 0.7f});
        std::vector<std::uint64_t> completedAt;
        Tweens::Scale(t, 0.1f, c.duration).SetEase(Ease::Linear).OnComplete([&] {
            completedAt.push_back(engine.FrameCount());
        });
        // The cap of 400 frames ends the loop if the tween never completes; the size check below
        // then reports it instead of the test hanging.
        while (completedAt.empty() && engine.FrameCount() < 400) {
            engine.Step(kFrame);
            // Checked again after the step, because the step may just have completed the tween,
            // and in that frame the scale is meant to equal 0.1 rather than exceed it.
            if (completedAt.empty()) {
                EXPECT_GT(t.LocalScale().x, 0.1f) << "frame " << engine.FrameCount();
            }
        }
        // A few frames past the end would expose a second completion call, which the size check of
        // exactly one would catch.
        StepFrames(engine, 5);
        ASSERT_EQ(completedAt.size(), 1u) << "created at frame " << c.createdAtFrame;
        EXPECT_EQ(completedAt[0], c.completionFrame) << "created at frame " << c.createdAtFrame;
        EXPECT_EQ(t.LocalScale(), Vector3(0.1f, 0.1f, 0.1f)) << "exact end value";
        EXPECT_EQ(Tweens::Count(), 0);
    }
}

TEST(TweenTiming, CreatedDuringUpdateAppliesItsStartValueInThatFrame) {
    Engine engine;
    std::vector<std::pair<std::uint64_t, float>> steps;
    auto* hook = GameObject::Create("hook")->AddComponent<UpdateHook>();
    // The tween is made while frame 5 is running its Update, so its clock starts at that frame's
    // time. The tween phase later in the same frame sees no elapsed time and delivers the start
    // value, 2.
    hook->hook = [&] {
        if (engine.FrameCount() == 5) {
            Tweens::Float(nullptr, 2.0f, 4.0f, 0.5f, [&](float v) {
                steps.emplace_back(engine.FrameCount(), v);
            }).SetEase(Ease::Linear);
        }
    };
    StepFrames(engine, 40);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), std::make_pair(std::uint64_t{5}, 2.0f));
    // Entry 0 belongs to frame 5, so entry 15 belongs to frame 20. That is 0.25 s into a 0.5 s
    // tween, halfway from 2 to 4.
    EXPECT_NEAR(steps[15].second, 3.0f, 1e-4f) << "frame " << steps[15].first;
    EXPECT_EQ(steps.back(), std::make_pair(std::uint64_t{35}, 4.0f));
}

TEST(TweenTiming, DelayWaitsAndTheStartValueIsReadWhenTheTweenFirstApplies) {
    Engine engine;
    float value = 1.0f;
    std::vector<std::uint64_t> stepFrames;
    // The getter supplies the start value and the setter receives each step. Neither the delay nor
    // the time before it counts as elapsed: the delay ends at frame 30 and the tween runs from
    // there to frame 90.
    const Tween tween = Tweens::To(
                            nullptr, [&] { return value; },
                            [&](float v) {
                                value = v;
                                stepFrames.push_back(engine.FrameCount());
                            },
                            4.0f, 1.0f)
                            .SetEase(Ease::Linear)
                            .SetDelay(0.5f);
    StepFrames(engine, 15);
    value = 2.0f;  // changed during the delay: the tween must start from here
    StepFrames(engine, 15);
    // One setter call in 30 frames shows that nothing was written during the delay. The single
    // call, in frame 30, writes back the 2 that was read at that moment.
    ASSERT_EQ(stepFrames.size(), 1u);
    EXPECT_EQ(stepFrames[0], 30u);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(tween.Elapsed(), 0.0f);
    StepFrames(engine, 30);
    // Frame 60 is half of the one-second run, so the value is midway between the late start of 2
    // and the end of 4. Had the start been read at creation, it would be 2.5.
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);
    StepFrames(engine, 30);
    EXPECT_EQ(value, 4.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST(TweenLoops, ValuesOverCyclesAndCompletionAfterTheLastLoop) {
    struct LoopSample {
        int frame;
        float value;
    };
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<LoopSample> samples;
        int completionFrame;  // -1: never
    };
    // A cycle lasts 60 frames. Yoyo runs odd-numbered repeats backwards: frame 75 is a quarter
    // into the second cycle and reads 0.75, while frame 135 is a quarter into the third and reads
    // 0.25. Restart begins each cycle at 0 again, so frame 75 reads 0.25 there.
    const Case cases[] = {
        {"endless yoyo",
         -1,
         LoopType::Yoyo,
         {{30, 0.5f},
          {60, 1.0f},
          {75, 0.75f},
          {90, 0.5f},
          {120, 0.0f},
          {135, 0.25f},
          {600, 0.0f},
          {630, 0.5f},
          {660, 1.0f}},
         -1},
        {"two yoyo cycles end at the start", 2, LoopType::Yoyo, {{45, 0.75f}, {105, 0.25f}}, 120},
        {"three restarts", 3, LoopType::Restart, {{30, 0.5f}, {75, 0.25f}, {150, 0.5f}}, 180},
    };
    for (const Case& c : cases) {
        Engine engine;
        // Starting outside the tween's range of 0 to 1 means that a sample of 0 can only have come
        // from the setter.
        float value = -1.0f;
        int completions = 0;
        int completedFrame = -1;
        const Tween tween = Tweens::Float(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                                .SetEase(Ease::Linear)
                                .SetLoops(c.loops, c.type)
                                .OnComplete([&] {
                                    ++completions;
                                    completedFrame = static_cast<int>(engine.FrameCount());
                                });
        int frame = 0;
        for (const LoopSample& s : c.samples) {
            // Steps only the difference from the previous sample, so a case must list its samples
            // in ascending frame order.
            StepFrames(engine, s.frame - frame);
            frame = s.frame;
            EXPECT_NEAR(value, s.value, 1e-4f) << c.name << " at frame " << s.frame;
        }
        // Tops each case up to 700 frames in total, beyond the last sample and the latest
        // completion at 180, so a late or repeated completion would be counted.
        StepFrames(engine, 700 - frame);
        if (c.completionFrame < 0) {
            EXPECT_EQ(completions, 0) << c.name;
            EXPECT_TRUE(tween.IsActive()) << c.name;
            tween.Complete();
            EXPECT_TRUE(tween.IsActive()) << c.name << ": endless loops cannot be completed";
        } else {
            EXPECT_EQ(completions, 1) << c.name;
            EXPECT_EQ(completedFrame, c.completionFrame) << c.name;
            // An even number of yoyo cycles finishes on a backward run and so rests at 0; the
            // other finite case ends at 1.
            EXPECT_EQ(value, c.type == LoopType::Yoyo && c.loops % 2 == 0 ? 0.0f : 1.0f)
                << c.name << " ends exactly";
        }
    }
}

TEST(TweenSequence, AppendJoinCallbackAndIntervalTiming) {
    Engine engine;
    std::vector<std::string> journal;
    auto log = [&](const std::string& what) {
        journal.push_back(what + "@" + std::to_string(engine.FrameCount()));
    };
    float c = 0.0f;
    const Tween a = Tweens::Float(nullptr, 0, 1, 0.5f, nullptr).OnComplete([&] { log("a"); });
    // Join starts b together with a rather than after it, so b ends at frame 15 while a runs to
    // frame 30. The sequence's length then comes from 0.5 for a, 0.25 for the interval and 0.5 for
    // the last member: 1.25 s.
    const Tween b = Tweens::Float(nullptr, 0, 1, 0.25f, nullptr).OnComplete([&] { log("b"); });
    const Tween cTween = Tweens::To(
                             nullptr,
                             [&] {
                                 // Logging from the getter records when the start value is read.
                                 // It appears once, at frame 45, when the sequence reaches this
                                 // member, and not when the member is created or appended.
                                 log("c.from");
                                 return c;
                             },
                             [&](float v) { c = v; }, 1.0f, 0.5f)
                             .OnComplete([&] { log("c"); });
    const Sequence sequence = Tweens::NewSequence()
                                  .Append(a)
                                  .Join(b)
                                  .AppendCallback([&] { log("callback"); })
                                  .AppendInterval(0.25f)
                                  .Append(cTween)
                                  .OnComplete([&] { log("sequence"); });
    EXPECT_EQ(Tweens::Count(), 1) << "members do not run on their own";
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.25f);
    StepFrames(engine, 100);
    // Order within a frame matters as well as the frame: a completes before the callback appended
    // after it, and the last member completes before the sequence that holds it.
    const std::vector<std::string> expected = {"b@15",      "a@30", "callback@30",
                                               "c.from@45", "c@75", "sequence@75"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(cTween.IsActive());
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST(TweenSequence, RestartLoopsRewindTheMembersAndFireCallbacksEachCycle) {
    Engine engine;
    Transform& t = GameObject::Create("pulse")->transform();
    int callbacks = 0;
    int completions = 0;
    std::vector<std::uint64_t> cycleStarts;
    // One cycle is 60 frames: the scale goes from 1 to 2 in the first half, then back to 1 while x
    // moves from 0 to 4 in the second.
    Tweens::NewSequence(&t)
        .InsertCallback(0.0f, [&] { cycleStarts.push_back(engine.FrameCount()); })
        .Append(Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Scale(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::LocalMoveX(t, 4.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(2)
        .OnComplete([&] { ++completions; });
    StepFrames(engine, 45);
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-4f) << "second member, from the first's end";
    EXPECT_NEAR(t.LocalPosition().x, 2.0f, 1e-4f);
    // Frame 75 is 15 frames into the second cycle. The first scale member is halfway again, and x
    // must have been put back to 0 although its member does not start until frame 90.
    StepFrames(engine, 30);
    EXPECT_EQ(callbacks, 1);
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-4f) << "second cycle, first member again";
    EXPECT_EQ(t.LocalPosition().x, 0.0f) << "members not reached yet are back at their start";
    StepFrames(engine, 45);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.LocalScale(), Vector3::One());
    EXPECT_EQ(t.LocalPosition().x, 4.0f);
    // The callback at time 0 fires in the first tween phase after creation, frame 1, and again in
    // frame 60, the same frame in which the first cycle ends.
    EXPECT_EQ(cycleStarts, (std::vector<std::uint64_t>{1, 60}));
}

TEST(TweenControl, KillWithAndWithoutComplete) {
    struct Case {
        bool complete;
        float valueAfter;
        int completions;
    };
    // Killing halfway leaves the value at 5 and reports nothing. With complete set, the kill
    // writes the end value of 10 and fires the completion once, during the call itself and not in
    // a later frame.
    for (const Case& c : {Case{false, 5.0f, 0}, Case{true, 10.0f, 1}}) {
        Engine engine;
        float value = 0.0f;
        int completions = 0;
        int steps = 0;
        const Tween tween = Tweens::Float(nullptr, 0.0f, 10.0f, 1.0f,
                                          [&](float v) {
                                              value = v;
                                              ++steps;
                                          })
                                .SetEase(Ease::Linear)
                                .OnComplete([&] { ++completions; });
        StepFrames(engine, 30);
        ASSERT_NEAR(value, 5.0f, 1e-4f);
        tween.Kill(c.complete);
        EXPECT_NEAR(value, c.valueAfter, 1e-4f) << "complete=" << c.complete;
        EXPECT_EQ(completions, c.completions) << "complete=" << c.complete;
        EXPECT_FALSE(tween.IsActive());
        // Taken after the kill, so the final setter call made by a completing kill is included and
        // only later steps would change the count.
        const int stepsAtKill = steps;
        tween.Kill(true);  // a dead handle does nothing
        StepFrames(engine, 60);
        EXPECT_EQ(steps, stepsAtKill) << "complete=" << c.complete;
        EXPECT_EQ(completions, c.completions) << "complete=" << c.complete;
    }
}

TEST(TweenControl, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    Engine engine;
    const Tween old = Tweens::Float(nullptr, 0, 1, 1.0f, nullptr);
    old.Kill();
    engine.Step(kFrame);  // the slot is free after this phase
    // The kill and the step before it make the old slot available to this tween. The old handle
    // must still be told apart from the new one, or the kill and pause below would hit the wrong
    // tween.
    const Tween fresh = Tweens::Float(nullptr, 0, 1, 1.0f, nullptr);
    old.Kill();
    old.Pause();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    // A default-constructed handle refers to no tween, and asking it whether it is active is
    // allowed.
    EXPECT_FALSE(Tween().IsActive());
}

TEST(TweenControl, PausePlayAndRestart) {
    Engine engine;
    Transform& t = GameObject::Create("a")->transform();
    const Tween tween = Tweens::Scale(t, 2.0f, 1.0f).SetEase(Ease::Linear);
    StepFrames(engine, 30);
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-4f);
    // The 30 paused frames are left out of the elapsed time: 30 frames before and 15 after the
    // pause make 0.75 s, hence a scale of 1.75.
    tween.Pause();
    StepFrames(engine, 30);
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-4f) << "paused time does not count";
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    StepFrames(engine, 15);
    EXPECT_NEAR(t.LocalScale().x, 1.75f, 1e-4f);
    tween.Restart();
    // No frame is stepped in between, so Restart itself has to write the start value. The tween
    // then needs its full 60 frames again.
    EXPECT_EQ(t.LocalScale(), Vector3::One()) << "back to the start value at once";
    StepFrames(engine, 30);
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-4f);
    StepFrames(engine, 30);
    EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(tween.IsActive());
}

TEST(TweenControl, SmoothRewindPlaysBackOverTheElapsedTimeAndStopsAtTheStart) {
    Engine engine;
    float value = -1.0f;
    int steps = 0;
    int completions = 0;
    // Default ease (out-quadratic): the way back must retrace the same curve.
    const Tween tween = Tweens::Float(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) {
                            value = v;
                            ++steps;
                        }).OnComplete([&] { ++completions; });
    StepFrames(engine, 30);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    tween.SmoothRewind();
    StepFrames(engine, 15);
    // Half a second forward gives 0.75, and 15 frames back leave 0.25 s on the same curve: 1 -
    // 0.75^2 = 0.4375. A new out-quadratic tween from 0.75 down to 0 would read 0.1875 here.
    EXPECT_NEAR(value, 0.4375f, 1e-4f) << "a quarter second from the start";
    EXPECT_TRUE(tween.IsPlaying());
    StepFrames(engine, 15);
    EXPECT_EQ(value, 0.0f);
    // Reaching the start by rewinding stops the tween without ending it or firing its completion,
    // so Play can run it forward again for the full second.
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    const int stepsAtStart = steps;
    StepFrames(engine, 30);
    EXPECT_EQ(steps, stepsAtStart) << "stays stopped at the start";
    EXPECT_EQ(completions, 0);
    tween.Play();
    StepFrames(engine, 60);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST(TweenTargets, KillByTargetCountsTweensSequencesAndMembers) {
    Engine engine;
    Transform& a = GameObject::Create("a")->transform();
    Transform& b = GameObject::Create("b")->transform();
    Tweens::Scale(a, 2.0f, 1.0f);
    Tweens::MoveX(a, 5.0f, 1.0f);
    Tweens::Float(&a, 0, 1, 1.0f, nullptr);
    Tweens::Scale(b, 2.0f, 1.0f);
    const Sequence sequence = Tweens::NewSequence().Append(Tweens::LocalMove(b, {1, 1, 1}, 1.0f));
    Tweens::Float(nullptr, 0, 1, 1.0f, nullptr);
    // Counts top-level tweens only: three on a, one on b, the sequence and the one without a
    // target. The sequence's member is not counted separately.
    EXPECT_EQ(Tweens::Count(), 6);
    EXPECT_TRUE(Tweens::IsTweening(b)) << "a sequence member counts";

    EXPECT_EQ(Tweens::Kill(a), 3);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::Count(), 3);
    // The two are the free tween on b and the sequence's member. Killing by target therefore
    // reaches inside a sequence, although the sequence itself has no target and stays alive.
    EXPECT_EQ(Tweens::Kill(b), 2);
    EXPECT_FALSE(Tweens::IsTweening(b));
    EXPECT_TRUE(sequence.IsActive()) << "only its member had that target";
    EXPECT_EQ(Tweens::Kill(a), 0);
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST(TweenTargets, KillByTargetWithCompleteJumpsToTheEnd) {
    Engine engine;
    Transform& a = GameObject::Create("a")->transform();
    int completions = 0;
    Tweens::Scale(a, 3.0f, 1.0f).OnComplete([&] {
        ++completions;
        Tweens::Scale(a, 1.0f, 1.0f);  // a follow-up started by the completion survives the kill
    });
    StepFrames(engine, 10);
    // Returns 1 even though the completion creates another tween on the same target during the
    // call: the follow-up is neither counted nor killed.
    EXPECT_EQ(Tweens::Kill(a, true), 1);
    EXPECT_EQ(a.LocalScale(), Vector3(3, 3, 3));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Tweens::IsTweening(a));
}

TEST(TweenTargets, ADestroyedTargetEndsItsTweensQuietly) {
    Engine engine;
    GameObject* doomed = GameObject::Create("doomed");
    GameObject* survivor = GameObject::Create("survivor");
    int rootSteps = 0;
    int completions = 0;
    Tweens::Scale(doomed->transform(), 2.0f, 1.0f).OnUpdate([&] { ++rootSteps; }).OnComplete([&] {
        ++completions;
    });
    Tweens::Float(doomed, 0, 1, 1.0f, nullptr).OnComplete([&] { ++completions; });
    // This tween is still waiting out its delay when its target is destroyed. The delay alone
    // would last until frame 300 and the test stops at 130, so the completion count cannot show
    // that it ended; the final count of zero does.
    Tweens::MoveY(doomed->transform(), 1.0f, 0.1f).SetDelay(5.0f).OnComplete([&] {
        ++completions;
    });
    bool sequenceDone = false;
    // The sequence is bound to the survivor while one member moves the doomed object. Destroying
    // that object must end only the member, leaving the joined scale and the sequence's own
    // completion to run.
    Tweens::NewSequence(&survivor->transform())
        .Append(Tweens::LocalMove(doomed->transform(), {5, 0, 0}, 1.0f).OnComplete([&] {
            ++completions;
        }))
        .Join(Tweens::Scale(survivor->transform(), 2.0f, 1.0f))
        .OnComplete([&] { sequenceDone = true; });
    StepFrames(engine, 10);
    EXPECT_EQ(rootSteps, 10);
    Destroy(doomed);
    StepFrames(engine, 120);
    EXPECT_EQ(rootSteps, 10) << "no step after the destroy";
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(sequenceDone) << "the sequence itself carries on";
    EXPECT_EQ(survivor->transform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST(TweenPunch, RotationOscillatesAboutTheStartAndEndsExactlyThere) {
    struct Case {
        float elasticity;
        int vibrato;
    };
    const float punch = 20.0f;
    // With elasticity 0 the model swings out and returns without passing the start; with 1 it may
    // swing back as far as it swings out. The third case varies both numbers, so that vibrato is
    // not tested at a single value.
    for (const Case& c : {Case{1.0f, 10}, Case{0.0f, 10}, Case{0.5f, 5}}) {
        Engine engine;
        Transform& t = GameObject::Create("model")->transform();
        const Quaternion start = Quaternion::Euler(0, 30, 0);
        t.SetLocalRotation(start);
        bool completed = false;
        Tweens::PunchRotation(t, {0, 0, punch}, 1.0f, c.vibrato, c.elasticity).OnComplete([&] {
            completed = true;
        });
        float highest = 0.0f;
        float highestLate = 0.0f;  // over the second half
        float lowest = 0.0f;
        int swingsOut = 0;
        float previous = 0.0f;
        while (!completed && engine.FrameCount() < 200) {
            engine.Step(kFrame);
            // The shake turns about the model's own forward axis only.
            const Quaternion rel = Quaternion::Inverse(start) * t.LocalRotation();
            // Removing the start rotation leaves a turn about z, whose quaternion has z =
            // sin(angle / 2) and w = cos(angle / 2). Doubling atan2(z, w) therefore gives a signed
            // angle, needed to tell the two swing directions apart.
            const float roll = 2.0f * std::atan2(rel.z, rel.w) * Mathf::Rad2Deg;
            highest = std::max(highest, roll);
            if (engine.FrameCount() > 30) {
                highestLate = std::max(highestLate, roll);
            }
            lowest = std::min(lowest, roll);
            // Counts upward crossings of half a degree, so tiny wobbles around the start are
            // ignored. Readings of 0, 12, 18, 3, -4, 6 would count two swings: 0 to 12 and -4 to
            // 6.
            swingsOut += previous <= 0.5f && roll > 0.5f ? 1 : 0;
            previous = roll;
        }
        const std::string label =
            "elasticity " + std::to_string(c.elasticity) + ", vibrato " + std::to_string(c.vibrato);
        ASSERT_TRUE(completed) << label;
        EXPECT_EQ(t.LocalRotation(), start) << label;
        // With a punch of 20 degrees, the highest reading must lie between 15 and 20. Some
        // shortfall is allowed because the roll is sampled once per frame and the true peak may
        // fall between samples.
        EXPECT_GE(highest, 0.75f * punch) << label;
        EXPECT_LE(highest, punch + 1e-3f) << label;
        EXPECT_EQ(swingsOut, c.vibrato) << label;
        EXPECT_LT(highestLate, 0.6f * highest) << label << " decays";
        // Elasticity scales the backward limit: at 0.5 the lowest roll must lie between -10 and -5
        // degrees, and at 0 it may not go below the start beyond rounding.
        EXPECT_GE(lowest, -punch * c.elasticity - 1e-3f) << label;
        if (c.elasticity > 0.0f) {
            EXPECT_LE(lowest, -0.5f * punch * c.elasticity) << label << " swings past the start";
        }
    }
}

TEST(TweenValues, IntegerStepsRoundHalvesToEvenAndEndOnTheTarget) {
    Engine engine;
    std::vector<int> values;
    Tweens::Int(nullptr, 0, 10, 1.0f, [&](int v) { values.push_back(v); }).SetEase(Ease::Linear);
    StepFrames(engine, 70);
    // One value arrives per frame from frame 1 to frame 60, and the ten extra frames add none.
    // Entry 14 is therefore frame 15, a quarter of the way.
    ASSERT_EQ(values.size(), 60u);
    // Rounding halves away from zero would give 3 here. The 7.5 below becomes 8 under either rule,
    // so this is the check that tells them apart.
    EXPECT_EQ(values[14], 2) << "2.5 at a quarter";
    EXPECT_EQ(values[44], 8) << "7.5 at three quarters";
    EXPECT_EQ(values.back(), 10);
}

TEST(TweenCallbacks, MayKillCompleteAndCreateTweensMidPhase) {
    Engine engine;
    int bSteps = 0;
    int completions = 0;
    std::vector<std::uint64_t> cFrames;
    // Both handles are declared before the callback that captures them by reference and are filled
    // in later. The callback uses b only in frame 10, by which time it has been assigned.
    Tween b;
    Tween c;
    const std::string padding(64, 'x');  // a capture too big for std::function's inline buffer
    Tween a = Tweens::Float(nullptr, 0, 1, 1.0f, nullptr).OnComplete([&] { ++completions; });
    // The padding is captured by copy and so lives inside the callback object. Reading it after
    // the kill and the 300 creations shows that neither destroyed the callback while it was still
    // running.
    a.OnUpdate([&, padding] {
        if (engine.FrameCount() == 10) {
            b.Kill();
            a.Kill();                        // itself, from its own callback
            for (int i = 0; i < 300; ++i) {  // enough new tweens to grow the storage
                Tweens::Float(nullptr, 0, 1, 5.0f, nullptr);
            }
            c = Tweens::Float(nullptr, 7, 8, 1.0f,
                              [&, padding](float) { cFrames.push_back(engine.FrameCount()); });
            EXPECT_EQ(padding.size(), 64u) << "the running callback is intact";
        }
    });
    b = Tweens::Float(nullptr, 0, 1, 1.0f, [&](float) { ++bSteps; }).OnComplete([&] {
        ++completions;
    });
    StepFrames(engine, 80);
    // The tween a was created first and its callback runs before b's step in the same phase, so b
    // has stepped in frames 1 to 9 only.
    EXPECT_EQ(bSteps, 9) << "killed before its step in frame 10";
    EXPECT_EQ(completions, 0);
    ASSERT_FALSE(cFrames.empty());
    EXPECT_EQ(cFrames.front(), 10u) << "a tween made mid-phase starts in that phase";
    // Starting in frame 10 with a one-second duration puts the last step at frame 70, ten frames
    // before the stepping stops.
    EXPECT_EQ(cFrames.back(), 70u);
    EXPECT_FALSE(c.IsActive());
}

}  // namespace
}  // namespace aero::test
