#pragma once

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace aero {

class RectTransform;

/// Where a rect sits in its parent: its anchor point, its pivot and its offset from the anchor.
/// A rect stretched between two anchors names the second one and its size delta too.
struct RectPlacement {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0.f, 0.f};
    std::optional<Vector2> anchorMax{};
    std::optional<Vector2> sizeDelta{};
};

/// Places interface rects one way on a screen wider than tall and another on a taller one, for
/// panels that sit side by side in landscape and must stack in portrait. Applied when it becomes
/// active and again after any frame in which the screen turned.
class OrientationLayout : public Behaviour {
  public:
    struct Entry {
        Ref<RectTransform> rect;
        RectPlacement landscape;
        RectPlacement portrait;
    };
    std::vector<Entry> entries;

    /// A square screen counts as landscape.
    static bool IsPortrait();
    /// Places every entry for the screen's current shape.
    void Apply();

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    std::optional<bool> _placedPortrait;
};

}  // namespace aero
