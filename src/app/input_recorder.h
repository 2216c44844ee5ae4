#pragma once

#include <string>
#include <vector>

#include "app/recording_file.h"

namespace aero {

class Engine;

/// --record-input: writes what the player did as an input script that replays the run. From the
/// frame at whose end the game scene loads, every frame's clock goes out as a frame line, every
/// value the real devices deliver as a control line, every interface pointer event as a pointer
/// line and the window's size (at the start and on each change) as a screen line, all stamped
/// with the clock of the frame that delivered them and written so that each number reads back
/// exactly; a frame line also names the backend exchanges whose answers the frame ran. Replayed
/// headless with the same seed, the run does again what it did.
///
/// Input before the game scene (the splash) is left out, and so is typed text: the shipped scenes
/// have no text field.
class InputRecorder {
  public:
    /// UsageError naming `path` when the file cannot be made or another run records into it;
    /// std::runtime_error when a write fails.
    InputRecorder(Engine& engine, const std::string& path);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Before the frame at `clock` is run, once the window's events are in: a resize shows here.
    void BeforeFrame(double clock);
    /// After the frame at `clock` has run: writes the frame and what it delivered.
    void AfterFrame(double clock);

  private:
    void WriteScreen(double clock);
    /// The frame line's "answers" member for the backend answers this frame ran, or "".
    std::string Answers() const;

    Engine& engine_;
    RecordingFile file_;
    std::string text_;  // what goes out with the frame being run
    bool recording_ = false;
    float screenWidth_ = 0.f;
    float screenHeight_ = 0.f;
    std::vector<std::string> pending_;  // the lines of the frame being run
};

}  // namespace aero
