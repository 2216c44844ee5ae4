// The drift places each shadow where its layout says at the game clock's time, and stores in each
// child what SetPositionAndRotation would have stored there, bit for bit, whatever the root's own
// placement: the frame's shortcuts (one inverse turn a frame, one drift turn a band) must never
// move a shadow.
#include "scenes/scenery/cloud_shadow_drift.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace aero::test {
namespace {

using Shadow = CloudShadows::Shadow;

std::vector<std::uint32_t> Bits(Vector3 p, Quaternion q) {
    return {std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y),
            std::bit_cast<std::uint32_t>(p.z), std::bit_cast<std::uint32_t>(q.x),
            std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z),
            std::bit_cast<std::uint32_t>(q.w)};
}

Shadow MakeShadow(Vector3 position, float angularSpeed) {
    Shadow s;
    s.position = position;
    s.rotation = Quaternion::FromToRotation(Vector3::Up(), position);
    s.angularSpeed = angularSpeed;
    return s;
}

struct RootCase {
    std::string name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool parented;  // the root hangs under a turned parent of its own
};

TEST(CloudShadowDrift, StoresWhatSetPositionAndRotationWouldUnderAnyRoot) {
    const std::vector<RootCase> cases = {
        {"at rest", Vector3::Zero(), Quaternion::Identity(), Vector3::One(), false},
        {"moved, turned and scaled", Vector3(3.f, -2.f, 7.5f), Quaternion::Euler(10.f, 35.f, -20.f),
         Vector3(2.f, 0.5f, 1.25f), false},
        {"flattened to nothing on one axis", Vector3(1.f, 0.f, 0.f),
         Quaternion::Euler(0.f, 90.f, 0.f), Vector3(1.f, 0.f, 1.f), false},
        {"under a parent", Vector3(0.f, 4.f, 0.f), Quaternion::Euler(5.f, 0.f, 15.f),
         Vector3(1.f, 1.5f, 1.f), true},
    };
    // Bands come together; the third shadow starts a band, and the last returns to the first rate.
    const std::vector<Shadow> layout = {
        MakeShadow({0.f, 101.f, 0.f}, 0.8f),   MakeShadow({30.f, 95.f, 10.f}, 0.8f),
        MakeShadow({-60.f, 70.f, 40.f}, 1.3f), MakeShadow({0.f, -20.f, 99.f}, 1.3f),
        MakeShadow({70.f, 0.f, -70.f}, 0.8f),
    };
    const Vector3 wind = Vector3(0.2f, 1.f, -0.1f).Normalized();
    for (const RootCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Transform* parent = nullptr;
        if (c.parented) {
            parent = &GameObject::Create("parent")->transform();
            parent->SetLocalPosition(Vector3(-5.f, 1.f, 2.f));
            parent->SetLocalRotation(Quaternion::Euler(0.f, -40.f, 25.f));
        }
        GameObject* root = GameObject::Create("CloudShadows", parent);
        root->transform().SetLocalPosition(c.position);
        root->transform().SetLocalRotation(c.rotation);
        root->transform().SetLocalScale(c.scale);
        auto* drift = root->AddComponent<CloudShadowDrift>();
        drift->shadows = layout;
        drift->windAxis = wind;
        std::vector<Transform*> children;
        for (std::size_t i = 0; i < layout.size(); ++i) {
            children.push_back(
                &GameObject::Create("shadow" + std::to_string(i), &root->transform())->transform());
        }
        Transform& twin = GameObject::Create("twin", &root->transform())->transform();
        for (int frame = 0; frame < 3; ++frame) {
            engine.Step(0.75);
            for (std::size_t i = 0; i < layout.size(); ++i) {
                const double t = drift->Elapsed();
                twin.SetPositionAndRotation(CloudShadows::PositionAt(layout[i], wind, t),
                                            CloudShadows::RotationAt(layout[i], wind, t));
                EXPECT_EQ(Bits(children[i]->LocalPosition(), children[i]->LocalRotation()),
                          Bits(twin.LocalPosition(), twin.LocalRotation()))
                    << "shadow " << i << " at " << t << " s";
            }
        }
        EXPECT_GT(drift->Elapsed(), 2.0);
    }
}

}  // namespace
}  // namespace aero::test
