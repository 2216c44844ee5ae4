#pragma once

#include <array>

#include "engine/camera/lens_settings.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace aero {

/// Column-major 4x4 matrix, laid out as OpenGL expects it.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }

    /// Columns are the object's world x, y, z axes (scaled) and its position.
    static Matrix4 FromAxes(Vector3 x, Vector3 y, Vector3 z, Vector3 origin);
    /// World to view, still in our left-handed frame (x right, y up, z forward).
    static Matrix4 View(Vector3 position, Quaternion rotation);
    /// Left-handed view space to GL clip space: near maps to -1, far to +1, nothing mirrored,
    /// so clockwise front faces stay clockwise on screen.
    static Matrix4 Projection(const LensSettings& lens, float aspect);

    Vector3 TransformPoint(Vector3 p) const;
    /// Clip-space w of a point, for the perspective divide.
    float ClipW(Vector3 p) const;

    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
};

}  // namespace aero
