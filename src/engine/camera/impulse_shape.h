#pragma once

namespace aero {

/// How one camera impulse rises, holds and fades, and how fast it shakes.
struct ImpulseShape {
    float attackTime = 0.05f;
    float sustainTime = 0.2f;
    float decayTime = 0.7f;
    /// Oscillations per second of the main shake axis; the cross axis runs at a golden-ratio
    /// multiple so the motion never settles into a loop.
    float frequency = 10.0f;

    /// attack + sustain + decay; negative parts count as zero.
    float Duration() const;
    /// 0 → 1 (eased) over the attack, 1 through the sustain, 1 → 0 (eased) over the decay; 0 before
    /// the impulse and from Duration() on.
    float Envelope(float age) const;
};

}  // namespace aero
