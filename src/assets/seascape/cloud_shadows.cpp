#include "assets/seascape/cloud_shadows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "assets/seascape/scenery_random.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace aero {
namespace {

using Shadow = CloudShadows::Shadow;

constexpr int kBands = 28;
/// The bands nearest each pole stay empty: there a band is so short that it would spin its
/// shadows in place rather than carry them.
constexpr int kPolarBandsSkipped = 2;
constexpr int kShadowTarget = 240;
constexpr float kBandWidth = Mathf::PI * CloudShadows::kRadius / kBands;
/// Clear sea kept between a shadow and its band's edges, and between neighbours.
constexpr float kGap = 3.f;
constexpr float kMinDiameter = 15.f;
constexpr float kMaxDiameter = 38.f;
constexpr float kMinSpeed = 2.f;
constexpr float kMaxSpeed = 4.f;

float BandCenterAngle(int band) {
    return (static_cast<float>(band) + 0.5f) * Mathf::PI / kBands;
}

struct Frame {
    Vector3 axis;
    Vector3 u;
    Vector3 v;

    /// `polar` radians from the axis, `azimuth` radians round it.
    Vector3 Direction(float polar, float azimuth) const {
        return axis * std::cos(polar) +
               (u * std::cos(azimuth) + v * std::sin(azimuth)) * std::sin(polar);
    }
};

Frame WindFrame(Vector3 axis) {
    Vector3 reference = std::abs(axis.y) > 0.9f ? Vector3::Right() : Vector3::Up();
    Vector3 u = Vector3::Cross(axis, reference).Normalized();
    return {axis, u, Vector3::Cross(axis, u)};
}

}  // namespace

std::string CloudShadows::ShadowName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "cloud_shadow_%02d", index);
    return name;
}

Vector3 CloudShadows::WindAxis(std::uint64_t seed) {
    SceneryRandom rng(seed);
    const float z = rng.Range(-1.f, 1.f);
    const float azimuth = rng.Range(0.f, 2.f * Mathf::PI);
    const float r = std::sqrt(1.f - z * z);
    return Vector3(r * std::cos(azimuth), r * std::sin(azimuth), z).Normalized();
}

std::vector<CloudShadows::Shadow> CloudShadows::Layout(std::uint64_t seed) {
    const Vector3 axis = WindAxis(seed);
    const Frame frame = WindFrame(axis);
    SceneryRandom rng(seed ^ 0x2545f4914f6cdd1dull);
    float weights = 0.f;
    for (int band = kPolarBandsSkipped; band < kBands - kPolarBandsSkipped; ++band) {
        weights += std::sin(BandCenterAngle(band));
    }
    std::vector<Shadow> shadows;
    for (int band = kPolarBandsSkipped; band < kBands - kPolarBandsSkipped; ++band) {
        const float center = BandCenterAngle(band);
        const float halfAngle = 0.5f * kBandWidth / kRadius;
        // The band's shortest circle bounds how many shadows fit round it.
        const float shortest =
            kRadius * std::min(std::sin(center - halfAngle), std::sin(center + halfAngle));
        const float expected = kShadowTarget * std::sin(center) / weights;
        const int fit = static_cast<int>(2.f * Mathf::PI * shortest / (kMinDiameter + 3.f * kGap));
        const int count = std::min(fit, static_cast<int>(expected + rng.Value()));
        if (count <= 0) {
            continue;
        }
        const float sector = 2.f * Mathf::PI / static_cast<float>(count);
        const float start = rng.Range(0.f, sector);
        const std::size_t first = shadows.size();
        float lowRatio = 2.f, highRatio = 0.f;
        for (int i = 0; i < count; ++i) {
            Shadow s;
            const float sectorArc = sector * shortest;
            s.diameter = rng.Range(kMinDiameter, std::min(kMaxDiameter, sectorArc - 2.f * kGap));
            const float reach = 0.5f * s.diameter + kGap;
            // Anywhere in its sector and band with its whole outline inside both.
            const float polarSlack = std::max(0.f, 0.5f * kBandWidth - reach) / kRadius;
            const float azimuthSlack =
                std::max(0.f, 0.5f * sector - std::asin(std::min(1.f, reach / shortest)));
            const float polar = center + rng.Range(-polarSlack, polarSlack);
            const float azimuth = start + (static_cast<float>(i) + 0.5f) * sector +
                                  rng.Range(-1.f, 1.f) * azimuthSlack;
            s.height = rng.Range(0.6f, 0.9f);
            s.position = frame.Direction(polar, azimuth) * (kRadius + s.height);
            s.alpha = rng.Range(0.19f, 0.25f);
            s.shape = static_cast<std::uint32_t>(rng.Next());
            // For now, relative to the band's centre line at sea level; scaled once the band's
            // turn is known.
            s.speed = (kRadius + s.height) * std::sin(polar) / (kRadius * std::sin(center));
            lowRatio = std::min(lowRatio, s.speed);
            highRatio = std::max(highRatio, s.speed);
            shadows.push_back(s);
        }
        // One turn rate for the whole band, picked so that each of its shadows keeps to the speeds.
        const float lo = kMinSpeed / lowRatio, hi = kMaxSpeed / highRatio;
        const float centerSpeed = lo < hi ? rng.Range(lo, hi) : 0.5f * (kMinSpeed + kMaxSpeed);
        const float radiansPerSecond = centerSpeed / (kRadius * std::sin(center));
        for (std::size_t k = first; k < shadows.size(); ++k) {
            Shadow& s = shadows[k];
            s.angularSpeed = radiansPerSecond * Mathf::Rad2Deg;
            s.speed *= centerSpeed;
            // The drift's own sense, whatever the engine's handedness makes of AngleAxis.
            const Vector3 ahead = PositionAt(s, axis, 1.0) - s.position;
            const Vector3 up = s.position.Normalized();
            const Vector3 along = (ahead - up * Vector3::Dot(ahead, up)).Normalized();
            s.rotation = Quaternion::LookRotation(Vector3::Cross(along, up), up);
        }
    }
    return shadows;
}

Quaternion CloudShadows::DriftTurn(const Shadow& shadow, Vector3 windAxis, double seconds) {
    const double degrees = std::fmod(static_cast<double>(shadow.angularSpeed) * seconds, 360.0);
    return Quaternion::AngleAxis(static_cast<float>(degrees), windAxis);
}

Vector3 CloudShadows::PositionAt(const Shadow& shadow, Vector3 windAxis, double seconds) {
    return DriftTurn(shadow, windAxis, seconds) * shadow.position;
}

Quaternion CloudShadows::RotationAt(const Shadow& shadow, Vector3 windAxis, double seconds) {
    return DriftTurn(shadow, windAxis, seconds) * shadow.rotation;
}

}  // namespace aero
