#include "assets/models/projectile_meshes.h"

namespace aero {

MeshBuilder ProjectileMeshes::Bullet(Color core, Color tail) {
    MeshBuilder b;
    b.AddCylinder({0.f, 0.f, 0.15f}, {0.f, 0.f, 0.45f}, 0.14f, 0.f, 4, core, 45.f);
    b.AddCylinder({0.f, 0.f, 0.15f}, {0.f, 0.f, -0.75f}, 0.14f, 0.f, 4, tail, 45.f);
    return b;
}

// Big enough to be seen from the follow camera's height: about half a plane's length, with fins
// wide enough to show which way it points.
MeshBuilder ProjectileMeshes::Missile(Color body, Color accent) {
    MeshBuilder b;
    b.AddCylinder({0.f, 0.f, -1.2f}, {0.f, 0.f, 0.6f}, 0.26f, 0.26f, 6, body);
    b.AddCylinder({0.f, 0.f, 0.6f}, {0.f, 0.f, 1.2f}, 0.26f, 0.f, 6, accent);
    b.AddCylinder({0.f, 0.f, 0.1f}, {0.f, 0.f, 0.35f}, 0.28f, 0.28f, 6, accent);
    b.AddBox({0.f, 0.f, -0.95f}, {1.2f, 0.07f, 0.5f}, accent);
    b.AddBox({0.f, 0.f, -0.95f}, {0.07f, 1.2f, 0.5f}, accent);
    return b;
}

}  // namespace aero
