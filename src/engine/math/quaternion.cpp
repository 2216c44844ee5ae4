#include "engine/math/quaternion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace aero {

namespace {

// The constructions below run in double: the decompositions near their singular points lose
// too many digits in single precision.
struct DQuat {
    double x = 0, y = 0, z = 0, w = 1;
};

struct DVec {
    double x = 0, y = 0, z = 0;
};

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

DQuat ToD(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
DVec ToD(Vector3 v) {
    return {v.x, v.y, v.z};
}

Quaternion ToF(DQuat q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

DQuat Mul(DQuat a, DQuat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

DQuat Conj(DQuat q) {
    return {-q.x, -q.y, -q.z, q.w};
}
double QDot(DQuat a, DQuat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
double Norm(DQuat q) {
    return std::sqrt(QDot(q, q));
}

// Identity for a (nearly) zero quaternion, so that degenerate input never yields NaN.
DQuat Normalize(DQuat q) {
    double n = Norm(q);
    if (n < 1e-12) {
        return {};
    }
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

DVec Cross(DVec a, DVec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double VDot(DVec a, DVec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(DVec v) {
    return std::sqrt(VDot(v, v));
}
DVec Scale(DVec v, double s) {
    return {v.x * s, v.y * s, v.z * s};
}
DVec Sub(DVec a, DVec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Unit vector of v, or false when v is too short to have a direction.
bool TryNormalize(DVec v, DVec& out, double minLength = 1e-9) {
    double len = Length(v);
    if (len < minLength) {
        return false;
    }
    out = Scale(v, 1.0 / len);
    return true;
}

// Most turns of a frame share their angles (a rate times the fixed frame time, a roll that has
// settled, no turn at all): each place that turns keeps the sine and cosine of the last half angle
// it met, which gives the same bits as working them out again. Compared as bits, so that -0 and
// NaN are told apart too.
struct HalfAngle {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(0.0);
    double sin = 0.0;
    double cos = 1.0;

    const HalfAngle& Of(double half) {
        if (std::bit_cast<std::uint64_t>(half) != bits) {
            sin = std::sin(half);
            cos = std::cos(half);
            bits = std::bit_cast<std::uint64_t>(half);
        }
        return *this;
    }
};

enum HalfAngleUse { kEulerY, kEulerX, kEulerZ, kAngleAxis, kHalfAngleUses };

thread_local HalfAngle halfAngles[kHalfAngleUses];

DQuat AxisAngle(DVec unitAxis, double radians, HalfAngleUse use) {
    const HalfAngle& half = halfAngles[use].Of(radians * 0.5);
    return {unitAxis.x * half.sin, unitAxis.y * half.sin, unitAxis.z * half.sin, half.cos};
}

// Rotation whose matrix has the columns right, up, forward (an orthonormal, right-handed basis
// in the algebraic sense, i.e. right == Cross(up, forward)).
DQuat FromBasis(DVec r, DVec u, DVec f) {
    double m00 = r.x, m01 = u.x, m02 = f.x;
    double m10 = r.y, m11 = u.y, m12 = f.y;
    double m20 = r.z, m21 = u.z, m22 = f.z;
    double trace = m00 + m11 + m22;
    DQuat q;
    // Divide by the largest component to stay well conditioned.
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

// Wraps degrees into [0, 360) after the conversion to float, which can round 359.99999... up.
float WrapDegrees(double deg) {
    // fmod returns any smaller magnitude as it is, so the common case skips it.
    double d = std::fabs(deg) < 360.0 ? deg : std::fmod(deg, 360.0);
    if (d < 0) {
        d += 360.0;
    }
    float f = static_cast<float>(d);
    return f >= 360.0f ? 0.0f : f;
}

DQuat SlerpD(DQuat a, DQuat b, double t) {
    a = Normalize(a);
    b = Normalize(b);
    if (QDot(a, b) < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    // Half the angle between them, from atan2 for precision at both small and large angles.
    DQuat diff{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    DQuat sum{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    double theta = 2.0 * std::atan2(Norm(diff), Norm(sum));
    double sinTheta = std::sin(theta);
    double wa, wb;
    if (sinTheta < 1e-9) {
        wa = 1.0 - t;
        wb = t;
    } else {
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Normalize(
        {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    DQuat qy = AxisAngle({0, 1, 0}, yDeg * kDeg2Rad, kEulerY);
    DQuat qx = AxisAngle({1, 0, 0}, xDeg * kDeg2Rad, kEulerX);
    DQuat qz = AxisAngle({0, 0, 1}, zDeg * kDeg2Rad, kEulerZ);
    return ToF(Mul(Mul(qy, qx), qz));
}

Vector3 Quaternion::EulerAngles() const {
    DQuat q = Normalize(ToD(*this));
    // The rotation matrix entries that the decomposition M = Ry(y) Rx(x) Rz(z) needs.
    double m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    double m02 = 2 * (q.x * q.z + q.w * q.y);
    double m10 = 2 * (q.x * q.y + q.w * q.z);
    double m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    double m12 = 2 * (q.y * q.z - q.w * q.x);
    double m20 = 2 * (q.x * q.z - q.w * q.y);
    double m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    double cosX = std::hypot(m02, m22);
    double aboutX = std::atan2(-m12, cosX);
    double aboutY, aboutZ;
    if (cosX < 1e-6) {
        // Gimbal lock: y and z turn about the same line, so give it all to y.
        aboutY = std::atan2(-m20, m00);
        aboutZ = 0;
    } else {
        aboutY = std::atan2(m02, m22);
        aboutZ = std::atan2(m10, m11);
    }
    return {WrapDegrees(aboutX * kRad2Deg), WrapDegrees(aboutY * kRad2Deg),
            WrapDegrees(aboutZ * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    DVec n;
    if (!TryNormalize(ToD(axis), n)) {
        return Identity();
    }
    const HalfAngle& half = halfAngles[kAngleAxis].Of(deg * kDeg2Rad * 0.5);
    return ToF({n.x * half.sin, n.y * half.sin, n.z * half.sin, half.cos});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    DVec f;
    if (!TryNormalize(ToD(forward), f)) {
        return Identity();
    }
    // Right from the requested up; if that is parallel to forward (or zero), from world up;
    // if forward is vertical too, keep world right.
    DVec r;
    if (!TryNormalize(Cross(ToD(up), f), r, 1e-6 * std::max(1.0, Length(ToD(up)))) &&
        !TryNormalize(Cross({0, 1, 0}, f), r, 1e-6)) {
        DVec worldRight{1, 0, 0};
        TryNormalize(Sub(worldRight, Scale(f, VDot(worldRight, f))), r, 0.0);
    }
    DVec u = Cross(f, r);
    return ToF(FromBasis(r, u, f));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    DVec a, b;
    if (!TryNormalize(ToD(from), a) || !TryNormalize(ToD(to), b)) {
        return Identity();
    }
    DVec c = Cross(a, b);
    double d = VDot(a, b);
    if (d < 0 && Length(c) < 1e-10) {
        DVec axis;
        DVec worldUp{0, 1, 0}, worldRight{1, 0, 0};
        if (!TryNormalize(Sub(worldUp, Scale(a, VDot(worldUp, a))), axis, 1e-3)) {
            TryNormalize(Sub(worldRight, Scale(a, VDot(worldRight, a))), axis, 0.0);
        }
        return ToF({axis.x, axis.y, axis.z, 0.0});
    }
    // The half-way quaternion: (a × b, 1 + a·b) normalised turns a onto b by the shortest arc.
    return ToF(Normalize({c.x, c.y, c.z, 1.0 + d}));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) {
        return to;
    }
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return ToF(SlerpD(ToD(a), ToD(b), Mathf::Clamp01(t)));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    return ToF(SlerpD(ToD(a), ToD(b), t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    DQuat da = Normalize(ToD(a));
    DQuat db = Normalize(ToD(b));
    double s = QDot(da, db) < 0 ? -1.0 : 1.0;
    double ta = 1.0 - t;
    double tb = t * s;
    return ToF(Normalize({ta * da.x + tb * db.x, ta * da.y + tb * db.y, ta * da.z + tb * db.z,
                          ta * da.w + tb * db.w}));
}

Quaternion Quaternion::Inverse(Quaternion q) {
    DQuat d = ToD(q);
    double n2 = QDot(d, d);
    if (n2 < 1e-24) {
        return Identity();
    }
    return ToF({-d.x / n2, -d.y / n2, -d.z / n2, d.w / n2});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    DQuat r = Mul(Conj(ToD(a)), ToD(b));
    double v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(r.w)) * kRad2Deg);
}

Quaternion Quaternion::Normalized() const {
    return ToF(Normalize(ToD(*this)));
}

std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace aero
