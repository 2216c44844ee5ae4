#pragma once

#include <cstdint>
#include <string>

namespace aero {

class ObjectTemplate;

/// One plane model the player can fly: identity, 3D model and flight and combat figures.
/// Records are authored (data/planes.json) and live as long as the list that holds them.
class PlaneData {
  public:
    std::string id;  // the item identifier in the backend catalog and inventory
    std::string planeName;
    const ObjectTemplate* visualModel = nullptr;
    float maxForwardSpeed = 0.f;   // shown as " Kmph"; mapped to the flown top speed
    float yRotationSpeed = 0.f;    // degrees per second at full steering
    float accelaration = 0.f;      // speed gained per second while turning
    float decelaration = 0.f;      // speed lost per second while flying straight
    float damageMultiplier = 0.f;  // carried for the shop; the flown plane always takes factor 1
    std::int32_t maxHealth = 0;
    float bulletCooldownTime = 0.f;        // seconds between gun volleys
    float missileCooldownTime = 0.f;       // seconds between missile launches
    std::int32_t numberOfBulletFired = 0;  // one bullet from each gun point of the model
    std::string extraInfo;

    /// Volleys per minute, 60 ÷ bulletCooldownTime rounded halves to even.
    int fireRate() const;
    /// Missiles per minute, 60 ÷ missileCooldownTime rounded halves to even.
    int missileRate() const;

    /// Makes this the flown plane: the active player plane rebuilds itself from this record, which
    /// must outlive that use.
    void Interaction() const;
};

}  // namespace aero
