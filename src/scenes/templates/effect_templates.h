#pragma once

#include <memory>

#include "engine/render/material.h"

namespace aero {

class GameObject;
class ObjectTemplate;
class ParticleSystem;

/// Particle effects shared by the player's plane and the enemies, and the helpers that make
/// them. The pool knows its instances by template, so the templates live as long as the program.
namespace EffectTemplates {

std::shared_ptr<Material> EffectMaterial(Material::BlendMode blend);

/// A one-cycle effect played by code: `burst` particles at once, then `rate` a second for
/// `duration`, simulated in the object's own space.
ParticleSystem& AddEffect(GameObject& root, float duration, int burst, float rate);

/// A one-cycle world-space effect that plays at each spawn (`burst` particles at once, then
/// `rate` a second for `duration`) and goes back to the pool `lifetime` seconds later.
ParticleSystem& AddPooledEffect(GameObject& root, float lifetime, float duration, int burst,
                                float rate);

/// Colours a burning plane's trail: flames born yellow-white that redden, then cool to grey smoke
/// and thin away. Alpha-blended, so the smoke stays grey over the sea rather than turning brown.
void PaintAsFire(ParticleSystem& fx);

/// Sparks thrown off by a hit.
const ObjectTemplate& HitSparks();
/// Rising green and pink sparkles around a healed plane.
const ObjectTemplate& HealSparkles();
/// The fireball of a plane's death.
const ObjectTemplate& Explosion();

}  // namespace EffectTemplates
}  // namespace aero
