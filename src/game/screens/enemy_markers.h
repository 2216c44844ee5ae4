#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect.h"

namespace aero {

class Image;
class RectTransform;
struct Sprite;

/// Arrows at the screen's edge, one for each enemy plane off screen, each on the line from the
/// screen's centre to the plane and pointing at it, so a plane is never a surprise. Sits on a
/// full-screen rect of the in-game display; its markers are its children.
///
/// Runs in LateUpdate from the camera brain's output of the frame before, which is what the
/// screen showed last.
class EnemyMarkers : public Behaviour {
  public:
    /// A marker: its centre on the canvas and the direction its arrow points, in degrees
    /// anticlockwise from the right.
    struct Mark {
        Vector2 position;
        float angle = 0.f;
    };

    std::shared_ptr<const Sprite> markerSprite;  // an arrow pointing right
    Color markerColour = Color::White();
    float markerSize = 64.f;
    /// From the screen's edge to a marker's centre.
    float edgeInset = 56.f;
    /// Panels a marker keeps off: one that would sit on a panel moves in along its line until
    /// clear of it.
    std::vector<Ref<RectTransform>> avoid;

    /// The mark for a point off a canvas of `canvasSize`: where the line from the canvas centre to
    /// `point` crosses the rectangle `inset` inside the canvas edge; a mark landing on one of
    /// `keepOff` (canvas rects, grown by the marker's half size) moves in along the line to where
    /// the line enters it.
    static Mark MarkFor(Vector2 point, Vector2 canvasSize, float inset,
                        const std::vector<Rect>& keepOff = {});

    /// How many markers show now.
    int ShownCount() const { return _shown; }
    const std::vector<Ref<Image>>& Markers() const { return _markers; }

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    Image& MarkerAt(std::size_t index);
    void HideFrom(std::size_t index);

    std::vector<Ref<Image>> _markers;
    int _shown = 0;
};

}  // namespace aero
