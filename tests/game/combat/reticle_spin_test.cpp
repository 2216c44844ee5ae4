#include "game/combat/reticle_spin.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace aero::test {
namespace {

// Wherever the marked plane is on the world sphere and however it banks, the marker lies flat
// on the world there (its up away from the centre), and it turns from frame to frame.
TEST(ReticleSpin, LiesFlatOnTheWorldAndTurns) {
    struct Case {
        Vector3 position;
        Vector3 hostEuler;
    };
    for (const Case c : {Case{{0, 410, 0}, {0, 0, 35}}, Case{{410, 0, 0}, {20, 70, -40}},
                         Case{{-200, -300, 150}, {-60, 10, 80}}}) {
        Engine engine;
        GameObject* host = GameObject::Create("host");
        host->transform().SetPosition(c.position);
        host->transform().SetEulerAngles(c.hostEuler);
        GameObject* marker = GameObject::Create("marker", &host->transform());
        marker->AddComponent<ReticleSpin>()->speed = 90.f;
        engine.Step(0.1);
        const Vector3 up = c.position.Normalized();
        const Vector3 firstForward = marker->transform().Forward();
        EXPECT_GT(Vector3::Dot(marker->transform().Up(), up), 0.9999f) << c.position.x;
        engine.Step(0.1);
        EXPECT_GT(Vector3::Dot(marker->transform().Up(), up), 0.9999f) << c.position.x;
        // 90 degrees a second for a tenth of a second: nine degrees about the world's up.
        const float turned = Vector3::Angle(firstForward, marker->transform().Forward());
        EXPECT_NEAR(turned, 9.f, 0.05f) << c.position.x;
    }
}

}  // namespace
}  // namespace aero::test
