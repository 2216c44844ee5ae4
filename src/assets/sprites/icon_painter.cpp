/*
 * Paints the icons as stacks of filled shapes, from the back to the front: usually a dark,
 * slightly larger silhouette, then a lighter face with a vertical gradient, then details and
 * gloss. Shapes are signed distances in pixels with y running up, so subtracting a number grows a
 * shape and adding one shrinks it. The order of the fills matters, as rims and lit edges are
 * simply what later layers leave uncovered. Each painter has its own canvas and ends by turning it
 * into a named sprite.
 */
#include "assets/sprites/icon_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/sprites/shape_field.h"
#include "assets/sprites/sprite_canvas.h"

namespace aero::IconPainter {
namespace {

using namespace ShapeField;

constexpr int kIconSize = 128;
constexpr Color kInk{0.16f, 0.18f, 0.24f};

/// A vertical blend from `bottom` at `y0` to `top` at `y1`.
SpriteCanvas::Paint Gradient(Color bottom, Color top, float y0, float y1) {
    // Captures by value, so the returned function can outlive this call. The heights y0 and y1
    // must differ, as their difference is the divisor: from 10 to 92, a point at y 51 gets an even
    // mix.
    return [=](Vector2 p) { return Color::Lerp(bottom, top, (p.y - y0) / (y1 - y0)); };
}

/// A soft white gloss, for the light from above-front.
void Gloss(SpriteCanvas& canvas, Vector2 centre, Vector2 half, float alpha) {
    canvas.Fill(
        [=](Vector2 p) {
            // An ellipse stretched from a circle; close enough to a distance near its edge.
            const Vector2 q{(p.x - centre.x) / half.x, (p.y - centre.y) / half.y};
            // Scaling by the shorter half axis turns the ratio back into pixels. For halves 14 and
            // 8, a point 1 px above the top gives exactly 1, while 1 px beyond the side gives
            // about 0.57.
            return (q.Magnitude() - 1.f) * std::min(half.x, half.y);
        },
        Color(1, 1, 1, alpha));
}

std::vector<Vector2> Scaled(std::vector<Vector2> points, Vector2 centre, float scale) {
    for (Vector2& point : points) {
        // Unit coordinates round the origin become pixels: with centre (64, 64) and scale 58, (-1,
        // 0.25) lands on (6, 78.5).
        point = centre + point * scale;
    }
    return points;
}

}  // namespace

std::shared_ptr<Sprite> Medal(std::string name, Color metal) {
    SpriteCanvas canvas(kIconSize, kIconSize);
    const Vector2 c{64, 50};
    const Color ribbonLeft{0.15f, 0.45f, 0.85f};
    const Color ribbonRight{0.9f, 0.2f, 0.25f};
    // The ribbons come first so that the disc hides their lower ends. The second mirrors the first
    // about x 64 and lies over it where they cross.
    canvas.Fill(
        [](Vector2 p) {
            return Polygon(p, {{30, 124}, {56, 124}, {76, 70}, {52, 66}});
        },
        ribbonLeft);
    canvas.Fill(
        [](Vector2 p) {
            return Polygon(p, {{98, 124}, {72, 124}, {52, 70}, {76, 66}});
        },
        ribbonRight);
    // Both tones are mixed from the metal colour, so that one argument sets the look of the whole
    // medal.
    const Color rim = Color::Lerp(metal, Color(0.2f, 0.15f, 0.1f), 0.35f);
    const Color shine = Color::Lerp(metal, Color::White(), 0.45f);
    canvas.Fill([c](Vector2 p) { return Circle(p, c, 46); }, rim);
    // This disc is 6 px smaller but sits 2 px higher, so the rim shows 4 px at the top and 8 px at
    // the bottom, like a thick edge seen from above.
    canvas.Fill(
        [c](Vector2 p) {
            return Circle(p, c + Vector2{0, 2}, 40);
        },
        Gradient(metal, shine, 10, 92));
    const auto star = StarPoints(c + Vector2{0, 1}, 25, 11, 5);
    canvas.Fill([star](Vector2 p) { return Polygon(p, star) - 1; }, rim);
    const auto lit = StarPoints(c + Vector2{0, 3}, 23, 10, 5);
    canvas.Fill([lit](Vector2 p) { return Polygon(p, lit); }, shine);
    Gloss(canvas, c + Vector2{-12, 20}, {14, 8}, 0.35f);
    return canvas.ToSprite(std::move(name));
}

std::shared_ptr<Sprite> Coin(std::string name) {
    SpriteCanvas canvas(kIconSize, kIconSize);
    const Vector2 c = canvas.Centre();
    canvas.Fill([c](Vector2 p) { return Circle(p, c, 61); }, Color(0.78f, 0.45f, 0.06f));
    canvas.Fill(
        [c](Vector2 p) {
            return Circle(p, c + Vector2{0, 2}, 56);
        },
        Gradient(Color(1.f, 0.7f, 0.1f), Color(1.f, 0.88f, 0.35f), 10, 118));
    // The embossed star is lit along its top edge, as by the sun above.
    canvas.Fill(
        [c](Vector2 p) {
            // The absolute value turns the disc into a ring, 5 px wide and centred on radius 44.
            return std::abs(Circle(p, c + Vector2{0, 2}, 44)) - 2.5f;
        },
        Color(0.86f, 0.55f, 0.08f));
    const auto star = StarPoints(c + Vector2{0, 3}, 30, 13, 5);
    const auto lit = StarPoints(c + Vector2{0, 5}, 30, 13, 5);
    // The pale star goes down first and the darker one, 2 px lower, covers all but its upper
    // edges. In the other order the light would appear to come from below.
    canvas.Fill([lit](Vector2 p) { return Polygon(p, lit) - 2; }, Color(1.f, 0.95f, 0.7f));
    canvas.Fill([star](Vector2 p) { return Polygon(p, star) - 2; }, Color(0.9f, 0.56f, 0.06f));
    Gloss(canvas, c + Vector2{-22, 30}, {18, 10}, 0.45f);
    return canvas.ToSprite(std::move(name));
}

std::shared_ptr<Sprite> Heart(std::string name) {
    SpriteCanvas canvas(kIconSize, kIconSize);
    const Vector2 c = canvas.Centre();
    // The qualifier is needed: inside this function a plain Heart would find the icon painter of
    // the same name, not the shape.
    canvas.Fill([c](Vector2 p) { return ShapeField::Heart(p, c, 118) - 2; },
                Color(0.62f, 0.08f, 0.14f));
    canvas.Fill(
        [c](Vector2 p) {
            return ShapeField::Heart(p, c + Vector2{0, 4}, 102);
        },
        Gradient(Color(0.86f, 0.14f, 0.2f), Color(1.f, 0.36f, 0.38f), 14, 118));
    Gloss(canvas, c + Vector2{-26, 26}, {13, 9}, 0.55f);
    return canvas.ToSprite(std::move(name));
}

std::shared_ptr<Sprite> Gem(std::string name) {
    SpriteCanvas canvas(kIconSize, kIconSize);
    const Vector2 c = canvas.Centre();
    const float s = 58;
    // Girdle at y 0.2: a flat table on top, the pavilion narrowing to the point below.
    const auto outline =
        Scaled({{-1, 0.25f}, {-0.55f, 0.8f}, {0.55f, 0.8f}, {1, 0.25f}, {0, -1}}, c, s);
    canvas.Fill([&](Vector2 p) { return Polygon(p, outline) - 3; }, Color(0.3f, 0.14f, 0.5f));
    canvas.Fill([&](Vector2 p) { return Polygon(p, outline); }, Color(0.55f, 0.3f, 0.9f));
    const std::vector<std::vector<Vector2>> facets{
        Scaled({{-0.55f, 0.8f}, {0.55f, 0.8f}, {0.3f, 0.25f}, {-0.3f, 0.25f}}, c, s),
        Scaled({{-1, 0.25f}, {-0.55f, 0.8f}, {-0.3f, 0.25f}}, c, s),
        Scaled({{1, 0.25f}, {0.55f, 0.8f}, {0.3f, 0.25f}}, c, s),
        Scaled({{-0.3f, 0.25f}, {0.3f, 0.25f}, {0, -1}}, c, s),
        Scaled({{-1, 0.25f}, {-0.3f, 0.25f}, {0, -1}}, c, s),
    };
    const Color shades[] = {Color(0.6f, 0.95f, 1.f), Color(0.3f, 0.8f, 0.95f),
                            Color(0.45f, 0.55f, 1.f), Color(0.42f, 0.75f, 1.f),
                            Color(0.35f, 0.5f, 0.95f)};
    // Facets and shades are paired by index, so both lists must keep the same length and order.
    for (std::size_t i = 0; i < facets.size(); ++i) {
        const auto& facet = facets[i];
        // Adding 0.75 shrinks each facet, which leaves about 1.5 px of the violet base as a line
        // between neighbours.
        canvas.Fill([&facet](Vector2 p) { return Polygon(p, facet) + 0.75f; }, shades[i]);
    }
    Gloss(canvas, c + Vector2{-14, 36}, {12, 5}, 0.6f);
    return canvas.ToSprite(std::move(name));
}

std::shared_ptr<Sprite> Star(std::string name) {
    SpriteCanvas canvas(kIconSize, kIconSize);
    // A five-armed star with one arm straight up reaches 58 px above its centre but only about 47
    // below, so the centre is lowered by 3 to balance it in the square.
    const Vector2 c = canvas.Centre() + Vector2{0, -3};
    const auto outer = StarPoints(c, 58, 27, 5);
    const auto inner = StarPoints(c + Vector2{0, 2}, 46, 22, 5);
    canvas.Fill([&](Vector2 p) { return Polygon(p, outer) - 3; }, Color(0.1f, 0.42f, 0.7f));
    // One pixel inside the outline, while the dark layer beneath lies 3 px outside, so the rim is
    // about 4 px wide.
    canvas.Fill([&](Vector2 p) { return Polygon(p, outer) + 1; },
                Gradient(Color(0.2f, 0.62f, 0.95f), Color(0.5f, 0.85f, 1.f), 10, 118));
    canvas.Fill([&](Vector2 p) { return Polygon(p, inner) - 1; },
                Gradient(Color(0.45f, 0.82f, 1.f), Color(0.8f, 0.96f, 1.f), 20, 110));
    return canvas.ToSprite(std::move(name));
}

std::shared_ptr<Sprite> Health(std::string name) {
    SpriteCanvas canvas(kIconSize, kIconSize);
    const Vector2 c = canvas.Centre();
    canvas.Fill(
        [c](Vector2 p) {
            return RoundedBox(p, c, {58, 58}, 26);
        },
        Color(0.12f, 0.5f, 0.26f));
    // Smaller and raised by 3, the face leaves 3 px of dark green above it, 5 at the sides and 9
    // below.
    canvas.Fill(
        [c](Vector2 p) {
            return RoundedBox(p, c + Vector2{0, 3}, {53, 52}, 22);
        },
        Gradient(Color(0.22f, 0.72f, 0.38f), Color(0.42f, 0.88f, 0.5f), 10, 118));
    canvas.Fill(
        [c](Vector2 p) {
            // Two bars, 72 px long and 26 px thick, joined into one shape. They share the face's
            // upward shift so that the cross stays centred on it.
            return Union(RoundedBox(p, c + Vector2{0, 3}, {13, 36}, 5),
                         RoundedBox(p, c + Vector2{0, 3}, {36, 13}, 5));
        },
        Color::White());
    return canvas.ToSprite(std::move(name));
}

std::shared_ptr<Sprite> Plane(std::string name) {
    SpriteCanvas canvas(256, 160);
    const float x = 128;
    const auto wings =
        std::vector<Vector2>{{x - 14, 112}, {x - 112, 92}, {x - 114, 72}, {x - 14, 76},
                             {x + 14, 76},  {x + 114, 72}, {x + 112, 92}, {x + 14, 112}};
    const auto tail = std::vector<Vector2>{{x - 8, 42},  {x - 46, 28}, {x - 46, 14},
                                           {x + 46, 14}, {x + 46, 28}, {x + 8, 42}};
    const auto body = [x](Vector2 p) { return Capsule(p, {x, 22}, {x, 134}, 15); };
    // The outline is grown from the union of all parts. Outlining each part by itself would draw
    // ink lines across the joints.
    const auto whole = [&](Vector2 p) {
        return Union(body(p), Union(Polygon(p, wings) - 4, Polygon(p, tail) - 3));
    };
    // The start menu's plane, seen from above: yellow with blue tips and fin, lit from the top
    // left so that it reads as a solid body rather than a flat cut-out.
    const Color yellowLit(1.f, 0.88f, 0.28f);
    const Color yellowShade(0.86f, 0.64f, 0.08f);
    const Color blueLit(0.22f, 0.45f, 1.f);
    const Color blueShade(0.07f, 0.2f, 0.72f);
    canvas.Fill([&](Vector2 p) { return whole(p) - 4; }, kInk);
    canvas.Fill([&](Vector2 p) { return Polygon(p, tail) - 3; },
                Gradient(yellowShade, yellowLit, 14, 42));
    canvas.Fill([&](Vector2 p) { return Polygon(p, wings) - 4; },
                Gradient(yellowShade, yellowLit, 72, 112));
    // Blue wing tips, and a highlight along each wing's leading edge.
    for (float side : {-1.f, 1.f}) {
        canvas.Fill(
            [=](Vector2 p) { return Overlap(Polygon(p, wings) - 4, side * (x + side * 92 - p.x)); },
            Gradient(blueShade, blueLit, 72, 112));
        canvas.Fill(
            [=](Vector2 p) {
                return Capsule(p, {x + side * 18, 104}, {x + side * 88, 87}, 2.5f);
            },
            Color(1.f, 1.f, 0.85f, 0.75f));
    }
    // The body follows the wings and tail, so it hides where they meet in the middle.
    canvas.Fill(body, Gradient(yellowShade, yellowLit, 22, 150));
    // The blue fin, seen edge on from above.
    canvas.Fill(
        [x](Vector2 p) {
            return Capsule(p, {x, 12}, {x, 46}, 4.5f);
        },
        Gradient(blueShade, blueLit, 12, 46));
    // The round of the fuselage: a lit stripe left of its spine.
    canvas.Fill(
        [x](Vector2 p) {
            return Capsule(p, {x - 6, 30}, {x - 6, 126}, 4);
        },
        Color(1.f, 0.97f, 0.7f, 0.7f));
    // A dark blue oval on the spine; the small white capsule after it is a glint near its upper
    // end, left of the axis to match the light.
    canvas.Fill(
        [x](Vector2 p) {
            return Capsule(p, {x, 96}, {x, 112}, 8);
        },
        Color(0.12f, 0.3f, 0.55f));
    canvas.Fill(
        [x](Vector2 p) {
            return Capsule(p, {x - 2, 106}, {x - 2, 111}, 2.5f);
        },
        Color(1, 1, 1, 0.8f));
    // Spinning propeller: a pale blur disc and the hub.
    canvas.Fill(
        [x](Vector2 p) {
            return Capsule(p, {x - 34, 150}, {x + 34, 150}, 3);
        },
        Color(0.9f, 0.92f, 0.95f, 0.7f));
    // The hub is painted after the blur so that it covers its middle.
    canvas.Fill([x](Vector2 p) { return Circle(p, {x, 149}, 6); }, Color(0.95f, 0.82f, 0.2f));
    return canvas.ToSprite(std::move(name));
}

}  // namespace aero::IconPainter
