/*
 * Plays clips through OpenAL: a clip's samples are uploaded once into a buffer, and each voice is
 * a source attached to that buffer. CreateVoice finds or makes the buffer and sets up a source
 * that is not yet started; Play, Stop and the setters then reach it by id through Find, which also
 * makes this device's context current. Update has to run regularly, since it is where a finished
 * voice stops reading as playing and where buffers of clips no longer held are swept out. Without
 * an open context CreateVoice returns 0 and no id matches, so the other voice calls do nothing.
 */
#include "desktop/openal/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace aero {

namespace detail {

struct OpenALVoice {
    ALuint source = 0;
    // Shared ownership keeps the clip from expiring, and so its cached buffer from being deleted,
    // while the source is attached to it.
    std::shared_ptr<const AudioClip> clip;
    bool playing = false;
    // Kept here so a flat voice made positional again knows where it is.
    float spatialBlend = 0.0f;
    Vector3 position;
};

struct OpenALBuffer {
    // Weak, so the cache does not keep a clip alive by itself; expiry is the signal that the
    // buffer can go.
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
};

struct OpenALState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool floatFormats = false;
    // Close does not reset this, so an id kept from before a reopen does not match a new voice.
    // Counting starts at 1 because CreateVoice returns 0 for failure.
    AudioDevice::VoiceId nextId = 1;
    std::unordered_map<AudioDevice::VoiceId, OpenALVoice> voices;
    std::unordered_map<const AudioClip*, OpenALBuffer> buffers;

    // Another device (a test, a second system) may have made its own context current meanwhile.
    void Bind() const {
        if (context && alcGetCurrentContext() != context) {
            alcMakeContextCurrent(context);
        }
    }

    // Null for an unknown id, which includes 0 and every id once Close has cleared the map.
    // Entries exist only while a context is open, so after a hit the caller can issue OpenAL calls
    // at once.
    OpenALVoice* Find(AudioDevice::VoiceId id) {
        auto it = voices.find(id);
        if (it == voices.end()) {
            return nullptr;
        }
        Bind();
        return &it->second;
    }
};

