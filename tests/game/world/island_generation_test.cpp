/*
 * Pins down what the island generator leaves in the world: where islands, clouds and the danger
 * ring stand, when they are built and what a rebuild removes. The fixture owns an engine, a frame
 * clock and four templates, and makes generators whose public fields the tests set before calling
 * an operation. Expected values come from reseeding the shared random stream and repeating the
 * draws, from bounds, or from tables worked out by hand. Tests that call an operation directly
 * need no frames, while the timing tests step the clock so that Start and the delayed builds run.
 */
#include "game/world/island_generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/diag/log.h"
#include "engine/math/quaternion.h"
#include "engine/random/random.h"
#include "game/flow/game_events.h"
#include "game/world/island_authoring.h"
#include "scenes/scenery/island_field.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

constexpr float kTol = 1e-3f;

// Compares one component at a time, so a failure shows which axis is off; the text in where tells
// which loop pass it came from.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& where, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol) << where;
    EXPECT_NEAR(actual.y, expected.y, tol) << where;
    EXPECT_NEAR(actual.z, expected.z, tol) << where;
}

/// Live (not destroyed) objects of a list.
int Alive(const std::vector<Ref<GameObject>>& list) {
    int count = 0;
    for (const auto& ref : list) {
        // Callers pass copies taken before a rebuild, because the generator drops destroyed
        // objects from its own list.
        count += ref.IsDestroyed() ? 0 : 1;
    }
    return count;
}

class IslandGenerationTest : public ::testing::Test {
  protected:
    // Shared by the template and the expected values: an island that opts out of scaling must
    // still have this size after the build.
    static constexpr float kFixedScale = 3.f;

    // A fixed seed makes each run repeatable. Tests that replay draws seed again themselves, right
    // before the call they check.
    void SetUp() override { Random::InitState(kSeed); }

    /// A generator of two island models: "scalable", and "fixed" which is tilted and sized by its
    /// template and opts out of scaling.
    IslandGeneration& MakeGenerator(Vector3 at = Vector3::Zero()) {
        auto* g = GameObject::Create("IslandGeneration")->AddComponent<IslandGeneration>();
        g->transform().SetPosition(at);
        g->gameEvents = &events();
        // The order matters to the replaying test, which takes a drawn 0 as the scalable model and
        // a drawn 1 as the fixed one.
        g->islandTemplates = {{&scalable, true}, {&fixed, false}};
        g->cloudTemplate = &cloud;
        g->dangerCloud = &danger;
        return *g;
    }

    GameEvents& events() { return engine.Asset<GameEvents>(); }

    static constexpr std::uint64_t kSeed = 1234;
    // Templates outlive the engine, which destroys their copies.
    ObjectTemplate scalable{"scalable", [](GameObject&) {}};
    // Pitch 20 and roll 10 differ from each other and from zero, so a build that resets or swaps
    // them fails the rotation check.
    ObjectTemplate fixed{"fixed", [](GameObject& root) {
                             root.transform().SetLocalScale(Vector3::One() * kFixedScale);
                             root.transform().SetLocalEulerAngles(Vector3(20.f, 0.f, 10.f));
                         }};
    ObjectTemplate cloud{"cloud", [](GameObject&) {}};
    ObjectTemplate danger{"danger", [](GameObject&) {}};
    // Members are destroyed in reverse order, so the engine has to stay below the templates and
    // above the clock that refers to it.
    Engine engine;
    FrameClock clock{engine};
};

