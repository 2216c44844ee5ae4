/*
 * Turns a few plane dimensions into MeshBuilder calls and keeps no state of its own. Parts that
 * lie along the axes go straight into the caller's builder, while fins and propeller blades are
 * first made in a builder of their own and then merged with a placement, because they need
 * turning.
 */
#include "assets/models/plane_parts.h"

#include <stdexcept>

namespace aero::detail {

void AddFuselage(MeshBuilder& b, const std::vector<Vector2>& stations, Color color) {
    if (stations.size() < 2) {
        throw std::invalid_argument("a fuselage needs two stations");
    }
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        // Neighbouring segments share a radius and the same turn, so their rings meet. 22.5
        // degrees is half of 360 / 8, which brings a flat side to the top.
        b.AddCylinder({0.f, 0.f, stations[i].x}, {0.f, 0.f, stations[i + 1].x}, stations[i].y,
                      stations[i + 1].y, 8, color, 22.5f);
    }
}

void AddWing(MeshBuilder& b, float span, float rootBack, float rootFront, float tipBack,
             float tipFront, float y, float thickness, Color color) {
    b.AddLoft({{-span, tipBack},
               {0.f, rootBack},
               {span, tipBack},
               {span, tipFront},
               {0.f, rootFront},
               {-span, tipFront}},
              y - thickness * 0.5f, y + thickness * 0.5f, 1.f, {0.f, 0.f}, color, color, color);
}

void AddFin(MeshBuilder& b, float x, const std::vector<Vector2>& outlineZY, float thickness,
            Color color, float rollDegrees) {
    // Turned a quarter about y, the extrusion's local x runs along -z and its depth along +x.
    std::vector<Vector2> outline;
    outline.reserve(outlineZY.size());
    for (Vector2 p : outlineZY) {
        // Negated to cancel the turn: a corner at z -1.5 becomes local x 1.5, which the turn takes
        // back to z -1.5.
        outline.push_back({-p.x, p.y});
    }
    MeshBuilder fin;
    fin.AddExtrusionZ(outline, -thickness * 0.5f, thickness * 0.5f, color);
    MeshPlacement place;
    place.position = {x, 0.f, 0.f};
    // The right-hand factor acts first. Rolling before the quarter turn would swing the fin within
    // its own plane instead of leaning it sideways.
    place.rotation = Quaternion::AngleAxis(rollDegrees, Vector3::Forward()) *
                     Quaternion::AngleAxis(90.f, Vector3::Up());
    b.Merge(fin, place);
}

void AddCanopy(MeshBuilder& b, Vector3 center, Vector3 radii, Color color) {
    b.AddIcosphere(center, radii, 1, color);
}

MeshBuilder MakePropeller(int blades, float bladeLength, float bladeWidth, Color bladeColor,
                          Color spinnerColor) {
    MeshBuilder prop;
    prop.AddCylinder({-0.08f, 0.f, 0.f}, {0.3f, 0.f, 0.f}, 0.2f, 0.f, 8, spinnerColor);
    for (int i = 0; i < blades; ++i) {
        MeshBuilder blade;
        // The blade starts 0.05 off the axis, inside the spinner, which hides its root.
        blade.AddBox({0.f, bladeLength * 0.5f + 0.05f, 0.f}, {0.05f, bladeLength, bladeWidth},
                     bladeColor);
        MeshPlacement place;
        // Pitched about its own length, so the spin reads even when blurred.
        place.rotation =
            Quaternion::AngleAxis(360.f * static_cast<float>(i) / static_cast<float>(blades),
                                  Vector3::Right()) *
            Quaternion::AngleAxis(20.f, Vector3::Up());
        place.position = {0.05f, 0.f, 0.f};
        prop.Merge(blade, place);
    }
    return prop;
}

}  // namespace aero::detail