namespace {

// Lets a voice with a volume scale above one get louder; OpenAL clamps at 1 by default.
constexpr float kMaxSourceGain = 16.0f;

// The format has to describe the data as uploaded, not as the clip stores it: a float clip that
// went through ToInt16 is passed with asFloat false.
ALenum FormatOf(const AudioClip& clip, bool asFloat) {
    bool stereo = clip.Channels() == 2;
    if (asFloat) {
        return stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
    }
    return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

std::vector<std::int16_t> ToInt16(std::span<const float> samples) {
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float s) {
        // Clamping before scaling keeps loud samples from overflowing 16 bits: 1.5 becomes 32767,
        // 0.5 becomes 16384 and -1 becomes -32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

// Returns 0 when OpenAL cannot create or fill the buffer, and CreateVoice then gives up on the
// voice without caching anything.
ALuint MakeBuffer(const AudioClip& clip, bool floatFormats) {
    // Reading the error clears it, so the check below sees only what alGenBuffers did.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    if (clip.Format() == AudioClip::SampleFormat::Int16) {
        auto samples = clip.Int16Samples();
        alBufferData(buffer, FormatOf(clip, false), samples.data(),
                     static_cast<ALsizei>(samples.size_bytes()), clip.Frequency());
    } else if (floatFormats) {
        auto samples = clip.FloatSamples();
        alBufferData(buffer, FormatOf(clip, true), samples.data(),
                     static_cast<ALsizei>(samples.size_bytes()), clip.Frequency());
    } else {
        // Without the float extension the samples are converted first. OpenAL copies the data
        // during alBufferData, so this temporary may go when the branch ends.
        std::vector<std::int16_t> samples = ToInt16(clip.FloatSamples());
        alBufferData(buffer, FormatOf(clip, false), samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.Frequency());
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void SendPosition(ALuint source, Vector3 position) {
    alSource3f(source, AL_POSITION, position.x, position.y, -position.z);
}

// Flat voices sit on the listener, unattenuated; partial blends scale the distance attenuation
// (panning stays full, OpenAL has no blend of its own).
void SendSpatial(ALuint source, float spatialBlend, Vector3 position) {
    if (spatialBlend <= 0.0f) {
        // With a relative source at the origin and no rolloff, listener movement changes neither
        // panning nor level.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    SendPosition(source, position);
    // In the inverse distance model the rolloff multiplies the distance beyond the minimum: at
    // distance 5 with a minimum of 1, a blend of 1 gives a gain of 1/5 and a blend of 0.5 gives
    // 1/(1 + 0.5 * 4), or 1/3.
    alSourcef(source, AL_ROLLOFF_FACTOR, std::min(spatialBlend, 1.0f));
}

}  // namespace

}  // namespace detail

OpenALAudioDevice::OpenALAudioDevice() : state_(std::make_unique<detail::OpenALState>()) {}

OpenALAudioDevice::~OpenALAudioDevice() {
    Close();
}

bool OpenALAudioDevice::Open() {
    if (IsOpen()) {
        return true;
    }
    detail::OpenALState& s = *state_;
    s.device = alcOpenDevice(nullptr);
    if (!s.device) {
        return false;
    }
    s.context = alcCreateContext(s.device, nullptr);
    if (!s.context || alcMakeContextCurrent(s.context) != ALC_TRUE) {
        // IsOpen looks only at the context, so a half-finished open must put both handles back to
        // null.
        if (s.context) {
            alcDestroyContext(s.context);
            s.context = nullptr;
        }
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    // The distance model and the extension query both need a current context, and the model
    // belongs to the context, so each open sets it again.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    s.floatFormats = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    return true;
}

// Does nothing when already closed, so the destructor can follow an explicit Close.
void OpenALAudioDevice::Close() {
    detail::OpenALState& s = *state_;
    if (!s.context) {
        return;
    }
    s.Bind();
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // uses.
    for (auto& [id, voice] : s.voices) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    s.voices.clear();
    for (auto& [clip, entry] : s.buffers) {
        alDeleteBuffers(1, &entry.buffer);
    }
    s.buffers.clear();
    // A context must not be current when it is destroyed, and its device can be closed only after
    // it.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
}

bool OpenALAudioDevice::IsOpen() const {
    return state_->context != nullptr;
}

void OpenALAudioDevice::Update(double) {
    detail::OpenALState& s = *state_;
    if (!s.context) {
        return;
    }
    s.Bind();
    for (auto& [id, voice] : s.voices) {
        if (!voice.playing) {
            continue;
        }
        // Starting from stopped means that a failed query ends the voice rather than leaving it
        // playing for good.
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            // Only the flag changes: the source and its id stay until DestroyVoice, so the voice
            // can be played again.
            voice.playing = false;
        }
    }
    // A voice keeps its clip alive, so an expired clip's buffer is attached to no source.
    std::erase_if(s.buffers, [](auto& item) {
        if (!item.second.clip.expired()) {
            return false;
        }
        alDeleteBuffers(1, &item.second.buffer);
        return true;
    });
}

AudioDevice::VoiceId OpenALAudioDevice::CreateVoice(std::shared_ptr<const AudioClip> clip,
                                                    const VoiceSettings& settings) {
    detail::OpenALState& s = *state_;
    if (!clip || !s.context) {
        return 0;
    }
    s.Bind();
    auto cached = s.buffers.find(clip.get());
    // The address of a freed clip can come back as a new clip before Update has purged it.
    if (cached != s.buffers.end() && cached->second.clip.expired()) {
        alDeleteBuffers(1, &cached->second.buffer);
        s.buffers.erase(cached);
        cached = s.buffers.end();
    }
    if (cached == s.buffers.end()) {
        ALuint buffer = detail::MakeBuffer(*clip, s.floatFormats);
        if (buffer == 0) {
            return 0;
        }
        cached = s.buffers.emplace(clip.get(), detail::OpenALBuffer{clip, buffer}).first;
    }

    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // OpenAL Soft has a fixed number of sources; the voice is simply not heard.
        return 0;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(cached->second.buffer));
    alSourcef(source, AL_MAX_GAIN, detail::kMaxSourceGain);
    alSourcef(source, AL_GAIN, settings.gain);
    alSourcef(source, AL_PITCH, std::clamp(settings.pitch, kMinPitch, kMaxPitch));
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_REFERENCE_DISTANCE, settings.minDistance);
    alSourcef(source, AL_MAX_DISTANCE, settings.maxDistance);
    detail::SendSpatial(source, settings.spatialBlend, settings.position);

    // The voice is recorded only after every step that can fail, and the clip is moved last
    // because the buffer lookup above still needs it.
    VoiceId id = s.nextId++;
    s.voices.emplace(id, detail::OpenALVoice{source, std::move(clip), false, settings.spatialBlend,
                                             settings.position});
    return id;
}

void OpenALAudioDevice::DestroyVoice(VoiceId id) {
    detail::OpenALState& s = *state_;
    if (detail::OpenALVoice* voice = s.Find(id)) {
        alSourceStop(voice->source);
        alDeleteSources(1, &voice->source);
        // Erasing drops the voice's hold on the clip; if it was the last one, the next Update
        // frees the buffer.
        s.voices.erase(id);
    }
}

void OpenALAudioDevice::Play(VoiceId id) {
    if (detail::OpenALVoice* voice = state_->Find(id)) {
        // Rewinding first makes every Play start from the beginning, whatever state the source was
        // in.
        alSourceRewind(voice->source);
        alSourcePlay(voice->source);
        voice->playing = true;
    }
}

void OpenALAudioDevice::Stop(VoiceId id) {
    if (detail::OpenALVoice* voice = state_->Find(id)) {
        alSourceStop(voice->source);
        voice->playing = false;
    }
}

bool OpenALAudioDevice::IsPlaying(VoiceId id) const {
    // Reads the stored flag without asking OpenAL, so it needs no Bind.
    auto it = state_->voices.find(id);
    return it != state_->voices.end() && it->second.playing;
}

void OpenALAudioDevice::SetGain(VoiceId id, float gain) {
    if (detail::OpenALVoice* voice = state_->Find(id)) {
        alSourcef(voice->source, AL_GAIN, gain);
    }
}

void OpenALAudioDevice::SetPitch(VoiceId id, float pitch) {
    if (detail::OpenALVoice* voice = state_->Find(id)) {
        alSourcef(voice->source, AL_PITCH, std::clamp(pitch, kMinPitch, kMaxPitch));
    }
}

void OpenALAudioDevice::SetLoop(VoiceId id, bool loop) {
    if (detail::OpenALVoice* voice = state_->Find(id)) {
        alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenALAudioDevice::SetSpatialBlend(VoiceId id, float spatialBlend) {
    if (detail::OpenALVoice* voice = state_->Find(id)) {
        voice->spatialBlend = spatialBlend;
        detail::SendSpatial(voice->source, spatialBlend, voice->position);
    }
}

void OpenALAudioDevice::SetPosition(VoiceId id, Vector3 position) {
    if (detail::OpenALVoice* voice = state_->Find(id)) {
        voice->position = position;
        // A flat voice must stay at the listener's origin, so its position is only stored until
        // SetSpatialBlend sends it.
        if (voice->spatialBlend > 0.0f) {
            detail::SendPosition(voice->source, position);
        }
    }
}

void OpenALAudioDevice::SetListener(Vector3 position, Quaternion rotation) {
    detail::OpenALState& s = *state_;
    if (!s.context) {
        return;
    }
    s.Bind();
    Vector3 at = rotation * Vector3::Forward();
    Vector3 up = rotation * Vector3::Up();
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    // OpenAL takes the forward vector and then the up vector as six floats in one array.
    ALfloat orientation[6] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

std::size_t OpenALAudioDevice::VoiceCount() const {
    return state_->voices.size();
}

std::size_t OpenALAudioDevice::BufferCount() const {
    return state_->buffers.size();
}

}  // namespace aero
