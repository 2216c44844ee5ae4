#include "platform/audio/audio_backend.h"

#include "platform/audio/null_audio_backend.h"

namespace aero {

std::unique_ptr<AudioDevice> CreateAudioDevice(AudioBackend backend) {
    switch (backend) {
        case AudioBackend::Null:
            return std::make_unique<NullAudioBackend>();
        case AudioBackend::OpenAL:
            // Not built yet; the audio system falls back to the null back end.
            return nullptr;
    }
    return nullptr;
}

}  // namespace aero
