/*
 * Mixes two lenses field by field from one clamped t, so the projection switch and the numbers
 * agree; at exactly 0.5 the result already has b's projection.
 */
#include "engine/camera/lens_settings.h"

#include "engine/math/mathf.h"

namespace aero {

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    t = Mathf::Clamp01(t);
    LensSettings out;
    out.orthographic = t < 0.5f ? a.orthographic : b.orthographic;
    out.orthographicSize = Mathf::Lerp(a.orthographicSize, b.orthographicSize, t);
    out.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
    out.nearClip = Mathf::Lerp(a.nearClip, b.nearClip, t);
    out.farClip = Mathf::Lerp(a.farClip, b.farClip, t);
    return out;
}

}  // namespace aero
