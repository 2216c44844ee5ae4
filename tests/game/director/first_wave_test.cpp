#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/game_flow_fixture.h"
#include "game/plane/plane_controller.h"

namespace aero::test {
namespace {

/// The wave a run opens with, in the shipped scene, for both ways into a run: from the menu (the
/// plane parked at the world origin) and from the end screen (the plane where it died).
TEST_F(GameFlowTest, TheFirstWaveComesAroundThePlaneOnTheFlightSphere) {
    PlaneController& plane = *PlaneController::Instance;
    const float flight = plane.worldRadius + plane.flyHeight;
    for (const bool fromEndScreen : {false, true}) {
        SCOPED_TRACE(fromEndScreen ? "from the end screen" : "from the menu");
        if (fromEndScreen) {
            Seconds(3);
            manager().ChangeState(GameStates::GameEnded);
        } else {
            ASSERT_LT(plane.transform().Position().Magnitude(), 1e-3f) << "parked at the origin";
        }
        manager().ChangeState(GameStates::GameStarted);
        Frames(1);
        const Vector3 at = plane.transform().Position();
        ASSERT_NEAR(at.Magnitude(), flight, 1e-2f) << "the first step put the plane on the sphere";
        const auto& wave = EnemyManager::Instance->activeEnemiesList;
        ASSERT_FALSE(wave.empty());
        for (const Ref<GameObject>& enemy : wave) {
            const Vector3 p = enemy->transform().Position();
            // Both offsets are at most 50, and the plane flew one step since.
            EXPECT_LT((p - at).Magnitude(), 50.f * std::sqrt(2.f) + 1.f)
                << "enemy at (" << p.x << ", " << p.y << ", " << p.z << ")";
            EXPECT_NEAR(p.Magnitude(), flight, 1e-2f);
        }
    }
}

/// What a new player sees of a run started from the menu and flown straight: the world streams
/// past, and the first enemies are in the view (22 units from the plane, the follow camera's
/// half height) within a few seconds.
TEST_F(GameFlowTest, AStraightStartMovesTheWorldAndBringsEnemiesIntoViewWithinSeconds) {
    PlaneController& plane = *PlaneController::Instance;
    manager().ChangeState(GameStates::GameStarted);
    Frames(1);
    const Vector3 start = plane.transform().Position();
    double firstInView = -1.0;
    for (int frame = 1; frame <= 6 * 60 && firstInView < 0.0; ++frame) {
        Frames(1);
        for (const Ref<GameObject>& enemy : EnemyManager::Instance->activeEnemiesList) {
            if ((enemy->transform().Position() - plane.transform().Position()).Magnitude() < 22.f) {
                firstInView = frame / 60.0;
            }
        }
    }
    EXPECT_GE(firstInView, 0.0) << "no enemy came into view in the first 6 s";
    Seconds(6);
    const float flown = (plane.transform().Position() - start).Magnitude();
    EXPECT_GE(plane.planeForwardVelocity, 10.f) << "flying straight, at the lowest speed";
    EXPECT_GT(flown, 44.f) << "a view's height of sea streamed past in the first seconds";
}

}  // namespace
}  // namespace aero::test