// Replays the generator's draws in the documented order (template, x shift, z shift, scale,
// heading) and checks every island against them.
TEST_F(IslandGenerationTest, IslandsFollowTheirDrawsOnACentredGrid) {
    IslandGeneration& g = MakeGenerator();
    g.rows = 3;
    g.columns = 4;
    g.gap = 50;
    g.height = -20;
    Random::InitState(7);
    g.GenerateIslands();

    // The offset is half the count, rounded down, times the gap: 4 columns give 2 * 50 = 100 in x,
    // and 3 rows give 1 * 50 = 50 in z.
    ExpectNear(g.transform().Position(), Vector3(-100.f, 0.f, -50.f), "generator");
    ASSERT_EQ(g.generatedObjects.size(), 12u);
    // The same seed again restarts the stream, so the draws below repeat those the build has just
    // used.
    Random::InitState(7);
    std::size_t i = 0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c, ++i) {
            const std::string where = "row " + std::to_string(r) + " column " + std::to_string(c);
            const bool isScalable = Random::Range(0, 2) == 0;
            const float dx = Random::Range(-10.f, 10.f);
            const float dz = Random::Range(-10.f, 10.f);
            // A fixed island draws no scale. A draw made here regardless would put the heading and
            // all later islands out of step with the generator.
            const float s = isScalable ? Random::Range(8.f, 15.f) : kFixedScale;
            const float heading = Random::Range(-360.f, 360.f);

            const GameObject& island = *g.generatedObjects[i];
            EXPECT_EQ(island.Name(), isScalable ? "scalable" : "fixed") << where;
            EXPECT_EQ(island.transform().Parent(), &g.transform()) << where;
            // Columns run along x and rows along z. Row 1, column 2 has x = 2 * 50 + dx - 100 = dx
            // and z = 50 + dz - 50 = dz, so it stands within 10 units of the origin on both axes.
            ExpectNear(island.transform().Position(),
                       Vector3(c * 50.f + dx - 100.f, -20.f, r * 50.f + dz - 50.f), where);
            ExpectNear(island.transform().LocalScale(), Vector3(s, s, s), where);
            // The template's pitch and roll stay; only the heading is drawn.
            const Quaternion expected =
                Quaternion::Euler(isScalable ? 0.f : 20.f, heading, isScalable ? 0.f : 10.f);
            EXPECT_LT(Quaternion::Angle(island.transform().Rotation(), expected), 0.05f) << where;
        }
    }
}

TEST_F(IslandGenerationTest, TheSceneFieldHolds25IslandsAnd20CloudsAboutTheOrigin) {
    IslandGeneration& g = *BuildIslandField(events());
    g.GenerateIslands();
    g.GenerateClouds();

    ASSERT_EQ(g.generatedObjects.size(), 25u);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < 25; ++i) {
        const Transform& t = g.generatedObjects[i]->transform();
        // Islands are stored row by row: island 7 is column 2 of row 1, with its grid point at x =
        // 0, z = -100.
        const float gridX = -200.f + 100.f * static_cast<float>(i % 5);
        const float gridZ = -200.f + 100.f * static_cast<float>(i / 5);
        const std::string where = "island " + std::to_string(i) + " " + t.gameObject().Name();
        // The draws are not replayed here, so a position is only held to the shift range of 10 to
        // either side.
        EXPECT_LE(std::abs(t.Position().x - gridX), 10.f + kTol) << where;
        EXPECT_LE(std::abs(t.Position().z - gridZ), 10.f + kTol) << where;
        EXPECT_FLOAT_EQ(t.Position().y, -50.f) << where;
        const float s = t.LocalScale().x;
        // Exact equality holds because one number is meant for all three axes; a tolerance would
        // hide separate draws.
        EXPECT_TRUE(s == t.LocalScale().y && s == t.LocalScale().z) << where;
        // These two models keep the size given by the scene, and the others must fall within the
        // drawn range.
        if (t.gameObject().Name() == IslandField::kAtollModel) {
            EXPECT_FLOAT_EQ(s, IslandField::kAtollScale) << where;
        } else if (t.gameObject().Name() == IslandField::kLighthouseRockModel) {
            EXPECT_FLOAT_EQ(s, IslandField::kLighthouseRockScale) << where;
        } else {
            EXPECT_GE(s, 8.f) << where;
            EXPECT_LE(s, 15.f) << where;
        }
        names.push_back(t.gameObject().Name());
    }
    // std::unique only drops neighbouring repeats, so the names must be sorted before the distinct
    // ones are counted.
    std::sort(names.begin(), names.end());
    EXPECT_GE(std::unique(names.begin(), names.end()) - names.begin(), 3) << "too few shapes";

    // Cloud positions are world positions: the disc is about the origin, not the generator.
    ASSERT_EQ(g.clouds.size(), 20u);
    for (const auto& ref : g.clouds) {
        const Vector3 p = ref->transform().Position();
        EXPECT_LE(std::hypot(p.x, p.z), 300.f + kTol) << ref->Name();
        EXPECT_FLOAT_EQ(p.y, IslandField::kCloudHeight);
        EXPECT_NEAR(ref->transform().EulerAngles().x, 90.f, 0.05f);
    }
}

