#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace aero::detail {

inline constexpr std::uint32_t kNoSlot = 0xffffffffu;

/// What a tween record drives. Transform kinds read their start value when they first apply.
enum class TweenKind : std::uint8_t {
    Scale,     // local scale
    Position,  // world position
    LocalPosition,
    PositionAxis,  // one world axis; the other two are left as they are each step
    LocalPositionAxis,
    Rotation,  // world rotation
    LocalRotation,
    PunchRotation,  // local rotation about the start
    PunchScale,
    PunchPosition,  // local position about the start
    Float,
    Int,
    Property,  // a float behind a getter and a setter
    Sequence,
};

enum class PlayMode : std::uint8_t { Forward, Paused, Rewinding };

/// One entry of a sequence's timeline: a child tween or a callback.
struct SequenceItem {
    double start = 0.0;             // on the sequence's timeline, the child's own delay included
    double length = 0.0;            // the child's whole length, loops included; 0 for a callback
    std::uint32_t child = kNoSlot;  // kNoSlot marks a callback
    std::uint32_t childSerial = 0;
    double lastLocal = -1.0;  // child time last applied; negative until the timeline reaches it
    bool done = false;        // completion or callback already fired in this cycle
    std::function<void()> callback;
};

/// A slot of the tween engine's storage: a tween or a sequence, alive while serial is non-zero.
struct TweenRecord {
    std::uint32_t serial = 0;
    bool inUse = false;             // the slot holds a record, live or killed, not yet released
    std::uint32_t owner = kNoSlot;  // the sequence that owns it, if any
    std::uint32_t version = 0;      // bumped by every control call, so interrupted walks stop
    TweenKind kind = TweenKind::Float;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    PlayMode mode = PlayMode::Forward;
    bool started = false;  // the start value has been read
    bool beyond360 = false;
    std::uint8_t axis = 0;
    int loops = 1;  // -1 forever
    int vibrato = 10;
    float elasticity = 1.0f;
    ObjectId subject = 0;   // the transform being driven, for transform kinds
    ObjectId target = 0;    // what Kill(target) matches; 0 for none
    double duration = 0.0;  // one cycle; for a sequence, its timeline's length
    double delay = 0.0;
    // Position on the tween's own time: anchorPos + (clock - anchorClock) going forwards,
    // anchorPos - (clock - anchorClock) rewinding, anchorPos when paused.
    double anchorClock = 0.0;
    double anchorPos = 0.0;
    double position = -1.0;  // last applied, loops included; negative before the first step
    Vector3 from;
    Vector3 to;
    Quaternion fromRotation;
    Quaternion toRotation;
    int fromInt = 0;
    int toInt = 0;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void(float)> setFloat;
    std::function<void(int)> setInt;
    std::function<float()> getFloat;
    // Sequences only.
    std::vector<SequenceItem> items;
    double lastItemStart = 0.0;
    double sequenceLocal = -1.0;  // last applied timeline time; negative before the first step
};

}  // namespace aero::detail
