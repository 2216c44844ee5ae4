/*
 * Turns each request for a tween into a record in the current engine's TweenEngine. A factory has
 * the engine create a record of the right kind, fills in the end value, settings and callbacks
 * that kind needs, and returns the handle; no value is applied here, that is left to the engine's
 * steps. The single-axis, rotation and punch forms each go through one shared helper. The calls
 * that kill, query or count pass straight on to the engine, with objects reduced to their ids.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_engine.h"

namespace aero {

using detail::TweenKind;

namespace {

// Looked up anew on each call, so no reference outlives a change of engine. There is no null
// result here; TweenEngine::TryCurrent is the form that can report that no engine is running.
TweenEngine& Current() {
    return Engine::Current().Service<TweenEngine>();
}

// Id 0 is what a record stores for no target, so a null object is a valid argument for value
// tweens and sequences.
ObjectId IdOf(const Object* object) {
    return object ? object->Id() : 0;
}

}  // namespace

Tween Tweens::Scale(Transform& transform, Vector3 to, float duration) {
    TweenEngine& engine = Current();
    // The transform's id is passed twice: first as the subject to drive, then as the target that
    // Kill matches.
    const Tween tween = engine.Create(TweenKind::Scale, transform.Id(), transform.Id(), duration);
    engine.RecordOf(tween).to = to;
    return tween;
}

Tween Tweens::Scale(Transform& transform, float to, float duration) {
    // All three axes get the same end value, so a stretched scale ends up uniform: from (1, 2, 1)
    // to 3 gives (3, 3, 3).
    return Scale(transform, Vector3(to, to, to), duration);
}

Tween Tweens::Move(Transform& transform, Vector3 to, float duration) {
    TweenEngine& engine = Current();
    const Tween tween =
        engine.Create(TweenKind::Position, transform.Id(), transform.Id(), duration);
    engine.RecordOf(tween).to = to;
    return tween;
}

Tween Tweens::LocalMove(Transform& transform, Vector3 to, float duration) {
    TweenEngine& engine = Current();
    const Tween tween =
        engine.Create(TweenKind::LocalPosition, transform.Id(), transform.Id(), duration);
    engine.RecordOf(tween).to = to;
    return tween;
}

// The axis is 0 for x, 1 for y and 2 for z, and is stored unchecked, so callers must keep to that
// range.
Tween Tweens::MoveAxis(Transform& transform, int axis, bool local, float to, float duration) {
    TweenEngine& engine = Current();
    const Tween tween =
        engine.Create(local ? TweenKind::LocalPositionAxis : TweenKind::PositionAxis,
                      transform.Id(), transform.Id(), duration);
    detail::TweenRecord& r = engine.RecordOf(tween);
    r.axis = static_cast<std::uint8_t>(axis);
    // The end value goes into x whatever the axis: MoveY to 5 stores axis 1 and to.x = 5.
    r.to.x = to;
    return tween;
}

Tween Tweens::MoveX(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 0, false, to, duration);
}
Tween Tweens::MoveY(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 1, false, to, duration);
}
Tween Tweens::MoveZ(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 2, false, to, duration);
}
Tween Tweens::LocalMoveX(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 0, true, to, duration);
}
Tween Tweens::LocalMoveY(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 1, true, to, duration);
}
Tween Tweens::LocalMoveZ(Transform& transform, float to, float duration) {
    return MoveAxis(transform, 2, true, to, duration);
}

Tween Tweens::RotateTo(Transform& transform, bool local, Vector3 eulerTo, float duration,
                       RotateMode mode) {
    TweenEngine& engine = Current();
    const Tween tween = engine.Create(local ? TweenKind::LocalRotation : TweenKind::Rotation,
                                      transform.Id(), transform.Id(), duration);
    detail::TweenRecord& r = engine.RecordOf(tween);
    // Both forms of the end rotation are kept because a quaternion cannot hold whole turns: 720
    // degrees about y gives the same orientation as 0, and only the Euler angles still tell them
    // apart.
    r.to = eulerTo;
    r.toRotation = Quaternion::Euler(eulerTo);
    r.beyond360 = mode == RotateMode::FastBeyond360;
    return tween;
}

Tween Tweens::Rotate(Transform& transform, Vector3 eulerTo, float duration, RotateMode mode) {
    return RotateTo(transform, false, eulerTo, duration, mode);
}

Tween Tweens::LocalRotate(Transform& transform, Vector3 eulerTo, float duration, RotateMode mode) {
    return RotateTo(transform, true, eulerTo, duration, mode);
}

Tween Tweens::Punch(Transform& transform, TweenKind kind, Vector3 punch, float duration,
                    int vibrato, float elasticity) {
    TweenEngine& engine = Current();
    const Tween tween = engine.Create(kind, transform.Id(), transform.Id(), duration);
    detail::TweenRecord& r = engine.RecordOf(tween);
    // For a punch this is the size of the swing, not an end value, since the motion returns to its
    // start.
    r.to = punch;
    // Out-of-range settings are pulled in rather than rejected: a vibrato of 0 becomes 1, and an
    // elasticity of 1.5 becomes 1.
    r.vibrato = std::max(1, vibrato);
    r.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    r.ease = Ease::Linear;
    return tween;
}

Tween Tweens::PunchRotation(Transform& transform, Vector3 punchDegrees, float duration, int vibrato,
                            float elasticity) {
    return Punch(transform, TweenKind::PunchRotation, punchDegrees, duration, vibrato, elasticity);
}

Tween Tweens::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato,
                         float elasticity) {
    return Punch(transform, TweenKind::PunchScale, punch, duration, vibrato, elasticity);
}

Tween Tweens::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato,
                            float elasticity) {
    return Punch(transform, TweenKind::PunchPosition, punch, duration, vibrato, elasticity);
}

Tween Tweens::Float(Object* target, float from, float to, float duration,
                    std::function<void(float)> onStep) {
    TweenEngine& engine = Current();
    // Subject 0 means that no transform is driven; the value reaches the caller through onStep
    // alone. The target serves to find the tween again, for Kill and IsTweening.
    const Tween tween = engine.Create(TweenKind::Float, 0, IdOf(target), duration);
    detail::TweenRecord& r = engine.RecordOf(tween);
    r.from.x = from;
    r.to.x = to;
    r.setFloat = std::move(onStep);
    return tween;
}

Tween Tweens::Int(Object* target, int from, int to, float duration,
                  std::function<void(int)> onStep) {
    TweenEngine& engine = Current();
    const Tween tween = engine.Create(TweenKind::Int, 0, IdOf(target), duration);
    detail::TweenRecord& r = engine.RecordOf(tween);
    // Integers have their own fields because a float cannot hold every large int: 16777217 would
    // already be stored as 16777216.
    r.fromInt = from;
    r.toInt = to;
    r.setInt = std::move(onStep);
    return tween;
}

Tween Tweens::To(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                 float to, float duration) {
    TweenEngine& engine = Current();
    const Tween tween = engine.Create(TweenKind::Property, 0, IdOf(target), duration);
    detail::TweenRecord& r = engine.RecordOf(tween);
    // No start value is set here, unlike in Float: it comes from the getter later, so changes made
    // to the property before the first step still count.
    r.to.x = to;
    r.getFloat = std::move(getter);
    r.setFloat = std::move(setter);
    return tween;
}

Sequence Tweens::NewSequence(Object* target) {
    // Without a target the sequence itself has id 0, but its members keep their own targets and
    // can still be found by those.
    return Current().CreateSequence(IdOf(target));
}

int Tweens::Kill(Object& target, bool complete) {
    // Matching goes by id, so the tweens of a transform are found by passing that transform, whose
    // id they took as target when created.
    return Current().Kill(target.Id(), complete);
}

bool Tweens::IsTweening(Object& target) {
    return Current().IsTweening(target.Id());
}

int Tweens::KillAll(bool complete) {
    return Current().KillAll(complete);
}

int Tweens::Count() {
    // A sequence holding three tweens adds 1 here, not 4.
    return Current().Count();
}

}  // namespace aero
