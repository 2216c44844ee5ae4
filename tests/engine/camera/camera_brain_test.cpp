/*
 * Checks how the brain picks a live virtual camera and how its output passes from one camera to
 * the next. At each advance of the engine it takes the enabled camera of highest priority on an
 * active object, a tie going to the one enabled last. When that choice changes, the output eases
 * over the blend time from the view shown at that moment to the new camera. AdvanceTo takes an
 * absolute clock, and a switch is noticed at an advance, so the clock of that advance is where the
 * blend begins.
 */
#include "engine/camera/camera_brain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"

namespace aero::test {
namespace {

// Meant for blended and computed poses; cuts and finished blends go through ExpectExactly instead.
constexpr float kTolerance = 1e-4f;

LensSettings Lens(bool orthographic, float size, float fov, float nearClip, float farClip) {
    LensSettings lens;
    lens.orthographic = orthographic;
    lens.orthographicSize = size;
    lens.fieldOfView = fov;
    lens.nearClip = nearClip;
    lens.farClip = farClip;
    return lens;
}

// Priority and lens are written after the component has been added, so the tests rely on the brain
// using their values at the next advance, not those from the moment of adding.
VirtualCamera* MakeCamera(Engine& engine, std::string name, Vector3 position, int priority,
                          Quaternion rotation = Quaternion::Identity(), LensSettings lens = {}) {
    GameObject* object = engine.CreateObject(std::move(name));
    object->transform().SetPositionAndRotation(position, rotation);
    auto* camera = object->AddComponent<VirtualCamera>();
    camera->priority = priority;
    camera->lens = lens;
    return camera;
}

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << where;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << where;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << where;
}

// Compares without tolerance, which tells a true cut or arrival from a blend that merely ends
// close by.
void ExpectExactly(const OutputCamera& output, const CameraState& state, const std::string& where) {
    EXPECT_EQ(output.position, state.position) << where;
    EXPECT_EQ(output.rotation, state.rotation) << where;
    EXPECT_EQ(output.lens, state.lens) << where;
}

struct CameraSetup {
    int priority;
    bool active = true;
    bool enabled = true;
};

struct LiveCase {
    const char* name;
    std::vector<CameraSetup> cameras;  // created, and so enabled, in this order
    int expectedLive;                  // index, or -1 for none
    bool reenableFirst = false;
};

TEST(CameraBrain, ShowsTheHighestPriorityActiveCamera) {
    // The inner braces give priority, active and enabled, so {20, true, false} is an active object
    // whose camera behaviour is off.
    const LiveCase cases[] = {
        {"single camera", {{10}}, 0},
        {"highest priority wins", {{5}, {20}, {10}}, 1},
        {"inactive object ignored", {{5}, {20, false}}, 0},
        {"disabled behaviour ignored", {{5}, {20, true, false}}, 0},
        {"tie goes to the later enabled", {{10}, {10}}, 1},
        {"re-enabling wins the tie again", {{10}, {10}}, 0, true},
        {"lower priority stays hidden however recent", {{10}, {3}}, 0},
        {"nothing active", {{10, false}}, -1},
    };
    for (const LiveCase& c : cases) {
        Engine engine;
        std::vector<VirtualCamera*> cameras;
        for (std::size_t i = 0; i < c.cameras.size(); ++i) {
            const CameraSetup& setup = c.cameras[i];
            VirtualCamera* camera =
                MakeCamera(engine, "Cam" + std::to_string(i), Vector3(static_cast<float>(i), 1, 2),
                           setup.priority);
            camera->SetEnabled(setup.enabled);
            camera->gameObject().SetActive(setup.active);
            cameras.push_back(camera);
        }
        // Switching off and on makes the first camera the latest enabled, which moves the tie from
        // index 1 to index 0.
        if (c.reenableFirst) {
            cameras[0]->SetEnabled(false);
            cameras[0]->SetEnabled(true);
        }
        engine.AdvanceTo(0.5);
        const CameraBrain& brain = engine.Service<CameraBrain>();
        // No camera has been live yet, so there is no earlier view to hold and hasCamera stays
        // false.
        if (c.expectedLive < 0) {
            EXPECT_EQ(brain.LiveCamera(), nullptr) << c.name;
            EXPECT_FALSE(brain.Output().hasCamera) << c.name;
            continue;
        }
        VirtualCamera* expected = cameras[static_cast<std::size_t>(c.expectedLive)];
        EXPECT_EQ(brain.LiveCamera(), expected) << c.name;
        EXPECT_TRUE(expected->IsLive()) << c.name;
        EXPECT_TRUE(brain.Output().hasCamera) << c.name;
        // The first camera ever live is cut to, not blended from the default state.
        ExpectExactly(brain.Output(), expected->State(), c.name);
    }
}

// A → B: A at the origin, B ten units along x, turned 90° and with a different lens.
struct SwitchFixture {
    // Must stay the first member: the brain reference and both cameras are initialised from it, in
    // order of declaration.
    Engine engine;
    CameraBrain& brain = engine.Service<CameraBrain>();
    VirtualCamera* a = MakeCamera(engine, "A", {0, 0, 0}, 10, Quaternion::Identity(),
                                  Lens(true, 7, 40, 0.1f, 100));
    VirtualCamera* b =
        MakeCamera(engine, "B", {10, 0, 0}, 20, Quaternion::AngleAxis(90, Vector3::Up()),
                   Lens(false, 22, 80, 0.5f, 300));

