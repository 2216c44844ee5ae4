/*
 * Maps a back-end kind to a new device owned by the caller; a value outside the enumeration falls
 * past the switch and gives null.
 */
#include "platform/audio/audio_backend.h"

#include "platform/audio/null_audio_backend.h"
#include "platform/audio/openal_audio_device.h"

namespace aero {

std::unique_ptr<AudioDevice> CreateAudioDevice(AudioBackend backend) {
    switch (backend) {
        case AudioBackend::Null:
            return std::make_unique<NullAudioBackend>();
        case AudioBackend::OpenAL:
            return std::make_unique<OpenALAudioDevice>();
    }
    return nullptr;
}

}  // namespace aero
