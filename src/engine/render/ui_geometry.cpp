/*
 * Builds the triangles of interface images on the CPU. An ImageShape is taken from an image or a
 * shadow sprite, AppendImage picks the simple, sliced or filled layout for it, and each layout
 * appends vertices in the rect's local space. Place then maps that range of vertices to world
 * space with a Placement recovered from the rect's corners. The append functions only add to the
 * end of the list, so a caller notes its size beforehand to know where the new range starts.
 */
#include "engine/render/ui_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/sprite.h"

namespace aero {
namespace detail {

using Vertex = UiGeometry::Vertex;

void AppendTriangle(Vector2 a, Vector2 b, Vector2 c, const Rect& rect, Color color,
                    std::vector<Vertex>& out) {
    // Fill fans are built in the rect's 0..1 space, which doubles as the sprite's uv.
    auto at = [&](Vector2 uv) {
        return Vertex{{rect.x + uv.x * rect.width, rect.y + uv.y * rect.height}, uv, color};
    };
    out.push_back(at(a));
    out.push_back(at(b));
    out.push_back(at(c));
}

/// The point at distance `s` along the unit square's edge, counter-clockwise from (0, 0).
Vector2 PerimeterPoint(float s) {
    // fmod keeps the sign, and a clockwise walk runs below zero: -0.5 becomes 3.5, the middle of
    // the left edge.
    s = std::fmod(s, 4.f);
    if (s < 0.f) {
        s += 4.f;
    }
    if (s < 1.f) {
        return {s, 0.f};
    }
    if (s < 2.f) {
        return {1.f, s - 1.f};
    }
    if (s < 3.f) {
        return {3.f - s, 1.f};
    }
    return {0.f, 4.f - s};
}

/// Every edge of the unit square is 0.5 from its centre, so each fan triangle's area is a
/// quarter of the perimeter it spans: walking fillAmount × 4 of perimeter covers exactly
/// fillAmount of the square, and of the rect after the affine stretch.
void AppendRadial(const UiGeometry::ImageShape& shape, const Rect& rect, Color color,
                  std::vector<Vertex>& out) {
    const float amount = std::clamp(shape.fillAmount, 0.f, 1.f);
    if (amount <= 0.f) {
        return;
    }
    constexpr float kStarts[4] = {0.5f, 1.5f, 2.5f, 3.5f};  // bottom, right, top, left
    // Half values start the walk at the middle of an edge, not at a corner.
    const float start = kStarts[std::clamp(shape.fillOrigin, 0, 3)];
    const float length = amount * 4.f;
    const float direction = shape.fillClockwise ? -1.f : 1.f;
    const Vector2 centre{0.5f, 0.5f};
    float travelled = 0.f;
    Vector2 previous = PerimeterPoint(start);
    // Stopping at each corner keeps every triangle's outer side on one edge; a step across a
    // corner would cut it off. Clockwise from the top (2.5) with amount 0.25, the length is 1: one
    // step of 0.5 to the top-right corner at 2, then 0.5 to the middle of the right edge at 1.5,
    // giving two triangles.
    while (travelled < length) {
        // Next stop: the next corner in the walking direction, or the end of the walk.
        const float s = start + direction * travelled;
        const float toCorner = shape.fillClockwise ? s - std::floor(s) : std::ceil(s) - s;
        // Standing on a corner, or within rounding of one, the distance is about 0 and the walk
        // would stall, so a whole edge is allowed instead.
        const float step = std::min(toCorner > 1e-6f ? toCorner : 1.f, length - travelled);
        travelled += step;
        const Vector2 next = PerimeterPoint(start + direction * travelled);
        AppendTriangle(centre, previous, next, rect, color, out);
        previous = next;
    }
}

// Requires a sprite size above zero on both axes, which AppendImage checks, because the texture
// cuts divide by it.
void AppendSliced(const UiGeometry::ImageShape& shape, const Rect& rect, Color color,
                  std::vector<Vertex>& out) {
    // These are copies, so the shrinking below moves only the corner positions. The texture cuts
    // still read the full insets from shape.border.
    auto [left, bottom, right, top] = shape.border;
    // Corners shrink together when the rect is smaller than the borders, keeping their ratio.
    if (left + right > rect.width && left + right > 0.f) {
        // For a width of 30 and borders of 20 and 40, k is 0.5: they become 10 and 20 and fill the
        // rect, leaving the middle column empty.
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0.f) {
        const float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {rect.XMin(), rect.XMin() + left, rect.XMax() - right, rect.XMax()};
    const float ys[4] = {rect.YMin(), rect.YMin() + bottom, rect.YMax() - top, rect.YMax()};
    const Vector2 size = shape.spriteSize;
    // Insets become fractions of the sprite: 20 pixels of a 100-pixel width cut at u = 0.2.
    const float us[4] = {0.f, shape.border[0] / size.x, 1.f - shape.border[2] / size.x, 1.f};
    const float vs[4] = {0.f, shape.border[1] / size.y, 1.f - shape.border[3] / size.y, 1.f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as the column of a zero border or a middle squeezed
            // out by the corners.
            if (xs[i + 1] - xs[i] <= 0.f || ys[j + 1] - ys[j] <= 0.f) {
                continue;
            }
            UiGeometry::AppendQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                                   {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, out);
        }
    }
}

void AppendLinearFill(const UiGeometry::ImageShape& shape, const Rect& rect, Color color,
                      std::vector<Vertex>& out) {
    const float a = std::clamp(shape.fillAmount, 0.f, 1.f);
    if (a <= 0.f) {
        return;
    }
    const bool fromMax = shape.fillOrigin == 1;
    // The same lo and hi cut both the rect and the texture, so a partial fill reveals part of the
    // sprite instead of squeezing all of it. An amount of 0.25 from the far end gives 0.75 to 1.
    const float lo = fromMax ? 1.f - a : 0.f;
    const float hi = fromMax ? 1.f : a;
    if (shape.fillMethod == Image::FillMethod::Horizontal) {
        UiGeometry::AppendQuad(
            {rect.x + lo * rect.width, rect.y, (hi - lo) * rect.width, rect.height}, {lo, 0.f},
            {hi, 1.f}, color, out);
    } else {
        UiGeometry::AppendQuad(
            {rect.x, rect.y + lo * rect.height, rect.width, (hi - lo) * rect.height}, {0.f, lo},
            {1.f, hi}, color, out);
    }
}

}  // namespace detail

// Without a sprite, size and borders stay zero, which makes AppendImage draw a sliced shape as a
// plain quad and PreserveAspect return the rect unchanged.
UiGeometry::ImageShape UiGeometry::ImageShape::Of(const Image& image) {
    ImageShape shape;
    shape.type = image.type;
    shape.fillMethod = image.fillMethod;
    shape.fillOrigin = image.fillOrigin;
    shape.fillClockwise = image.fillClockwise;
    shape.fillAmount = image.FillAmount();
    shape.preserveAspect = image.preserveAspect;
    if (image.sprite) {
        const Sprite& s = *image.sprite;
        shape.spriteSize = {static_cast<float>(s.width), static_cast<float>(s.height)};
        shape.border = {s.borderLeft, s.borderBottom, s.borderRight, s.borderTop};
    }
    return shape;
}

UiGeometry::ImageShape UiGeometry::ImageShape::ShadowOf(const Sprite& shadow) {
    ImageShape shape;
    shape.spriteSize = {static_cast<float>(shadow.width), static_cast<float>(shadow.height)};
    shape.border = {shadow.borderLeft, shadow.borderBottom, shadow.borderRight, shadow.borderTop};
    const bool hasBorder =
        std::any_of(shape.border.begin(), shape.border.end(), [](float b) { return b > 0.f; });
    shape.type = hasBorder ? Image::Type::Sliced : Image::Type::Simple;
    return shape;
}

bool UiGeometry::Placement::FromCorners(const Rect& local, const std::array<Vector3, 4>& corners,
                                        Placement& out) {
    // Written as a negation so that a NaN size is refused too; `out` is then left untouched.
    if (!(local.width > 0.f && local.height > 0.f)) {
        return false;
    }
    const Vector2 bl = corners[0].ToVector2();
    // Three corners fix an affine map, so the top-right one is not read. Each axis is the world
    // step per local unit: a local width of 100 spanning 200 world units gives 2.
    out.xAxis = (corners[3].ToVector2() - bl) / local.width;
    out.yAxis = (corners[1].ToVector2() - bl) / local.height;
    // Moves back from the bottom-left corner to where local (0, 0) lands. With local.x = -50, an x
    // axis of (2, 0) and the corner at world x 200, the origin's x is 300.
    out.origin = bl - out.xAxis * local.x - out.yAxis * local.y;
    return true;
}

void UiGeometry::AppendQuad(const Rect& rect, Vector2 uvMin, Vector2 uvMax, Color color,
                            std::vector<Vertex>& out) {
    const Vertex bl{rect.Min(), uvMin, color};
    const Vertex tl{{rect.XMin(), rect.YMax()}, {uvMin.x, uvMax.y}, color};
    const Vertex tr{rect.Max(), uvMax, color};
    const Vertex br{{rect.XMax(), rect.YMin()}, {uvMax.x, uvMin.y}, color};
    // Both triangles share the diagonal from bottom left to top right and wind the same way.
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

void UiGeometry::AppendImage(const ImageShape& shape, const Rect& rect, Color color,
                             std::vector<Vertex>& out) {
    const bool hasSize = shape.spriteSize.x > 0.f && shape.spriteSize.y > 0.f;
    switch (shape.type) {
        case Image::Type::Sliced: {
            const bool hasBorder = std::any_of(shape.border.begin(), shape.border.end(),
                                               [](float b) { return b > 0.f; });
            if (hasSize && hasBorder) {
                detail::AppendSliced(shape, rect, color, out);
                return;
            }
            break;  // without borders a sliced image is a simple one
        }
        case Image::Type::Filled: {
            const Rect shown = shape.preserveAspect ? PreserveAspect(rect, shape.spriteSize) : rect;
            if (shape.fillMethod == Image::FillMethod::Radial360) {
                detail::AppendRadial(shape, shown, color, out);
            } else {
                detail::AppendLinearFill(shape, shown, color, out);
            }
            return;
        }
        case Image::Type::Simple:
            break;
    }
    // A sliced shape that fell through for lack of borders still fills the whole rect, even with
    // preserveAspect set.
    const Rect shown = shape.preserveAspect && shape.type == Image::Type::Simple
                           ? PreserveAspect(rect, shape.spriteSize)
                           : rect;
    AppendQuad(shown, {0.f, 0.f}, {1.f, 1.f}, color, out);
}

Rect UiGeometry::ShadowRect(const Rect& rect, const Sprite& sprite) {
    const float spread = sprite.shadowSpread;
    // The spread is added on both sides, hence twice in the size. A 100 × 40 rect at (0, 0) with
    // spread 8 and offset (0, -4) gives (-8, -12, 116, 56).
    return {rect.x - spread + sprite.shadowOffset.x, rect.y - spread + sprite.shadowOffset.y,
            rect.width + 2.f * spread, rect.height + 2.f * spread};
}

Rect UiGeometry::PreserveAspect(const Rect& rect, Vector2 spriteSize) {
    if (!(spriteSize.x > 0.f && spriteSize.y > 0.f && rect.width > 0.f && rect.height > 0.f)) {
        return rect;
    }
    const float spriteAspect = spriteSize.x / spriteSize.y;
    Vector2 size = rect.Size();
    // A rect wider than the sprite's ratio loses width, otherwise height. A 100 × 50 sprite in a
    // 300 × 100 rect is shown at 200 × 100, with 50 free on either side.
    if (size.x / size.y > spriteAspect) {
        size.x = size.y * spriteAspect;
    } else {
        size.y = size.x / spriteAspect;
    }
    const Vector2 centre = rect.Center();
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

// Run it once per appended range, since a second pass would transform positions that are already
// in world space.
void UiGeometry::Place(std::vector<Vertex>& vertices, std::size_t first,
                       const Placement& placement) {
    for (std::size_t i = first; i < vertices.size(); ++i) {
        vertices[i].position = placement.Apply(vertices[i].position);
    }
}

}  // namespace aero
