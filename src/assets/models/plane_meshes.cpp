/*
 * Builds the player's planes from one table, in which each row holds a model name, two colours, a
 * body function and a blade count. SchemeOf looks a name up, throwing when it is unknown; Body
 * then hands an empty builder to the row's function, which adds its parts, while Propeller and
 * PrimaryColor read the row directly. A new plane needs a body function and a row, and ModelNames
 * picks it up from there. The table is built once and stays unchanged, so references and views
 * into it remain valid.
 */
#include "assets/models/plane_meshes.h"

#include <stdexcept>
#include <string>

#include "assets/models/model_palette.h"
#include "assets/models/plane_parts.h"

namespace aero {
namespace {

using detail::ModelPalette;

struct PlaneScheme {
    // A view of a string literal in the table; a row built from a temporary string would leave it
    // dangling.
    std::string_view model;
    Color primary;
    Color secondary;
    void (*body)(MeshBuilder&, const PlaneScheme&);
    int blades;
};

// Straight-winged trainer: round body, blue wing tips and tail.
void Kestrel(MeshBuilder& b, const PlaneScheme& s) {
    detail::AddFuselage(b, {{-1.5f, 0.08f}, {-0.4f, 0.34f}, {0.9f, 0.38f}, {1.5f, 0.26f}},
                        s.primary);
    detail::AddWing(b, 1.8f, -0.35f, 0.55f, -0.25f, 0.45f, -0.05f, 0.12f, s.primary);
    // The tip boxes are 0.14 tall around a 0.12 wing and end at 1.81 against its 1.8, so their
    // faces cover the wing's instead of flickering in the same plane.
    b.AddBox({1.6f, -0.05f, 0.1f}, {0.42f, 0.14f, 0.72f}, s.secondary);
    b.AddBox({-1.6f, -0.05f, 0.1f}, {0.42f, 0.14f, 0.72f}, s.secondary);
    detail::AddWing(b, 0.75f, -1.45f, -1.0f, -1.4f, -1.15f, 0.05f, 0.08f, s.secondary);
    detail::AddFin(b, 0.f, {{-1.5f, 0.f}, {-1.0f, 0.f}, {-1.3f, 0.7f}, {-1.5f, 0.75f}}, 0.08f,
                   s.secondary);
    // Centred at about the height of the body's top, so roughly the lower half sinks into it.
    detail::AddCanopy(b, {0.f, 0.33f, 0.15f}, {0.24f, 0.2f, 0.45f}, ModelPalette::kGlass);
}

// Slim racer: long thin nose, small swept wings, a V tail.
void SwiftWren(MeshBuilder& b, const PlaneScheme& s) {
    detail::AddFuselage(b, {{-1.5f, 0.06f}, {-0.3f, 0.28f}, {1.0f, 0.28f}, {1.5f, 0.2f}},
                        s.primary);
    detail::AddWing(b, 1.6f, -0.55f, 0.45f, -0.75f, -0.4f, -0.08f, 0.09f, s.primary);
    b.AddBox({0.f, -0.02f, 0.05f}, {2.2f, 0.06f, 0.2f}, s.secondary);
    // The same outline rolled 35 degrees each way about the centre line, so the fins share a root
    // and open 70 degrees apart.
    detail::AddFin(b, 0.f, {{-1.5f, 0.f}, {-1.05f, 0.f}, {-1.4f, 0.6f}, {-1.6f, 0.6f}}, 0.07f,
                   s.secondary, 35.f);
    detail::AddFin(b, 0.f, {{-1.5f, 0.f}, {-1.05f, 0.f}, {-1.4f, 0.6f}, {-1.6f, 0.6f}}, 0.07f,
                   s.secondary, -35.f);
    detail::AddCanopy(b, {0.f, 0.24f, -0.05f}, {0.18f, 0.16f, 0.5f}, ModelPalette::kGlass);
}

// Armoured brick: boxy body, thick broad wings, twin fins, grey plates.
void IronBulwark(MeshBuilder& b, const PlaneScheme& s) {
    // Spans z -1.0 to 1.2, exactly where the tail piece below ends and the nose piece begins;
    // changing its length means moving both.
    b.AddBox({0.f, 0.f, 0.1f}, {0.8f, 0.7f, 2.2f}, s.primary);
    detail::AddFuselage(b, {{1.2f, 0.4f}, {1.5f, 0.3f}}, ModelPalette::kSteel);
    detail::AddFuselage(b, {{-1.5f, 0.15f}, {-1.0f, 0.33f}}, s.primary);
    detail::AddWing(b, 1.8f, -0.5f, 0.75f, -0.3f, 0.5f, -0.1f, 0.2f, s.primary);
    b.AddBox({0.44f, 0.f, 0.2f}, {0.1f, 0.5f, 1.4f}, s.secondary);
    b.AddBox({-0.44f, 0.f, 0.2f}, {0.1f, 0.5f, 1.4f}, s.secondary);
    detail::AddWing(b, 0.9f, -1.5f, -1.0f, -1.5f, -1.15f, 0.1f, 0.1f, s.primary);
    // These sit on the ends of the tailplane above, so its span and this pair of numbers belong
    // together.
    for (float x : {-0.9f, 0.9f}) {
        detail::AddFin(b, x, {{-1.55f, -0.25f}, {-1.05f, -0.25f}, {-1.25f, 0.6f}, {-1.55f, 0.6f}},
                       0.1f, s.secondary);
    }
    detail::AddCanopy(b, {0.f, 0.4f, 0.35f}, {0.28f, 0.18f, 0.4f}, ModelPalette::kGlass);
}

// Missile carrier: black-banded body and a white missile pod under each wing.
void Hornet(MeshBuilder& b, const PlaneScheme& s) {
    detail::AddFuselage(b, {{-1.5f, 0.1f}, {-0.5f, 0.34f}, {0.9f, 0.36f}, {1.5f, 0.24f}},
                        s.primary);
    for (float z : {-0.9f, -0.55f}) {
        // A short sleeve wider than the body it wraps: at z -0.9 the body's radius is 0.244, the
        // band's 0.33.
        detail::AddFuselage(b, {{z, 0.33f}, {z + 0.16f, 0.35f}}, s.secondary);
    }
    detail::AddWing(b, 1.8f, -0.45f, 0.6f, -0.2f, 0.3f, 0.f, 0.12f, s.primary);
    for (float x : {-1.05f, 1.05f}) {
        b.AddCylinder({x, -0.22f, -0.6f}, {x, -0.22f, 0.5f}, 0.12f, 0.12f, 6, ModelPalette::kWhite);
        b.AddCylinder({x, -0.22f, 0.5f}, {x, -0.22f, 0.85f}, 0.12f, 0.f, 6, s.secondary);
        // Bridges the gap between the pod's top at -0.1 and the wing's underside at -0.06.
        b.AddBox({x, -0.1f, 0.f}, {0.05f, 0.12f, 0.5f}, s.secondary);
    }
    detail::AddWing(b, 0.75f, -1.45f, -1.0f, -1.4f, -1.15f, 0.05f, 0.08f, s.primary);
    detail::AddFin(b, 0.f, {{-1.5f, 0.f}, {-0.95f, 0.f}, {-1.3f, 0.75f}, {-1.55f, 0.75f}}, 0.08f,
                   s.secondary);
    detail::AddCanopy(b, {0.f, 0.32f, 0.2f}, {0.22f, 0.2f, 0.42f}, ModelPalette::kGlass);
}

// Delta wing with three fins, one on the spine and one at each tip, and gold canards.
void Trident(MeshBuilder& b, const PlaneScheme& s) {
    detail::AddFuselage(b, {{-1.5f, 0.14f}, {-0.6f, 0.34f}, {0.9f, 0.34f}, {1.5f, 0.24f}},
                        s.primary);
    b.AddLoft({{-1.8f, -1.3f}, {-1.8f, -0.9f}, {0.f, 1.1f}, {1.8f, -0.9f}, {1.8f, -1.3f}}, -0.1f,
              0.02f, 1.f, {0.f, 0.f}, s.primary, s.primary, s.primary);
    detail::AddWing(b, 0.8f, 0.75f, 1.0f, 0.8f, 0.9f, 0.05f, 0.06f, s.secondary);
    // The outer pair stands just inside the wing tips at ±1.8; the outline starts at y -0.05,
    // within the wing's thickness.
    for (float x : {-1.75f, 0.f, 1.75f}) {
        detail::AddFin(b, x, {{-1.35f, -0.05f}, {-0.85f, -0.05f}, {-1.2f, 0.6f}, {-1.4f, 0.6f}},
                       0.08f, s.secondary);
    }
    detail::AddCanopy(b, {0.f, 0.3f, 0.35f}, {0.2f, 0.18f, 0.45f}, ModelPalette::kGlass);
}

// Gull wings: the inner panels climb, the outer ones droop; long and slender.
void StormPetrel(MeshBuilder& b, const PlaneScheme& s) {
    detail::AddFuselage(b, {{-1.5f, 0.08f}, {-0.4f, 0.3f}, {0.95f, 0.33f}, {1.5f, 0.23f}},
                        s.primary);
    for (float side : {-1.f, 1.f}) {
        // Both panels are drawn for the right side and mirrored by the x scale; the angle changes
        // sign with it, so the two wings climb alike.
        MeshBuilder inner;
        inner.AddLoft({{0.f, -0.35f}, {0.75f, -0.3f}, {0.75f, 0.4f}, {0.f, 0.5f}}, -0.05f, 0.05f,
                      1.f, {0.f, 0.f}, s.primary, s.primary, s.primary);
        MeshPlacement innerPlace;
        innerPlace.rotation = Quaternion::AngleAxis(side * 22.f, Vector3::Forward());
        innerPlace.scale = {side, 1.f, 1.f};
        b.Merge(inner, innerPlace);
        MeshBuilder outer;
        outer.AddLoft({{-0.05f, -0.3f}, {1.1f, -0.15f}, {1.1f, 0.25f}, {-0.05f, 0.4f}}, -0.05f,
                      0.05f, 1.f, {0.f, 0.f}, s.primary, s.primary, s.primary);
        outer.AddBox({0.95f, 0.f, 0.05f}, {0.3f, 0.12f, 0.45f}, s.secondary);
        MeshPlacement outerPlace;
        // The inner panel's end: 0.75 long at 22 degrees gives 0.75 * cos = 0.695 and 0.75 * sin =
        // 0.281. A change to that length or angle has to be repeated here. The outer panel starts
        // at x -0.05, so it overlaps the joint.
        outerPlace.position = {side * 0.69f, 0.28f, 0.f};
        outerPlace.rotation = Quaternion::AngleAxis(side * -8.f, Vector3::Forward());
        outerPlace.scale = {side, 1.f, 1.f};
        b.Merge(outer, outerPlace);
    }
    detail::AddWing(b, 0.8f, -1.5f, -1.05f, -1.45f, -1.25f, 0.05f, 0.07f, s.secondary);
    detail::AddFin(b, 0.f, {{-1.5f, 0.f}, {-1.0f, 0.f}, {-1.35f, 0.7f}, {-1.55f, 0.7f}}, 0.08f,
                   s.secondary);
    detail::AddCanopy(b, {0.f, 0.29f, 0.1f}, {0.2f, 0.18f, 0.48f}, ModelPalette::kGlass);
}

const std::vector<PlaneScheme>& Schemes() {
    // The language runs this initialiser once, even when threads race to the first call. Row order
    // is also the order of ModelNames.
    static const std::vector<PlaneScheme> schemes = {
        {"plane_kestrel", {1.f, 0.8f, 0.1f}, {0.1f, 0.3f, 0.85f}, Kestrel, 2},
        {"plane_swift_wren", {0.15f, 0.6f, 1.f}, ModelPalette::kWhite, SwiftWren, 2},
        {"plane_iron_bulwark", {0.15f, 0.7f, 0.12f}, {0.3f, 0.32f, 0.3f}, IronBulwark, 4},
        {"plane_hornet", {1.f, 0.55f, 0.05f}, ModelPalette::kCharcoal, Hornet, 3},
        {"plane_trident", {0.12f, 0.25f, 0.9f}, {1.f, 0.8f, 0.2f}, Trident, 3},
        {"plane_storm_petrel", {0.58f, 0.2f, 0.9f}, ModelPalette::kWhite, StormPetrel, 2},
    };
    return schemes;
}

const PlaneScheme& SchemeOf(std::string_view model) {
    for (const PlaneScheme& s : Schemes()) {
        if (s.model == model) {
            return s;
        }
    }
    throw std::invalid_argument("no plane model named \"" + std::string(model) + "\"");
}

}  // namespace

const std::vector<std::string_view>& PlaneMeshes::ModelNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const PlaneScheme& s : Schemes()) {
            n.push_back(s.model);
        }
        return n;
    }();
    return names;
}

MeshBuilder PlaneMeshes::Body(std::string_view model) {
    const PlaneScheme& scheme = SchemeOf(model);
    MeshBuilder b;
    scheme.body(b, scheme);
    return b;
}

MeshBuilder PlaneMeshes::Propeller(std::string_view model) {
    const PlaneScheme& scheme = SchemeOf(model);
    // The blades are 0.62 long and start 0.05 from the axis, so they reach 0.67 out.
    return detail::MakePropeller(scheme.blades, 0.62f, 0.14f, ModelPalette::kBlade,
                                 scheme.secondary);
}

Color PlaneMeshes::PrimaryColor(std::string_view model) {
    return SchemeOf(model).primary;
}

}  // namespace aero
