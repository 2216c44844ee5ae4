/*
 * Builds placement, camera and lens matrices for points taken as columns, so that a product
 * applies its right factor first and Projection * View * FromAxes carries a point from object to
 * world, view and then clip space, where the result of TransformPoint must still be divided by
 * ClipW.
 */
#include "desktop/gl/matrix4.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace aero {

Matrix4 Matrix4::FromAxes(Vector3 x, Vector3 y, Vector3 z, Vector3 origin) {
    Matrix4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, origin.x, origin.y, origin.z, 1};
    return r;
}

Matrix4 Matrix4::View(Vector3 position, Quaternion rotation) {
    const Quaternion inverse = Quaternion::Inverse(rotation);
    const Vector3 x = inverse * Vector3::Right();
    const Vector3 y = inverse * Vector3::Up();
    const Vector3 z = inverse * Vector3::Forward();
    Matrix4 r = FromAxes(x, y, z, Vector3{});
    // The inverse turn also applies to the camera's position: an unrotated camera at z = -10
    // stores +10, which puts the world origin 10 units ahead.
    const Vector3 t = inverse * position;
    r.At(0, 3) = -t.x;
    r.At(1, 3) = -t.y;
    r.At(2, 3) = -t.z;
    return r;
}

Matrix4 Matrix4::Projection(const LensSettings& lens, float aspect) {
    const float n = lens.nearClip;
    const float f = lens.farClip;
    Matrix4 r;
    if (lens.orthographic) {
        // The size is half the visible height: size 5 with aspect 2 shows 10 units to either side.
        r.At(0, 0) = 1.f / (lens.orthographicSize * aspect);
        r.At(1, 1) = 1.f / lens.orthographicSize;
        r.At(2, 2) = 2.f / (f - n);
        r.At(2, 3) = -(f + n) / (f - n);
        return r;
    }
    const float focal = 1.f / std::tan(lens.fieldOfView * Mathf::Deg2Rad * 0.5f);
    r.At(0, 0) = focal / aspect;
    r.At(1, 1) = focal;
    // The last row makes w the view depth. Near 1 and far 3 give 2z - 3, so z = 1 yields -1 / 1 =
    // -1 and z = 3 yields 3 / 3 = 1.
    r.At(2, 2) = (f + n) / (f - n);
    r.At(2, 3) = -2.f * f * n / (f - n);
    r.At(3, 2) = 1.f;
    r.At(3, 3) = 0.f;
    return r;
}

Vector3 Matrix4::TransformPoint(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

float Matrix4::ClipW(Vector3 p) const {
    return At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a.At(row, k) * b.At(k, column);
            }
            r.At(row, column) = sum;
        }
    }
    return r;
}

}  // namespace aero
