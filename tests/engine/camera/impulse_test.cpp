/*
 * Records a camera shaken by an ImpulseSource and checks the shape, scale, repeatability and
 * overlap of the shake. Each test calls RecordShake, which seeds the random generator, builds a
 * fresh engine, fires the requested shots and returns a ShakeRun with one entry per frame.
 * PeakBetween reduces a span of such a run to a single magnitude. Seeding comes before the engine
 * is built, so equal arguments must give equal runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse_source.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/random/random.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

// Engine time of the first recorded frame. The engine runs up to it first, so the camera is in
// place before any shot.
constexpr double kFired = 1.0;
// A default impulse lasts 0.05 + 0.2 + 0.7 s; the recording runs past its end.
constexpr int kFrames = 72;

// The three vectors run in parallel: index i is i * kFrame seconds after kFired. The camera's own
// pose is kept beside them so that a test can tell the shake from the base position.
struct ShakeRun {
    std::vector<Vector3> offsets;  // one per frame, the first at the firing frame
    std::vector<Vector3> positions;
    Vector3 cameraPosition;
    Vector3 cameraForward;
    std::vector<std::size_t> impulseCounts;
};

struct Shot {
    double at;  // seconds after kFired
    float multiplier = 1.0f;
};

// Shots are fired before the engine advances to their frame, so a shot at 0.0 is already pending
// when frame 0 is recorded. All results are copied out, because the engine and its objects end
// with this call.
ShakeRun RecordShake(std::uint64_t seed, float defaultStrength, std::vector<Shot> shots,
                     int frames = kFrames) {
    Random::InitState(seed);
    Engine engine;
    GameObject* cameraObject = engine.CreateObject("Cam");
    cameraObject->transform().SetPositionAndRotation({4, 30, -2}, Quaternion::Euler(90, 30, 0));
    cameraObject->AddComponent<VirtualCamera>();
    auto* source = engine.CreateObject("Shaker")->AddComponent<ImpulseSource>();
    source->defaultStrength = defaultStrength;
    engine.AdvanceTo(kFired);

    ShakeRun run;
    run.cameraPosition = cameraObject->transform().Position();
    run.cameraForward = cameraObject->transform().Forward();
    const CameraBrain& brain = engine.Service<CameraBrain>();
    for (int frame = 0; frame < frames; ++frame) {
        const double clock = kFired + frame * kFrame;
        for (const Shot& shot : shots) {
            // The window reaches half a frame to either side, so a shot goes to its nearest frame
            // even if its time is no multiple of kFrame. A shot later than the last window is not
            // fired.
            if (kFired + shot.at >= clock - kFrame / 2 && kFired + shot.at < clock + kFrame / 2) {
                source->GenerateImpulse(shot.multiplier);
            }
        }
        engine.AdvanceTo(clock);
        run.offsets.push_back(brain.ShakeOffset());
        run.positions.push_back(brain.Output().position);
        run.impulseCounts.push_back(brain.ActiveImpulseCount());
    }
    return run;
}

// The span is half-open, [from, to). It returns 0 when no frame falls inside, so an upper bound on
// the result means something only for a span the run covers.
float PeakBetween(const ShakeRun& run, double fromSeconds, double toSeconds) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < run.offsets.size(); ++i) {
        const double age = static_cast<double>(i) * kFrame;
        if (age >= fromSeconds && age < toSeconds) {
            peak = std::max(peak, run.offsets[i].Magnitude());
        }
    }
    return peak;
}

TEST(CameraImpulse, ShakesInTheViewPlaneThenDecaysToNothing) {
    const ShakeRun run = RecordShake(3, 1.0f, {{0.0}});
    // The rise takes 0.05 s and the full strength lasts 0.2 s, so this span runs from 0.05 to
    // 0.25. The fall of 0.7 s then ends at 0.95.
    const float sustainPeak = PeakBetween(run, 0.05, 0.25);
    EXPECT_GT(sustainPeak, 0.5f);
    EXPECT_LT(PeakBetween(run, 0.8, 0.95), 0.3f * sustainPeak) << "fading out";
    EXPECT_EQ(run.offsets[0], Vector3()) << "an impulse rises from rest";
    for (std::size_t i = 0; i < run.offsets.size(); ++i) {
        const double age = static_cast<double>(i) * kFrame;
        // A zero dot product with the view direction means that nothing moves the camera along its
        // line of sight.
        EXPECT_NEAR(Vector3::Dot(run.offsets[i], run.cameraForward), 0.0f, 1e-5f) << "age " << age;
        const Vector3 shaken = run.cameraPosition + run.offsets[i];
        EXPECT_NEAR(run.positions[i].x, shaken.x, 1e-5f) << "age " << age;
        EXPECT_NEAR(run.positions[i].y, shaken.y, 1e-5f) << "age " << age;
        EXPECT_NEAR(run.positions[i].z, shaken.z, 1e-5f) << "age " << age;
        // The small margin keeps a frame that lands on 0.95 itself out of these checks. Later
        // frames must read exactly zero, not merely close to it.
        if (age >= 0.95 + 1e-9) {
            EXPECT_EQ(run.offsets[i], Vector3()) << "age " << age;
            EXPECT_EQ(run.positions[i], run.cameraPosition) << "age " << age;
            EXPECT_EQ(run.impulseCounts[i], 0u) << "age " << age;
        }
    }
}

struct StrengthCase {
    float defaultStrength;
    float multiplier;
};

TEST(CameraImpulse, AmplitudeScalesWithDefaultStrengthAndMultiplier) {
    const ShakeRun reference = RecordShake(11, 1.0f, {{0.0}});
    // A reference without motion would match at any scale, so the test stops here if there is no
    // real shake.
    ASSERT_GT(PeakBetween(reference, 0.0, 1.0), 0.5f);
    const StrengthCase cases[] = {{1.0f, 1.5f}, {2.0f, 1.0f}, {0.5f, 1.5f}};
    for (const StrengthCase& c : cases) {
        // The seed is the reference's, so only the strength differs. For {0.5, 1.5} each offset
        // must be 0.75 of the reference.
        const ShakeRun run = RecordShake(11, c.defaultStrength, {{0.0, c.multiplier}});
        const float scale = c.defaultStrength * c.multiplier;
        for (std::size_t i = 0; i < run.offsets.size(); ++i) {
            const Vector3 expected = reference.offsets[i] * scale;
            EXPECT_NEAR(run.offsets[i].x, expected.x, 1e-5f)
                << "strength " << c.defaultStrength << " × " << c.multiplier << ", frame " << i;
            EXPECT_NEAR(run.offsets[i].y, expected.y, 1e-5f)
                << "strength " << c.defaultStrength << " × " << c.multiplier << ", frame " << i;
            EXPECT_NEAR(run.offsets[i].z, expected.z, 1e-5f)
                << "strength " << c.defaultStrength << " × " << c.multiplier << ", frame " << i;
        }
    }
}

TEST(CameraImpulse, ReplaysExactlyUnderTheSameSeed) {
    // The second shot falls at 0.3 s, inside the first one's 0.95 s, so the replay covers
    // overlapping impulses too.
    const std::vector<Shot> shots = {{0.0}, {0.3, 1.5f}};
    const ShakeRun first = RecordShake(42, 1.0f, shots);
    const ShakeRun again = RecordShake(42, 1.0f, shots);
    const ShakeRun otherSeed = RecordShake(43, 1.0f, shots);
    EXPECT_EQ(first.offsets, again.offsets);
    EXPECT_NE(first.offsets, otherSeed.offsets);
}

TEST(CameraImpulse, OverlappingImpulsesEachRunTheirFullCourse) {
    // The second fires while the first is still shaking and keeps going after the first has ended.
    const ShakeRun run = RecordShake(5, 1.0f, {{0.0}, {0.5}}, 100);
    // Adding 0.5 before truncating rounds to the nearest frame; a quotient just under 36 still
    // gives index 36.
    const auto countAt = [&](double age) {
        return run.impulseCounts[static_cast<std::size_t>(age / kFrame + 0.5)];
    };
    // The first impulse spans 0 to 0.95 s and the second 0.5 to 1.45 s: two are active at 0.6, one
    // at 1.2 and none at 1.5.
    EXPECT_EQ(countAt(0.6), 2u);
    EXPECT_EQ(countAt(1.2), 1u);
    EXPECT_GT(PeakBetween(run, 1.0, 1.2), 0.2f) << "the second impulse still shakes";
    EXPECT_EQ(countAt(1.5), 0u);
    EXPECT_EQ(run.offsets.back(), Vector3());
}

}  // namespace
}  // namespace aero::test
