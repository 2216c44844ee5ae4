#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace aero {

class Graphic;
class RectTransform;

/// Keeps the in-game display off the fight: a panel with an enemy plane (or the player's own)
/// beneath it fades to fadedAlpha, and comes back opaque once the plane has left, so play is never
/// hidden and the panels are solid the rest of the time.
class HudClearance : public Behaviour {
  public:
    /// The panels to keep clear, each faded with everything drawn inside it.
    std::vector<Ref<RectTransform>> panels;
    float fadedAlpha = 0.2f;
    /// Canvas units round a plane's centre that count as the plane.
    float planeRadius = 70.f;
    /// Full fade, either way, in this many seconds.
    float fadeSeconds = 0.2f;

    /// How opaque panel `index` is now, fadedAlpha to 1.
    float Opacity(std::size_t index) const;

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Faded {
        Ref<RectTransform> rect;
        std::vector<Ref<Graphic>> graphics;
        std::vector<float> alphas;  // each graphic's own alpha at full opacity
        float opacity = 1.f;
    };

    void Collect();
    static void Apply(const Faded& panel);

    std::vector<Faded> _faded;
};

}  // namespace aero