TEST_F(IslandGenerationTest, CloudsFollowTheirDrawsAndZeroCloudsOnlyRemoves) {
    // The generator stands off the origin on purpose: cloud positions that were relative to it
    // would miss the expected ones by 200 units.
    IslandGeneration& g = MakeGenerator(Vector3(-200.f, 0.f, -200.f));
    g.cloudHeight = 12.f;
    g.numberOfClouds = 5;
    Random::InitState(3);
    g.GenerateClouds();
    ASSERT_EQ(g.clouds.size(), 5u);
    Random::InitState(3);
    for (std::size_t i = 0; i < 5; ++i) {
        // The point in the unit circle is drawn before the heading. Its y becomes world z, and
        // both coordinates are scaled by the disc radius of 300.
        const Vector2 p = Random::InsideUnitCircle();
        const float heading = Random::Range(-360.f, 360.f);
        const Transform& t = g.clouds[i]->transform();
        ExpectNear(t.Position(), Vector3(p.x * 300.f, 12.f, p.y * 300.f), "cloud");
        EXPECT_LT(Quaternion::Angle(t.Rotation(), Quaternion::Euler(90.f, heading, 0.f)), 0.05f);
        EXPECT_EQ(t.Parent(), &g.transform());
    }

    // A copy is needed because the call below empties the generator's own list.
    const std::vector<Ref<GameObject>> old = g.clouds;
    g.numberOfClouds = 0;
    g.GenerateClouds();
    EXPECT_TRUE(g.clouds.empty());
    // No frame has run since the call, so a ref must report its object as destroyed at once,
    // before the deletion itself takes place.
    EXPECT_EQ(Alive(old), 0);
}

struct GridCase {
    int rows;
    int columns;
    // Minus half the count, rounded down, times the gap of 100: 5 gives -200, 3 gives -100, and 1
    // or 0 gives 0. Columns set x and rows set z.
    Vector3 generatorAfter;
    int unshiftedIndex;  // row or column index left on its grid point; -1 for none
};

// Lets PrintToString name the case in a failure trace; without it the test library would print the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const GridCase& c) {
    return os << c.rows << " x " << c.columns;
}

TEST_F(IslandGenerationTest, GridShapes) {
    const GridCase cases[] = {
        {0, 5, {-200.f, 0.f, 0.f}, -1}, {5, 0, {0.f, 0.f, -200.f}, -1},
        {1, 5, {-200.f, 0.f, 0.f}, 3},  {3, 1, {0.f, 0.f, -100.f}, 2},
        {1, 2, {-100.f, 0.f, 0.f}, -1}, {2, 2, {-100.f, 0.f, -100.f}, -1},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        // Placed away from the origin: an empty field still makes both moves.
        IslandGeneration& g = MakeGenerator(Vector3(30.f, 0.f, 40.f));
        g.rows = c.rows;
        g.columns = c.columns;
        g.GenerateIslands();
        ExpectNear(g.transform().Position(), c.generatorAfter, "generator");
        ASSERT_EQ(static_cast<int>(g.generatedObjects.size()), c.rows * c.columns);
        // When rows or columns is 0 the loop never runs, so the division by columns below is not
        // reached with a zero.
        for (int i = 0; i < c.rows * c.columns; ++i) {
            const int r = i / c.columns;
            const int col = i % c.columns;
            const Vector3 grid =
                Vector3(col * 100.f - 30.f, -50.f, r * 100.f - 40.f) + c.generatorAfter;
            const Vector3 p = g.generatedObjects[i]->transform().Position();
            // Compared exactly, since an unshifted island must stand on the grid point itself. In
            // the 1 x 5 line that is column 3 and in the 3 x 1 line row 2; with -1 no index can
            // match, so all islands must be off their points.
            const bool onGrid = p.x == grid.x && p.z == grid.z;
            EXPECT_EQ(onGrid, r == c.unshiftedIndex || col == c.unshiftedIndex)
                << "island " << i << " at " << p.x << ", " << p.z;
        }
        engine.Destroy(&g.gameObject());
    }
}

