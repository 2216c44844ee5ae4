#pragma once

#include <array>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"

namespace aero {

struct Sprite;

/// CPU geometry of interface graphics: triangle lists (three vertices each) in a rect's local
/// space, mapped to world (canvas units) afterwards. Texture coordinates span 0..1 over the
/// sprite, v up, since sprite rows run bottom to top.
class UiGeometry {
  public:
    struct Vertex {
        Vector2 position;
        Vector2 uv;
        Color color;
    };

    /// What an image's shape depends on, detached from the component so it can be built freely.
    struct ImageShape {
        Image::Type type = Image::Type::Simple;
        Image::FillMethod fillMethod = Image::FillMethod::Radial360;
        int fillOrigin = 0;
        bool fillClockwise = true;
        float fillAmount = 1.f;
        bool preserveAspect = false;
        /// Pixel size of the sprite; zero for a plain colour.
        Vector2 spriteSize;
        /// Nine-slice insets in pixels: left, bottom, right, top.
        std::array<float, 4> border{};

        static ImageShape Of(const Image& image);
        /// The shape of a sprite's shadow: sliced when the shadow sprite has borders.
        static ImageShape ShadowOf(const Sprite& shadow);
    };

    /// An affine map from a rect's local space to world space.
    struct Placement {
        Vector2 origin;
        Vector2 xAxis{1.f, 0.f};
        Vector2 yAxis{0.f, 1.f};

        /// From world corners (bottom-left, top-left, top-right, bottom-right) of `local`;
        /// false when the rect has no area, since its axes cannot be recovered then.
        static bool FromCorners(const Rect& local, const std::array<Vector3, 4>& corners,
                                Placement& out);
        Vector2 Apply(Vector2 local) const { return origin + xAxis * local.x + yAxis * local.y; }
    };

    /// Appends the triangles of an image shape covering `rect`.
    static void AppendImage(const ImageShape& shape, const Rect& rect, Color color,
                            std::vector<Vertex>& out);
    /// Appends one axis-aligned quad.
    static void AppendQuad(const Rect& rect, Vector2 uvMin, Vector2 uvMax, Color color,
                           std::vector<Vertex>& out);

    /// The rect a sprite's shadow covers for an image over `rect`.
    static Rect ShadowRect(const Rect& rect, const Sprite& sprite);
    /// The shadow tint: black carrying the image's alpha.
    static Color ShadowColor(Color imageColor) { return {0.f, 0.f, 0.f, imageColor.a}; }

    /// `rect` shrunk (centred) to the aspect ratio of `spriteSize`; unchanged without a size.
    static Rect PreserveAspect(const Rect& rect, Vector2 spriteSize);

    /// Maps vertex positions from index `first` on through `placement`.
    static void Place(std::vector<Vertex>& vertices, std::size_t first, const Placement& placement);
};

}  // namespace aero