    // B outranks A, so it is switched off before the first advance. A then goes live by a cut, and
    // switching B on later is the change under test.
    SwitchFixture() {
        b->gameObject().SetActive(false);
        engine.AdvanceTo(1.0);
    }
};

struct BlendCase {
    const char* name;
    float blendTime;  // negative keeps the default
    float expectedTime;
};

TEST(CameraBrain, SwitchBlendsOverTheBlendTimeEasingInAndOut) {
    const BlendCase cases[] = {
        {"default blend", -1.0f, 1.5f},
        {"configured blend", 0.4f, 0.4f},
    };
    for (const BlendCase& c : cases) {
        SwitchFixture f;
        if (c.blendTime >= 0) {
            f.brain.defaultBlendTime = c.blendTime;
        }
        const double start = 2.0;
        const double time = c.expectedTime;
        const CameraState from = f.a->State();
        f.b->gameObject().SetActive(true);
        // Progress is 0 on the frame of the switch, so the output still equals A's state although
        // B is already the live camera.
        f.engine.AdvanceTo(start);
        EXPECT_EQ(f.brain.LiveCamera(), f.b) << c.name;
        ExpectExactly(f.brain.Output(), from, std::string(c.name) + " at the switch");
        EXPECT_TRUE(f.brain.IsBlending()) << c.name;

        f.engine.AdvanceTo(start + 0.25 * time);
        // Kept as a copy, since the advances that follow change the output.
        const OutputCamera quarter = f.brain.Output();
        f.engine.AdvanceTo(start + 0.5 * time);
        const OutputCamera half = f.brain.Output();
        // The easing is symmetric, so half the time is half the way: x is 5, the size (7 + 22) / 2
        // = 14.5 and the field of view (40 + 80) / 2 = 60.
        ExpectNear(half.position, {5, 0, 0}, std::string(c.name) + " halfway");
        EXPECT_NEAR(Quaternion::Angle(from.rotation, half.rotation), 45.0f, 1e-2f) << c.name;
        EXPECT_NEAR(half.lens.orthographicSize, 14.5f, kTolerance) << c.name;
        EXPECT_NEAR(half.lens.fieldOfView, 60.0f, kTolerance) << c.name;
        EXPECT_NEAR(half.lens.nearClip, 0.3f, kTolerance) << c.name;
        EXPECT_NEAR(half.lens.farClip, 200.0f, kTolerance) << c.name;

        // The game keeps placing its camera during the blend; the blend must land on the new place.
        f.b->transform().SetPosition({10, 0, 6});
        f.engine.AdvanceTo(start + 0.75 * time);
        const OutputCamera threeQuarters = f.brain.Output();
        // Linear progress would give x 2.5 and 7.5 at these two clocks. Easing falls short of the
        // first and passes the second, and the sum of 10 shows both are off by the same amount. B
        // was moved along z alone, which leaves these x values comparable.
        EXPECT_GT(quarter.position.x, 0.0f) << c.name;
        EXPECT_LT(quarter.position.x, 2.5f) << c.name << ": eased in, slower than linear";
        EXPECT_GT(threeQuarters.position.x, 7.5f) << c.name << ": eased out";
        EXPECT_NEAR(quarter.position.x + threeQuarters.position.x, 10.0f, kTolerance) << c.name;
        // A flag cannot be averaged, so it changes from A's value to B's somewhere between a
        // quarter and three quarters of the way.
        EXPECT_TRUE(quarter.lens.orthographic) << c.name;
        EXPECT_FALSE(threeQuarters.lens.orthographic) << c.name;

        f.engine.AdvanceTo(start + time - 0.01);
        EXPECT_TRUE(f.brain.IsBlending()) << c.name;
        EXPECT_NE(f.brain.Output().position, f.b->State().position) << c.name;
        // The end must match B's moved place, {10, 0, 6}, exactly, so the target is followed
        // during the blend and not fixed at the switch.
        f.engine.AdvanceTo(start + time);
        EXPECT_FALSE(f.brain.IsBlending()) << c.name;
        ExpectExactly(f.brain.Output(), f.b->State(), std::string(c.name) + " at the end");
    }
}

TEST(CameraBrain, ZeroBlendTimeCuts) {
    SwitchFixture f;
    f.brain.defaultBlendTime = 0;
    f.b->gameObject().SetActive(true);
    // The frame of the switch already shows B, with no frame of A's view before it.
    f.engine.AdvanceTo(2.0);
    EXPECT_FALSE(f.brain.IsBlending());
    ExpectExactly(f.brain.Output(), f.b->State(), "switch frame");
}

TEST(CameraBrain, AskedToCutTheNextSwitchCutsOnceAndBlendsAgainAfter) {
    SwitchFixture f;
    // The request is made ahead of the switch, waits for it and is used up by it; going back to A
    // at 3.0 blends again.
    f.brain.CutNextSwitch();
    f.b->gameObject().SetActive(true);
    f.engine.AdvanceTo(2.0);
    EXPECT_FALSE(f.brain.IsBlending());
    ExpectExactly(f.brain.Output(), f.b->State(), "the cut frame");
    f.b->gameObject().SetActive(false);
    f.engine.AdvanceTo(3.0);
    EXPECT_TRUE(f.brain.IsBlending()) << "only one switch was cut";
}

TEST(CameraBrain, InterruptedBlendStartsFromTheBlendedState) {
    SwitchFixture f;
    // Uneven figures, so that an end reached by lerping would land next to C rather than on it.
    const Quaternion turned = Quaternion::Euler(10.3f, 47.9f, 3.1f);
    VirtualCamera* c = MakeCamera(f.engine, "C", {1.3f, 10.7f, 0.9f}, 30, turned,
                                  Lens(false, 3.3f, 71.3f, 0.7f, 333.3f));
    // C outranks B, so it stays off until the blend from A to B is under way.
    c->gameObject().SetActive(false);
    f.b->gameObject().SetActive(true);
    f.engine.AdvanceTo(2.0);
    c->gameObject().SetActive(true);
    f.engine.AdvanceTo(2.75);  // halfway from A to B: (5, 0, 0)
    EXPECT_EQ(f.brain.LiveCamera(), c);
    ExpectNear(f.brain.Output().position, {5, 0, 0}, "at the interruption");
    // The second blend starts at 2.75 from the view then shown, (5, 0, 0), and takes the full 1.5
    // s. Halfway, at 3.5, x is (5 + 1.3) / 2 = 3.15, y 10.7 / 2 = 5.35 and z 0.9 / 2 = 0.45.
    f.engine.AdvanceTo(3.5);
    ExpectNear(f.brain.Output().position, {3.15f, 5.35f, 0.45f}, "halfway to C");
    f.engine.AdvanceTo(4.25);
    EXPECT_FALSE(f.brain.IsBlending());
    ExpectExactly(f.brain.Output(), c->State(), "end");
}

struct OutgoingCase {
    const char* name;
    bool outgoingStaysActive;
    Vector3 expectedHalfway;
};

TEST(CameraBrain, OutgoingCameraFeedsTheBlendOnlyWhileActive) {
    // The blend runs from 2.0 to 3.5, so 2.75 is halfway. While A is active its move to z -4 draws
    // the midpoint to -2; once inactive it counts with its old z of 0.
    const OutgoingCase cases[] = {
        {"outranked but active: tracked", true, {5, 0, -2}},
        {"deactivated: frozen where it was", false, {5, 0, 0}},
    };
    for (const OutgoingCase& c : cases) {
        SwitchFixture f;
        f.b->gameObject().SetActive(true);
        // Takes effect in the same advance as B's activation, so in the second case A is already
        // inactive when the blend begins.
        f.a->gameObject().SetActive(c.outgoingStaysActive);
        f.engine.AdvanceTo(2.0);
        f.a->transform().SetPosition({0, 0, -4});
        f.engine.AdvanceTo(2.75);
        ExpectNear(f.brain.Output().position, c.expectedHalfway, c.name);
    }
}

struct GapCase {
    const char* name;
    bool sameCameraReturns;
};

TEST(CameraBrain, CameraGoingLiveAfterAGapBlendsFromTheHeldView) {
    const GapCase cases[] = {{"another camera", false}, {"the same camera, moved", true}};
    for (const GapCase& c : cases) {
        SwitchFixture f;
        f.a->gameObject().SetActive(false);
        // No camera is active at this advance: the live camera becomes null while the output goes
        // on showing A's last view.
        f.engine.AdvanceTo(2.0);
        EXPECT_EQ(f.brain.LiveCamera(), nullptr) << c.name;
        ExpectExactly(f.brain.Output(), f.a->State(), std::string(c.name) + ": held");
        // Coming back after the gap counts as a switch even for the same camera. A, moved to x 10,
        // blends from its own old view at x 0 and is at 5 after 0.75 s.
        VirtualCamera* returning = c.sameCameraReturns ? f.a : f.b;
        returning->transform().SetPosition({10, 0, 0});
        returning->gameObject().SetActive(true);
        f.engine.AdvanceTo(3.0);
        EXPECT_TRUE(f.brain.IsBlending()) << c.name;
        f.engine.AdvanceTo(3.75);
        ExpectNear(f.brain.Output().position, {5, 0, 0}, std::string(c.name) + ": halfway");
    }
}

TEST(CameraBrain, BlendStopsWhereItIsWhenNoCameraIsLeft) {
    SwitchFixture f;
    f.b->gameObject().SetActive(true);
    f.a->gameObject().SetActive(false);
    f.engine.AdvanceTo(2.0);
    f.engine.AdvanceTo(2.75);
    // Takes the target away halfway through the blend. The later advance to 4.0 lies beyond the
    // planned end at 3.5 and shows that the blend does not carry on unseen.
    f.b->gameObject().SetActive(false);
    f.engine.AdvanceTo(3.0);
    EXPECT_FALSE(f.brain.IsBlending());
    f.engine.AdvanceTo(4.0);
    ExpectNear(f.brain.Output().position, {5, 0, 0}, "held halfway");
}

// Places its camera in LateUpdate, late in the order, as the game's follow camera does.
class LatePlacer : public Behaviour {
  public:
    // The brain has to read camera poses after even this late behaviour has run, or it would show
    // the place from the frame before.
    int ExecutionOrder() const override { return 1000; }