TEST_F(IslandGenerationTest, AFirstBuildShiftsByTheGeneratorsStartAndLaterBuildsDoNot) {
    IslandGeneration& g = MakeGenerator(Vector3(30.f, 7.f, 40.f));
    g.rows = 2;
    g.columns = 2;
    // Without random shifts the positions are exact; the scale and heading still drawn do not move
    // an island.
    g.randomGaps = 0.f;
    g.GenerateIslands();
    // Island 3 is row 1, column 1, whose grid point is 100 - 100 = 0 on both axes. The first build
    // takes the start (30, 7, 40) off that and off the height of -50, which gives (-30, -57, -40).
    ExpectNear(g.generatedObjects[3]->transform().Position(), Vector3(-30.f, -57.f, -40.f),
               "first build");
    g.GenerateIslands();
    ExpectNear(g.generatedObjects[3]->transform().Position(), Vector3(0.f, -50.f, 0.f),
               "second build");
}

TEST_F(IslandGenerationTest, BuildsHalfASecondAfterStartAndOneSecondAfterEachReturnToTheMenu) {
    IslandGeneration& g = MakeGenerator();
    // Counted relative to this number, so other listeners on the shared event do not matter.
    const std::size_t listenersBefore = events().OnGameStateChange.ListenerCount();
    clock.Frames(1);  // Start runs in this frame, at 1/60 s
    EXPECT_EQ(events().OnGameStateChange.ListenerCount(), listenersBefore + 1);
    // Start's frame does not count towards the delay: 29 more frames are 0.483 s, and the 30th
    // reaches 0.5 s.
    clock.Frames(29);
    EXPECT_TRUE(g.generatedObjects.empty()) << "built before 0.5 s";
    clock.Frames(1);
    ASSERT_EQ(g.generatedObjects.size(), 25u);
    ASSERT_EQ(g.clouds.size(), 20u);

    // The run and its end keep the menu's field.
    const auto menuField = g.generatedObjects;
    events().OnGameStateChange.Invoke(GameStates::GameStarted);
    events().OnGameStateChange.Invoke(GameStates::GameEnded);
    // Twice the menu's delay of one second, so a rebuild wrongly set off by either event would
    // have shown by now.
    clock.Seconds(2.0);
    EXPECT_EQ(g.generatedObjects, menuField);

    events().OnGameStateChange.Invoke(GameStates::MainMenu);
    // At 1/60 s a frame, 59 frames stay just short of the second and the next one completes it.
    clock.Frames(59);
    EXPECT_EQ(g.generatedObjects, menuField) << "rebuilt before 1 s";
    clock.Frames(1);
    ASSERT_EQ(g.generatedObjects.size(), 25u);
    EXPECT_NE(g.generatedObjects.front(), menuField.front());
    EXPECT_EQ(Alive(menuField), 0);

    engine.Destroy(&g.gameObject());
    clock.Frames(1);
    EXPECT_EQ(events().OnGameStateChange.ListenerCount(), listenersBefore);
}

TEST_F(IslandGenerationTest, TheLaunchAnnouncementBuildsTwiceAndOneFieldRemains) {
    IslandGeneration& g = MakeGenerator();
    // Runs Start first, so that its half-second build is pending and the generator is listening
    // when the menu is announced.
    clock.Frames(1);
    events().OnGameStateChange.Invoke(GameStates::MainMenu);
    clock.Seconds(0.5);
    const auto first = g.generatedObjects;
    ASSERT_EQ(first.size(), 25u);
    // That makes 1.1 s since the announcement, past the menu's one-second delay, so the second
    // build has replaced the first.
    clock.Seconds(0.6);
    EXPECT_EQ(Alive(first), 0);
    clock.Frames(1);  // the first field's deletion lands at the end of a frame
    // A second build that added to the first would leave 90 children here.
    EXPECT_EQ(g.transform().ChildCount(), 25 + 20);
}

