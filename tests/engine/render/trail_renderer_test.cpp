/*
 * Moves an object, steps the engine and counts the points its trail holds, to pin down when a
 * point is added and when it is dropped. A step adds at most one point, at the position set before
 * it, and drops points that have reached the trail's time. Step lengths and distances are exact in
 * binary, so a point right on a limit can be tested.
 */
#include "engine/render/trail_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

TrailRenderer& MakeTrail() {
    return *GameObject::Create("tracer")->AddComponent<TrailRenderer>();
}

TEST(TrailRenderer, KeepsOnlyPointsYoungerThanItsTime) {
    Engine engine;
    TrailRenderer& trail = MakeTrail();
    trail.time = 0.25f;
    trail.minVertexDistance = 0.0f;
    for (int frame = 1; frame <= 64; ++frame) {
        trail.transform().SetPosition({static_cast<float>(frame), 0, 0});
        engine.Step(kBinaryFrame);
    }
    // 0.25 s at 64 frames a second: the 16 most recent frames.
    ASSERT_EQ(trail.PositionCount(), 16);
    // The point at x 48 is exactly 0.25 s old after frame 64 and already gone, so a point must be
    // strictly younger than time. The oldest one left is 15 frames old, hence 15/16.
    EXPECT_EQ(trail.Points().front().position, Vector3(49, 0, 0));
    EXPECT_EQ(trail.Points().back().position, Vector3(64, 0, 0));
    for (const auto& point : trail.Points()) {
        EXPECT_LT(engine.Clock() - point.time, trail.time) << "point at " << point.position;
    }
    EXPECT_FLOAT_EQ(trail.NormalizedAge(trail.Points().front().time, engine.Clock()),
                    15.0f / 16.0f);
}

TEST(TrailRenderer, RecordsOnlyPastTheMinimumDistance) {
    struct Case {
        float stepPerFrame;
        float minVertexDistance;
        int expectedPoints;
    };
    // Binary fractions keep the distances exact.
    const Case cases[] = {
        {0.0f, 0.25f, 1},    // standing still: one point
        {0.125f, 0.25f, 5},  // every other frame of ten
        {0.25f, 0.25f, 10},  // exactly the distance counts
        {0.5f, 0.25f, 10},   // one per frame, never more
    };
    for (const Case& c : cases) {
        Engine engine;
        TrailRenderer& trail = MakeTrail();
        trail.minVertexDistance = c.minVertexDistance;
        for (int frame = 0; frame < 10; ++frame) {
            // Frame 0 records x 0. With steps of 0.125 the next points fall at 0.25, 0.5, 0.75 and
            // 1, because distance is measured from the last recorded point, not the last frame.
            trail.transform().SetPosition({c.stepPerFrame * static_cast<float>(frame), 0, 0});
            engine.Step(kBinaryFrame);
        }
        EXPECT_EQ(trail.PositionCount(), c.expectedPoints)
            << "step " << c.stepPerFrame << ", min distance " << c.minVertexDistance;
    }
}

TEST(TrailRenderer, StopsRecordingWhenNotEmittingAndClearsWhenDisabled) {
    Engine engine;
    TrailRenderer& trail = MakeTrail();
    trail.time = 1.0f;
    trail.minVertexDistance = 0.0f;
    engine.Step(kBinaryFrame);
    trail.emitting = false;
    for (int frame = 0; frame < 32; ++frame) {
        engine.Step(kBinaryFrame);
    }
    EXPECT_EQ(trail.PositionCount(), 1) << "old points stay until they expire";
    // These 32 steps bring the single point to 1 s old, exactly the trail's time, and so it
    // expires.
    for (int frame = 0; frame < 32; ++frame) {
        engine.Step(kBinaryFrame);
    }
    EXPECT_EQ(trail.PositionCount(), 0);

    trail.emitting = true;
    engine.Step(kBinaryFrame);
    ASSERT_EQ(trail.PositionCount(), 1);
    trail.gameObject().SetActive(false);
    EXPECT_EQ(trail.PositionCount(), 0);
}

}  // namespace
}  // namespace aero::test
