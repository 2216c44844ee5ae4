/*
 * Paints two white cue sprites as layered fills on a canvas, each fill taking a signed distance
 * (negative inside the shape) and a colour, and turns the canvas into a named sprite.
 */
#include "assets/sprites/cue_painter.h"

#include <utility>
#include <vector>

#include "assets/sprites/shape_field.h"
#include "assets/sprites/sprite_canvas.h"

namespace aero::CuePainter {

std::shared_ptr<Sprite> Marker(std::string name) {
    SpriteCanvas canvas(64, 64);
    // Longer than wide with a shallow notch, so its point reads at any angle.
    const std::vector<Vector2> arrow{{60, 32}, {8, 48}, {16, 32}, {8, 16}};
    // Subtracting 4 grows the arrow by 4 px. Painted first, it shows as a dark rim round the white
    // one.
    canvas.Fill([&](Vector2 p) { return ShapeField::Polygon(p, arrow) - 4; },
                Color(0.1f, 0.1f, 0.12f, 0.9f));
    canvas.Fill([&](Vector2 p) { return ShapeField::Polygon(p, arrow); }, Color::White());
    return canvas.ToSprite(std::move(name));
}

std::shared_ptr<Sprite> EdgeGlow(std::string name, int edge) {
    const bool across = edge < 2;  // left and right glows fade along x
    const int length = 64;
    SpriteCanvas canvas(across ? length : 4, across ? 4 : length);
    canvas.Fill([](Vector2) { return -1.f; },
                [=](Vector2 p) {
                    const float along = (across ? p.x : p.y) / length;
                    // Even edges are brightest at coordinate 0, odd ones at 64. Halfway across, a
                    // fade of 0.5 is squared to alpha 0.25.
                    const float fromEdge = edge % 2 == 0 ? along : 1.f - along;
                    const float fade = 1.f - fromEdge;
                    return Color(1, 1, 1, fade * fade);
                });
    return canvas.ToSprite(std::move(name));
}

}  // namespace aero::CuePainter