TEST_F(IslandGenerationTest, AnEmptyTemplateListLeavesNoIslandsAndKeepsTheOldClouds) {
    std::vector<std::string> errors;
    // The sink writes into a local vector, so it has to be taken out again before this test
    // returns.
    Log::SetSink([&](LogLevel level, std::string_view msg) {
        if (level == LogLevel::Error) {
            errors.emplace_back(msg);
        }
    });
    IslandGeneration& g = MakeGenerator();
    clock.Seconds(0.6);
    ASSERT_EQ(g.generatedObjects.size(), 25u);
    const auto oldIslands = g.generatedObjects;
    const auto oldClouds = g.clouds;

    g.islandTemplates.clear();
    events().OnGameStateChange.Invoke(GameStates::MainMenu);
    // An exception thrown in the delayed build must not escape the frame loop; it shows up as a
    // logged error instead.
    EXPECT_NO_THROW(clock.Seconds(1.1));
    Log::SetSink({});

    EXPECT_TRUE(g.generatedObjects.empty());
    EXPECT_EQ(Alive(oldIslands), 0);
    // The rebuild removes the old islands, then fails on picking a template, and so never gets as
    // far as replacing the clouds.
    EXPECT_EQ(g.clouds, oldClouds);
    EXPECT_EQ(Alive(oldClouds), 20);
    // One entry, not 25: the first failed pick ends the build.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Cannot select a random item from an empty list"), std::string::npos)
        << errors[0];
    // Called directly, with no frame loop around it, the same failure reaches the caller.
    EXPECT_THROW(g.GenerateIslands(), std::out_of_range);
}

// The step is 360 / numObjects in whole degrees, so 7 clouds stand 51 degrees apart and the last
// gap is 360 - 6 * 51 = 54. With no clouds the step is not used.
struct RingCase {
    int numObjects;
    int stepDegrees;
};

TEST_F(IslandGenerationTest, TheDangerZoneRingsTheGeneratorsPosition) {
    const RingCase cases[] = {{12, 30}, {7, 51}, {1, 360}, {0, 0}, {-3, 0}};
    IslandGeneration& g = MakeGenerator();
    g.GenerateIslands();  // leaves the generator at the grid's offset
    const Vector3 centre(-200.f, 0.f, -200.f);
    ExpectNear(g.transform().Position(), centre, "generator");
    g.groundHeight = 4.f;
    for (const RingCase& c : cases) {
        SCOPED_TRACE("numObjects " + std::to_string(c.numObjects));
        const auto previous = g.dangerZoneClouds;
        g.numObjects = c.numObjects;
        g.GenerateDangerZone();
        EXPECT_EQ(Alive(previous), 0);

        // A negative count acts like zero: the container is still made and stands alone in the
        // list.
        const int clouds = std::max(c.numObjects, 0);
        ASSERT_EQ(g.dangerZoneClouds.size(), static_cast<std::size_t>(clouds + 1));
        const GameObject& container = *g.dangerZoneClouds[0];
        EXPECT_EQ(container.Name(), "DangerZone");
        EXPECT_EQ(container.transform().Parent(), nullptr);
        // The container stays at the world's origin; the ring is centred on the generator through
        // the positions of the clouds themselves.
        ExpectNear(container.transform().Position(), Vector3::Zero(), "container");
        for (int i = 0; i < clouds; ++i) {
            const Transform& t = g.dangerZoneClouds[i + 1]->transform();
            EXPECT_EQ(t.Parent(), &container.transform()) << i;
            const Vector3 offset = t.Position() - centre;
            EXPECT_NEAR(std::hypot(offset.x, offset.z), 30.f, kTol) << i;
            EXPECT_FLOAT_EQ(t.Position().y, 4.f) << i;
            // With x as the first argument the bearing is 0 along +z and grows towards +x.
            const double bearing = std::atan2(offset.x, offset.z) * 180.0 / std::numbers::pi;
            // Folds the difference so that a match gives 180, far from the wrap at 0 and 360.
            // Cloud 7 of 12 should be at 210 and reads as -150: -150 - 210 + 900 = 540, and 540
            // mod 360 = 180.
            const double turn = std::fmod(bearing - c.stepDegrees * i + 720.0 + 180.0, 360.0);
            EXPECT_NEAR(turn - 180.0, 0.0, 0.01) << "bearing " << bearing << " of cloud " << i;
            EXPECT_LT(Quaternion::Angle(t.Rotation(), Quaternion::Identity()), 0.01f) << i;
        }
    }
    const auto last = g.dangerZoneClouds;
    g.DestroyDangerZone();
    EXPECT_TRUE(g.dangerZoneClouds.empty());
    EXPECT_EQ(Alive(last), 0);
    // Destroying a zone that is already gone must do nothing.
    EXPECT_NO_THROW(g.DestroyDangerZone());
}

