#include "scenes/templates/projectile_templates.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/color.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/trail_renderer.h"
#include "game/combat/bullet.h"
#include "game/combat/missile.h"
#include "game/combat/raycast_bullet.h"
#include "scenes/config/game_layers.h"

namespace aero {
namespace {

struct TrailLook {
    float time;
    float width;
    Color color;
    /// Tracers add light so they glow over the sea; smoke blends.
    bool glows;
};

std::shared_ptr<Material> TrailMaterial(bool glows) {
    static const std::shared_ptr<Material> glow = [] {
        auto made = std::make_shared<Material>("Trail", "TracerGlow");
        made->blendMode = Material::BlendMode::Additive;
        return made;
    }();
    static const std::shared_ptr<Material> smoke = [] {
        auto made = std::make_shared<Material>("Trail", "Smoke");
        made->blendMode = Material::BlendMode::Transparent;
        return made;
    }();
    return glows ? glow : smoke;
}

void AddTrail(GameObject& root, const TrailLook& look) {
    auto* trail = root.AddComponent<TrailRenderer>();
    trail->time = look.time;
    trail->minVertexDistance = 0.2f;
    trail->startWidth = look.width;
    trail->endWidth = 0.f;
    trail->startColor = look.color;
    trail->endColor = look.color.WithAlpha(0.f);
    trail->sharedMaterial = TrailMaterial(look.glows);
}

void AddTrigger(GameObject& root, float radius) {
    auto* trigger = root.AddComponent<SphereCollider>(radius);
    trigger->SetIsTrigger(true);
}

// Short tracers for bullets, a longer smoke ribbon for missiles.
constexpr TrailLook kPlayerTracer{0.12f, 0.25f, Color(1.f, 0.9f, 0.4f), true};
constexpr TrailLook kEnemyTracer{0.12f, 0.25f, Color(1.f, 0.35f, 0.25f), true};
constexpr TrailLook kMissileSmoke{1.2f, 0.6f, Color(0.9f, 0.9f, 0.9f, 0.8f), false};

void BuildMissile(GameObject& root, int layer) {
    root.SetLayer(layer);
    auto* body = root.AddComponent<Rigidbody>();
    body->useGravity = false;
    AddTrigger(root, ProjectileTemplates::kMissileTriggerRadius);
    AddTrail(root, kMissileSmoke);
    root.AddComponent<Missile>();
}

}  // namespace

const ObjectTemplate& ProjectileTemplates::PlayerBullet() {
    static const ObjectTemplate made(kPlayerBulletModel, [](GameObject& root) {
        // No collider: 400 of these would only burden the broadphase; the ray does the hitting.
        root.SetLayer(GameLayers::kPlayerProjectile);
        auto* bullet = root.AddComponent<RaycastBullet>();
        bullet->bulletSpeed = kPlayerBulletSpeed;
        bullet->enemyLayerToDetect = GameLayers::EnemyMask();
        AddTrail(root, kPlayerTracer);
    });
    return made;
}

const ObjectTemplate& ProjectileTemplates::EnemyBullet() {
    static const ObjectTemplate made(kEnemyBulletModel, [](GameObject& root) {
        root.SetLayer(GameLayers::kEnemyProjectile);
        AddTrigger(root, kBulletTriggerRadius);
        auto* bullet = root.AddComponent<Bullet>();
        bullet->bulletSpeed = kEnemyBulletSpeed;
        AddTrail(root, kEnemyTracer);
    });
    return made;
}

const ObjectTemplate& ProjectileTemplates::PlayerMissile() {
    static const ObjectTemplate made(kPlayerMissileModel, [](GameObject& root) {
        BuildMissile(root, GameLayers::kPlayerProjectile);
    });
    return made;
}

const ObjectTemplate& ProjectileTemplates::EnemyMissile() {
    static const ObjectTemplate made(kEnemyMissileModel, [](GameObject& root) {
        BuildMissile(root, GameLayers::kEnemyProjectile);
    });
    return made;
}

}  // namespace aero
