#include "scenes/templates/effect_templates.h"

#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/color.h"
#include "engine/render/gradient.h"
#include "engine/render/particle_system.h"
#include "game/combat/despawn_particle.h"

namespace aero::EffectTemplates {

std::shared_ptr<Material> EffectMaterial(Material::BlendMode blend) {
    auto material = std::make_shared<Material>("Particles", "Effect");
    material->blendMode = blend;
    return material;
}

void PaintAsFire(ParticleSystem& fx) {
    fx.startColor = {Color::White(), Color(1.f, 0.95f, 0.85f)};
    fx.colorOverLifetime = Gradient({{Color(1.f, 0.92f, 0.5f), 0.f},
                                     {Color(1.f, 0.5f, 0.14f), 0.25f},
                                     {Color(0.85f, 0.3f, 0.12f), 0.4f},
                                     {Color(0.42f, 0.41f, 0.42f), 0.65f},
                                     {Color(0.32f, 0.32f, 0.34f), 1.f}},
                                    {{1.f, 0.f}, {0.8f, 0.5f}, {0.f, 1.f}});
    fx.sharedMaterial = EffectMaterial(Material::BlendMode::Transparent);
}

ParticleSystem& AddEffect(GameObject& root, float duration, int burst, float rate) {
    auto* fx = root.AddComponent<ParticleSystem>();
    fx->playOnAwake = false;
    fx->duration = duration;
    fx->looping = false;
    fx->emission.rateOverTime = rate;
    if (burst > 0) {
        fx->emission.bursts = {{0.f, burst, 1, 0.01f}};
    }
    fx->shape.type = ParticleSystem::ShapeType::Sphere;
    return *fx;
}

ParticleSystem& AddPooledEffect(GameObject& root, float lifetime, float duration, int burst,
                                float rate) {
    ParticleSystem& fx = AddEffect(root, duration, burst, rate);
    fx.simulationSpace = ParticleSystem::SimulationSpace::World;
    auto* end = root.AddComponent<DespawnParticle>();
    end->system = &fx;
    end->despawnTime = lifetime;
    return fx;
}

namespace {

constexpr float kExplosionSeconds = 3.f;

/// A child effect of an explosion that plays with it at each spawn, from its own generator.
ParticleSystem& AddExplosionPart(GameObject& root, const char* name, float duration, int burst,
                                 float rate) {
    GameObject* object = GameObject::Create(name, &root.transform());
    ParticleSystem& fx = AddEffect(*object, duration, burst, rate);
    fx.visualOnly = true;
    fx.playOnAwake = true;
    fx.simulationSpace = ParticleSystem::SimulationSpace::World;
    return fx;
}

/// Dark chunks of the plane flung out fast, slowing to a stop as they cool and fade.
void AddDebris(GameObject& root) {
    ParticleSystem& debris = AddExplosionPart(root, "Debris", 0.05f, 10, 0.f);
    debris.shape.radius = 0.5f;
    debris.startLifetime = {0.45f, 0.9f};
    debris.startSpeed = {9.f, 18.f};
    debris.startSize = {0.35f, 0.65f};
    debris.endSizeMultiplier = 0.5f;
    debris.startColor = {Color(0.16f, 0.15f, 0.15f), Color(0.45f, 0.2f, 0.12f)};
    debris.colorOverLifetime =
        Gradient({{Color(1.f, 0.75f, 0.4f), 0.f}, {Color::White(), 0.3f}, {Color::White(), 1.f}},
                 {{1.f, 0.f}, {1.f, 0.7f}, {0.f, 1.f}});
    debris.sharedMaterial = EffectMaterial(Material::BlendMode::Transparent);
}

/// Grey smoke that billows up where the plane blew up and hangs there for a few seconds.
void AddLingeringSmoke(GameObject& root) {
    ParticleSystem& smoke = AddExplosionPart(root, "Smoke", 0.4f, 4, 6.f);
    smoke.shape.radius = 1.2f;
    smoke.startLifetime = {1.8f, 2.6f};
    smoke.startSpeed = {0.4f, 1.6f};
    smoke.startSize = {1.6f, 2.4f};
    smoke.endSizeMultiplier = 1.5f;
    smoke.startColor = {Color(0.5f, 0.5f, 0.52f), Color(0.36f, 0.36f, 0.38f)};
    smoke.colorOverLifetime = Gradient({{Color::White(), 0.f}, {Color::White(), 1.f}},
                                       {{0.f, 0.f}, {0.55f, 0.12f}, {0.35f, 0.6f}, {0.f, 1.f}});
    smoke.sharedMaterial = EffectMaterial(Material::BlendMode::Transparent);
}

}  // namespace

const ObjectTemplate& HitSparks() {
    static const ObjectTemplate made("HitSparks", [](GameObject& root) {
        ParticleSystem& fx = AddPooledEffect(root, 0.6f, 0.2f, 28, 0.f);
        fx.startLifetime = {0.2f, 0.45f};
        fx.startSpeed = {8.f, 16.f};
        fx.startSize = {0.3f, 0.6f};
        fx.startColor = {Color(1.f, 0.9f, 0.5f), Color(1.f, 0.45f, 0.15f)};
        fx.endSizeMultiplier = 0.1f;
        fx.sharedMaterial = EffectMaterial(Material::BlendMode::Additive);
    });
    return made;
}

const ObjectTemplate& HealSparkles() {
    static const ObjectTemplate made("HealSparkles", [](GameObject& root) {
        ParticleSystem& fx = AddPooledEffect(root, 1.8f, 0.6f, 30, 20.f);
        fx.shape.radius = 1.8f;
        fx.startLifetime = {0.6f, 1.0f};
        fx.startSpeed = {0.5f, 1.5f};
        fx.startSize = {0.4f, 0.7f};
        fx.startColor = {Color(0.45f, 1.f, 0.55f), Color(1.f, 0.45f, 0.6f)};
        fx.gravityModifier = -0.25f;  // sparkles rise
        fx.colorOverLifetime = Gradient::TwoColor(Color::White(), Color::White().WithAlpha(0.f));
        fx.sharedMaterial = EffectMaterial(Material::BlendMode::Additive);
    });
    return made;
}

const ObjectTemplate& Explosion() {
    static const ObjectTemplate made("Explosion", [](GameObject& root) {
        // Blended rather than added: over the bright sea added light burns out to white, and a
        // blended fireball keeps its yellow-orange heart and leaves grey smoke.
        // Back to the pool once the last of the smoke has thinned away.
        ParticleSystem& fx = AddPooledEffect(root, kExplosionSeconds, 0.3f, 60, 0.f);
        fx.shape.radius = 1.f;
        fx.startLifetime = {0.4f, 1.1f};
        fx.startSpeed = {4.f, 12.f};
        fx.startSize = {1.2f, 2.8f};
        fx.endSizeMultiplier = 0.5f;
        PaintAsFire(fx);

        // The first instant's flash: a few short-lived glows that add light. It plays each time
        // the pool brings the explosion back, since re-enabling replays it.
        GameObject* flashObject = GameObject::Create("Flash", &root.transform());
        ParticleSystem& flash = AddEffect(*flashObject, 0.1f, 8, 0.f);
        flash.playOnAwake = true;
        flash.simulationSpace = ParticleSystem::SimulationSpace::World;
        flash.shape.radius = 0.8f;
        flash.startLifetime = {0.12f, 0.25f};
        flash.startSpeed = {0.f, 3.f};
        flash.startSize = {3.f, 5.f};
        flash.startColor = {Color(1.f, 0.85f, 0.45f), Color(1.f, 0.7f, 0.3f)};
        flash.colorOverLifetime =
            Gradient::TwoColor(Color::White(), Color(1.f, 0.5f, 0.2f).WithAlpha(0.f));
        flash.sharedMaterial = EffectMaterial(Material::BlendMode::Additive);

        AddDebris(root);
        AddLingeringSmoke(root);
    });
    return made;
}

}  // namespace aero::EffectTemplates