TEST_F(IslandGenerationTest, RandomCircleTurnsFromPlusZTowardsPlusXAtGroundHeight) {
    struct Case {
        int a;
        Vector3 expected;
    };
    // Both the x and the z offset at 45 degrees on a circle of radius 10, about 7.07.
    const float d = 10.f * std::sqrt(0.5f);
    const Case cases[] = {{0, {1.f, 7.f, 12.f}},         {90, {11.f, 7.f, 2.f}},
                          {180, {1.f, 7.f, -8.f}},       {270, {-9.f, 7.f, 2.f}},
                          {45, {1.f + d, 7.f, 2.f + d}}, {-90, {-9.f, 7.f, 2.f}},
                          {450, {11.f, 7.f, 2.f}}};
    IslandGeneration& g = MakeGenerator();
    g.groundHeight = 7.f;
    for (const Case& c : cases) {
        // The centre's height of 5 must be ignored in favour of groundHeight. The angle may lie
        // outside one turn: -90 lands where 270 does, and 450 where 90 does.
        ExpectNear(g.RandomCircle(Vector3(1.f, 5.f, 2.f), 10.f, c.a), c.expected,
                   "a = " + std::to_string(c.a));
    }
}

TEST_F(IslandGenerationTest, AuthoringCommandsRunTheirOperation) {
    using Command = int (*)(Engine&, std::ostream&, std::ostream&);
    struct Case {
        Command command;
        const char* name;
        const char* expectedLine;
    };
    // The order matters in the second loop, where all commands share one scene: each removal
    // follows its own generation, so a count of 0 shows that something was removed. The danger
    // zone's 13 are 12 clouds and their container.
    const Case cases[] = {
        {RunGenerateIslands, "generate-islands", "islands: 25\n"},
        {RunDestroyIslands, "destroy-islands", "islands: 0\n"},
        {RunGenerateClouds, "generate-clouds", "clouds: 20\n"},
        {RunRemoveClouds, "remove-clouds", "clouds: 0\n"},
        {RunGenerateDangerZone, "generate-danger-zone", "danger zone: 13\n"},
        {RunDestroyDangerZone, "destroy-danger-zone", "danger zone: 0\n"},
    };
    // Run before any generator exists: a command must then return 1 and say why on the error
    // stream.
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(c.command(engine, out, err), 1) << c.name;
        EXPECT_NE(err.str().find("no IslandGeneration"), std::string::npos) << err.str();
    }
    BuildIslandField(events());
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(c.command(engine, out, err), 0) << c.name << ": " << err.str();
        // Finding the name with rfind limited to position 0 means that the output starts with it.
        EXPECT_EQ(out.str().rfind(c.name, 0), 0u) << out.str();
        EXPECT_NE(out.str().find(c.expectedLine), std::string::npos) << c.name << ":\n"
                                                                     << out.str();
    }
}

}  // namespace
}  // namespace aero::test