  protected:
    void LateUpdate() override {
        const float clock = static_cast<float>(gameObject().GetEngine().Clock());
        transform().SetPosition({clock, 2, 0});
    }
};

TEST(CameraBrain, PoseWrittenInLateUpdateIsShownTheSameFrame) {
    Engine engine;
    VirtualCamera* camera = MakeCamera(engine, "Follow", {}, 10);
    camera->gameObject().AddComponent<LatePlacer>();
    // The clock serves as the x coordinate, so a view one frame behind would give itself away,
    // with 0.5 in place of 1.0. These clocks are exact as floats, which allows the comparison
    // without tolerance.
    for (double clock : {0.5, 1.0, 1.25}) {
        engine.AdvanceTo(clock);
        EXPECT_EQ(engine.Service<CameraBrain>().Output().position,
                  Vector3(static_cast<float>(clock), 2, 0))
            << "clock " << clock;
    }
}

TEST(VirtualCamera, FollowAndLookAtTargets) {
    Engine engine;
    GameObject* target = engine.CreateObject("Plane");
    target->transform().SetPosition({3, 0, 0});
    // Its own place is far from the target plus offset, so the output shows plainly which of the
    // two is in charge.
    VirtualCamera* camera = MakeCamera(engine, "Cam", {50, 50, 50}, 10);
    camera->follow = &target->transform();
    camera->followOffset = {0, 10, 0};
    camera->lookAt = &target->transform();
    engine.AdvanceTo(0.5);
    const OutputCamera& output = engine.Service<CameraBrain>().Output();
    ExpectNear(output.position, {3, 10, 0}, "follows");
    // The camera is straight above its target, so it looks along the up axis, where the roll is
    // not settled by the direction. The check therefore covers the forward vector alone.
    ExpectNear(output.rotation * Vector3::Forward(), {0, -1, 0}, "looks down at the target");

    // The target outlives this call until the frame ends, so a second advance is needed before the
    // camera has to do without it. Both follow and lookAt still refer to it at that point, and the
    // camera must fall back to its own place.
    engine.Destroy(target);
    engine.AdvanceTo(1.0);  // deleted at the end of this frame
    engine.AdvanceTo(1.5);
    ExpectNear(engine.Service<CameraBrain>().Output().position, {50, 50, 50},
               "target gone: its own pose");
}

}  // namespace
}  // namespace aero::test
