/*
 * Turns a live run into lines of JSON text. Observers on the input and event systems turn each
 * delivered value into a line in `pending_`, while `text_` gathers what goes out with the current
 * frame. The caller brackets each engine frame with BeforeFrame and AfterFrame: the first notes a
 * changed window size, the second writes the frame line followed by the pending lines. Nothing is
 * kept until the game scene is active at the end of a frame.
 */
#include "app/input_recorder.h"

#include <charconv>
#include <exception>
#include <system_error>
#include <utility>

#include "app/headless_run.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input_control.h"
#include "engine/input/input_system.h"
#include "engine/net/net_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "scenes/scenes.h"

namespace aero {
namespace {

/// The shortest text that reads back as exactly `value`; a float goes out as the double it
/// widens to, so that reading it back as a double and narrowing it gives the same float.
std::string Exact(double value) {
    // The longest shortest-form double takes 24 characters, so 32 leave room; `to_chars` adds no
    // terminator, hence the string built from both ends.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string Pair(float x, float y) {
    return "[" + Exact(x) + "," + Exact(y) + "]";
}

const char* PointerName(EventSystem::PointerEventKind kind) {
    switch (kind) {
        case EventSystem::PointerEventKind::Down:
            return "down";
        case EventSystem::PointerEventKind::Up:
            return "up";
        case EventSystem::PointerEventKind::Move:
            break;
    }
    return "move";
}

}  // namespace

InputRecorder::InputRecorder(Engine& engine, const std::string& path)
    : engine_(engine), file_(path) {
    // The observers capture `this`, so they must be taken off again before the recorder goes away;
    // the destructor does that first.
    engine_.Service<InputSystem>().SetValueObserver(
        [this](double clock, const InputControl& control, Vector2 value) {
            if (!recording_) {
                return;
            }
            // A control that is not a vector carries its value in `x` alone, so it goes out as a
            // bare number, not as a pair.
            const bool isVector = control.Type() == InputControlType::Vector2;
            pending_.push_back(
                "{\"t\":" + Exact(clock) + ",\"control\":\"" + control.Path() +
                "\",\"value\":" + (isVector ? Pair(value.x, value.y) : Exact(value.x)) + "}");
        });
    engine_.Service<EventSystem>().SetPointerObserver([this](EventSystem::PointerEventKind kind,
                                                             Vector2 position, int pointerId) {
        if (!recording_) {
            return;
        }
        pending_.push_back("{\"t\":" + Exact(engine_.Clock()) + ",\"pointer\":\"" +
                           PointerName(kind) + "\",\"position\":" + Pair(position.x, position.y) +
                           ",\"id\":" + std::to_string(pointerId) + "}");
    });
}

InputRecorder::~InputRecorder() {
    engine_.Service<InputSystem>().SetValueObserver({});
    engine_.Service<EventSystem>().SetPointerObserver({});
    // A screen line of a frame that never finished.
    try {
        file_.Write(text_);
    } catch (const std::exception&) {
        // The run is ending with an error of its own already.
    }
}

void InputRecorder::BeforeFrame(double clock) {
    const Vector2 screen = Canvas::ScreenSize();
    // Before recording starts the stored size is still zero; AfterFrame writes the first screen
    // line itself, so only later changes are caught here.
    if (recording_ && (screen.x != screenWidth_ || screen.y != screenHeight_)) {
        WriteScreen(clock);
    }
}

// One write carries the frame: a screen line left by BeforeFrame, then the frame line, then the
// pending lines in the order they arrived.
void InputRecorder::AfterFrame(double clock) {
    if (!recording_) {
        pending_.clear();
        // The frame at whose end the game scene loaded is where a replay begins.
        if (engine_.ActiveScene().Name() != kGameSceneName) {
            return;
        }
        recording_ = true;
        text_ += "{\"frame\":" + Exact(clock) + "}\n";
        WriteScreen(clock);
        // `text_` is emptied before the write begins, so if Write throws, the destructor does not
        // send the same lines a second time.
        file_.Write(std::exchange(text_, {}));
        return;
    }
    text_ += "{\"frame\":" + Exact(clock) + Answers() + "}\n";
    for (const std::string& line : pending_) {
        text_ += line;
        text_ += '\n';
    }
    pending_.clear();
    file_.Write(std::exchange(text_, {}));
}

// Asked once the frame has run. Answers 4 and 7 give `,"answers":[4,7]`; the leading comma lets
// the result follow the clock inside the frame line's object.
std::string InputRecorder::Answers() const {
    const std::vector<std::uint64_t> answered = engine_.Service<NetService>().AnsweredThisFrame();
    if (answered.empty()) {
        return "";
    }
    std::string text = ",\"answers\":[";
    for (std::size_t i = 0; i < answered.size(); ++i) {
        text += (i > 0 ? "," : "") + std::to_string(answered[i]);
    }
    return text + "]";
}

// Remembers the size it writes, which is what BeforeFrame compares the next frame's size with.
void InputRecorder::WriteScreen(double clock) {
    const Vector2 screen = Canvas::ScreenSize();
    screenWidth_ = screen.x;
    screenHeight_ = screen.y;
    text_ += "{\"t\":" + Exact(clock) + ",\"screen\":" + Pair(screen.x, screen.y) + "}\n";
}

}  // namespace aero
