#pragma once

namespace aero {

/// What a camera sees through: the projection and its clip planes.
struct LensSettings {
    bool orthographic = false;
    /// Half the view's height in world units, for orthographic lenses.
    float orthographicSize = 5.0f;
    /// Vertical field of view in degrees, for perspective lenses.
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    /// Numbers lerp; the projection, which cannot be mixed, switches to b's halfway through.
    /// t is clamped to [0, 1].
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);

    friend bool operator==(const LensSettings&, const LensSettings&) = default;
};

}  // namespace aero
