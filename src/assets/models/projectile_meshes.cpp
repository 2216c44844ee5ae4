#include "assets/models/projectile_meshes.h"

namespace aero {

MeshBuilder ProjectileMeshes::Bullet(Color core, Color tail) {
    MeshBuilder b;
    b.AddCylinder({0.f, 0.f, 0.15f}, {0.f, 0.f, 0.45f}, 0.14f, 0.f, 4, core, 45.f);
    b.AddCylinder({0.f, 0.f, 0.15f}, {0.f, 0.f, -0.75f}, 0.14f, 0.f, 4, tail, 45.f);
    return b;
}

MeshBuilder ProjectileMeshes::Missile(Color body, Color accent) {
    MeshBuilder b;
    b.AddCylinder({0.f, 0.f, -0.7f}, {0.f, 0.f, 0.4f}, 0.12f, 0.12f, 6, body);
    b.AddCylinder({0.f, 0.f, 0.4f}, {0.f, 0.f, 0.7f}, 0.12f, 0.f, 6, accent);
    b.AddBox({0.f, 0.f, -0.5f}, {0.6f, 0.04f, 0.3f}, accent);
    b.AddBox({0.f, 0.f, -0.5f}, {0.04f, 0.6f, 0.3f}, accent);
    return b;
}

}  // namespace aero
