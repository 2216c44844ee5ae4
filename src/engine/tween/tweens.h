#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/vector3.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace aero {

class Object;
class Transform;
namespace detail {
enum class TweenKind : std::uint8_t;
}

/// Starts and stops the current engine's tweens. Transform tweens have the transform as their
/// target; value tweens the target given (which may be null). Every tween starts with the
/// default ease except the punches, which start Linear (their decay is built into their shape).
class Tweens {
  public:
    Tweens() = delete;

    /// Local scale.
    static Tween Scale(Transform& transform, Vector3 to, float duration);
    static Tween Scale(Transform& transform, float to, float duration);
    /// World position; the single-axis forms leave the other two coordinates alone.
    static Tween Move(Transform& transform, Vector3 to, float duration);
    static Tween MoveX(Transform& transform, float to, float duration);
    static Tween MoveY(Transform& transform, float to, float duration);
    static Tween MoveZ(Transform& transform, float to, float duration);
    static Tween LocalMove(Transform& transform, Vector3 to, float duration);
    static Tween LocalMoveX(Transform& transform, float to, float duration);
    static Tween LocalMoveY(Transform& transform, float to, float duration);
    static Tween LocalMoveZ(Transform& transform, float to, float duration);
    /// World rotation to the rotation Quaternion::Euler(eulerTo) builds.
    static Tween Rotate(Transform& transform, Vector3 eulerTo, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& transform, Vector3 eulerTo, float duration,
                             RotateMode mode = RotateMode::Fast);

    /// Shakes the local rotation about its start: `vibrato` oscillations of decaying amplitude,
    /// the first towards the punch; elasticity 1 swings as far past the start, 0 never passes
    /// it. Ends exactly on the start rotation.
    static Tween PunchRotation(Transform& transform, Vector3 punchDegrees, float duration,
                               int vibrato = 10, float elasticity = 1.0f);
    /// The same shake of the local scale, added to the start scale.
    static Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    /// The same shake of the local position, added to the start position.
    static Tween PunchPosition(Transform& transform, Vector3 punch, float duration,
                               int vibrato = 10, float elasticity = 1.0f);

    /// A free value: onStep gets the current value after every step.
    static Tween Float(Object* target, float from, float to, float duration,
                       std::function<void(float)> onStep);
    /// As Float, rounded to the nearest integer (halves to even); the last step gives `to`.
    static Tween Int(Object* target, int from, int to, float duration,
                     std::function<void(int)> onStep);
    /// Any float property: the getter is read once, when the tween first applies.
    static Tween To(Object* target, std::function<float()> getter,
                    std::function<void(float)> setter, float to, float duration);

    static Sequence NewSequence(Object* target = nullptr);

    /// Kills every tween and sequence with this target, and tweens with it inside sequences;
    /// returns how many (a sequence counts once). `complete` jumps each to its end first.
    static int Kill(Object& target, bool complete = false);
    static bool IsTweening(Object& target);
    static int KillAll(bool complete = false);
    /// Tweens and sequences running on their own (paused ones included).
    static int Count();

  private:
    static Tween MoveAxis(Transform& transform, int axis, bool local, float to, float duration);
    static Tween RotateTo(Transform& transform, bool local, Vector3 eulerTo, float duration,
                          RotateMode mode);
    static Tween Punch(Transform& transform, detail::TweenKind kind, Vector3 punch, float duration,
                       int vibrato, float elasticity);
};

}  // namespace aero
