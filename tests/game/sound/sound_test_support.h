/*
 * Helpers shared by the sound tests: clips made of zeros, access to the null audio back end, and
 * voice lists reduced to clip names for comparison.
 */
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"

namespace aero::test {

/// A silent clip; the null back end only needs its name and length.
inline std::shared_ptr<AudioClip> SilentClip(std::string name, double seconds = 5.0) {
    // Rounded to the nearest frame, because a plain cast would cut off the fraction.
    auto frames = static_cast<std::size_t>(std::lround(seconds * AudioClip::kDefaultFrequency));
    return AudioClip::FromSamples(std::move(name), std::vector<float>(frames, 0.0f));
}

inline NullAudioBackend& NullBackendOf(Engine& engine) {
    // Dereferenced unchecked, so the engine must be running on the null back end.
    return *engine.Service<AudioSystem>().NullBackend();
}

inline std::vector<std::string> ClipNames(const std::vector<NullAudioBackend::Voice>& voices) {
    // Keeps the order of the voices and any repeats.
    std::vector<std::string> names;
    for (const auto& voice : voices) {
        names.push_back(voice.clip->Name());
    }
    return names;
}

}  // namespace aero::test
