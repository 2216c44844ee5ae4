#pragma once

#include <memory>

#include "platform/audio/audio_device.h"

namespace aero {

/// Which back end AudioSystem opens.
enum class AudioBackend {
    /// Headless runs and CI: no sound device, voices still tracked on the game clock.
    Null,
    /// The window build's 3D sound through OpenAL Soft.
    OpenAL,
};

/// A new, unopened device of that kind; null when the kind is not built into this program.
std::unique_ptr<AudioDevice> CreateAudioDevice(AudioBackend backend);

}  // namespace aero
