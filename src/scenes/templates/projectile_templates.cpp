#include "scenes/templates/projectile_templates.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/color.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/combat/bullet.h"
#include "game/combat/missile.h"
#include "game/combat/raycast_bullet.h"
#include "scenes/config/game_layers.h"
#include "scenes/templates/effect_templates.h"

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

// Tracers tell whose bullet it is at a glance: the player's are long thin gold streaks, the
// enemies' short fat magenta-red bolts. Missiles leave a broad smoke ribbon under their puffs.
constexpr TrailLook kPlayerTracer{0.16f, 0.26f, Color(1.f, 0.82f, 0.22f), true};
constexpr TrailLook kEnemyTracer{0.08f, 0.42f, Color(1.f, 0.16f, 0.42f), true};
constexpr TrailLook kMissileSmoke{1.1f, 1.1f, Color(0.92f, 0.92f, 0.94f, 0.65f), false};

/// A flash at the muzzle as the bullet leaves it: the particles stay where they were born while
/// the bullet flies on, and the pool's re-enabling replays it for every shot.
void AddMuzzleFlash(GameObject& root, Color color) {
    ParticleSystem& flash = EffectTemplates::AddEffect(root, 0.05f, 1, 0.f);
    flash.visualOnly = true;
    flash.playOnAwake = true;
    flash.simulationSpace = ParticleSystem::SimulationSpace::World;
    flash.shape.radius = 0.1f;
    flash.startLifetime = {0.05f, 0.08f};
    flash.startSpeed = {0.f, 1.f};
    flash.startSize = {0.8f, 1.1f};
    flash.startColor = {Color::White(), color};
    flash.endSizeMultiplier = 0.4f;
    flash.sharedMaterial = EffectTemplates::EffectMaterial(Material::BlendMode::Additive);
}

/// Puffs of smoke left along a missile's path, swelling and thinning as they drift apart.
void AddSmokePuffs(GameObject& root) {
    auto* puffs = root.AddComponent<ParticleSystem>();
    puffs->visualOnly = true;
    puffs->duration = 1.f;
    puffs->looping = true;
    puffs->simulationSpace = ParticleSystem::SimulationSpace::World;
    puffs->emission.rateOverTime = 16.f;
    puffs->shape.type = ParticleSystem::ShapeType::Sphere;
    puffs->shape.radius = 0.25f;
    puffs->startLifetime = {0.5f, 0.8f};
    puffs->startSpeed = {0.2f, 0.8f};
    puffs->startSize = {0.7f, 1.f};
    puffs->endSizeMultiplier = 2.f;
    puffs->startColor = {Color(0.97f, 0.97f, 0.97f, 0.8f), Color(0.8f, 0.8f, 0.84f, 0.7f)};
    puffs->colorOverLifetime = Gradient::TwoColor(Color::White(), Color::White().WithAlpha(0.f));
    puffs->maxParticles = 16;
    puffs->sharedMaterial = EffectTemplates::EffectMaterial(Material::BlendMode::Transparent);
}

void BuildMissile(GameObject& root, int layer) {
    root.SetLayer(layer);
    auto* body = root.AddComponent<Rigidbody>();
    body->useGravity = false;
    AddTrigger(root, ProjectileTemplates::kMissileTriggerRadius);
    AddTrail(root, kMissileSmoke);
    AddSmokePuffs(root);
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
        AddMuzzleFlash(root, Color(1.f, 0.8f, 0.3f));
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
        AddMuzzleFlash(root, Color(1.f, 0.3f, 0.45f));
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
