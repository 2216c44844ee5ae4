/*
 * Simulates playback by moving a cursor through each playing voice's clip whenever Update receives
 * a new clock. A voice is created silent, started by Play, and stays in the live list after it
 * ends until DestroyVoice removes it. If it was ever played, its record then moves to a bounded
 * history, which Played joins with the live voices. Start and end times are read from the clock of
 * the latest Update, so they fall on frame times.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>
#include <cmath>

namespace aero {

namespace {

// Frame clocks are sums of frame times; without this slack a clip could end one frame late.
constexpr double kEndSlack = 1e-9;

bool StartedBefore(const NullAudioBackend::Voice& a, const NullAudioBackend::Voice& b) {
    if (a.startClock != b.startClock) {
        return a.startClock < b.startClock;
    }
    // Ids rise with creation, so voices started on the same clock sort in creation order.
    return a.id < b.id;
}

}  // namespace

bool NullAudioBackend::Open() {
    open_ = true;
    return true;
}

void NullAudioBackend::Close() {
    while (!live_.empty()) {
        // DestroyVoice erases the front entry, which is what ends this loop; played voices still
        // reach the history.
        DestroyVoice(live_.front().id);
    }
    open_ = false;
}

void NullAudioBackend::Update(double clock) {
    // A clock that steps back adds no progress, but it is still adopted as the new time base.
    double elapsed = std::max(0.0, clock - clock_);
    // Set before the loop because End stamps voices with this clock.
    clock_ = clock;
    for (Voice& voice : live_) {
        if (!voice.playing) {
            continue;
        }
        voice.cursor += elapsed * voice.settings.pitch;
        double length = voice.clip->Length();
        if (voice.settings.loop) {
            // The remainder keeps the overshoot: in a 2 second clip, cursor 2.3 wraps to 0.3. A
            // zero length would make fmod return NaN, so the cursor stays at 0.
            voice.cursor = length > 0.0 ? std::fmod(voice.cursor, length) : 0.0;
        } else if (voice.cursor + kEndSlack >= length) {
            voice.cursor = length;
            End(voice, Ending::Finished);
        }
    }
}

NullAudioBackend::VoiceId NullAudioBackend::CreateVoice(std::shared_ptr<const AudioClip> clip,
                                                        const VoiceSettings& settings) {
    if (!clip) {
        return 0;
    }
    Voice voice;
    // Ids start at 1, which leaves 0 free to mean that no voice was created.
    voice.id = nextId_++;
    voice.clip = std::move(clip);
    voice.settings = settings;
    live_.push_back(std::move(voice));
    return live_.back().id;
}

void NullAudioBackend::DestroyVoice(VoiceId id) {
    auto it = std::find_if(live_.begin(), live_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == live_.end()) {
        return;
    }
    if (it->playing) {
        // Ended before the move below, so that the record carries its end clock and ending.
        End(*it, Ending::Stopped);
    }
    // A NaN start means the voice was never played and leaves no record. The limit check also
    // keeps pop_front from running on an empty history when the limit is 0.
    if (!std::isnan(it->startClock) && historyLimit_ > 0) {
        if (history_.size() == historyLimit_) {
            history_.pop_front();
        }
        history_.push_back(std::move(*it));
    }
    live_.erase(it);
}

// Playing a voice again restarts it and overwrites its earlier times, so one voice yields one
// record.
void NullAudioBackend::Play(VoiceId id) {
    if (Voice* voice = FindLive(id)) {
        voice->playing = true;
        voice->cursor = 0.0;
        voice->startClock = clock_;
        voice->endClock = std::numeric_limits<double>::quiet_NaN();
        voice->ending = Ending::None;
    }
}

void NullAudioBackend::Stop(VoiceId id) {
    // The playing check keeps a voice that already finished from being relabelled as Stopped.
    if (Voice* voice = FindLive(id); voice && voice->playing) {
        End(*voice, Ending::Stopped);
    }
}

bool NullAudioBackend::IsPlaying(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice && voice->playing;
}

// Like the other setters, this ignores an id that is no longer live.
void NullAudioBackend::SetGain(VoiceId id, float gain) {
    if (Voice* voice = FindLive(id)) {
        voice->settings.gain = gain;
    }
}

void NullAudioBackend::SetPitch(VoiceId id, float pitch) {
    if (Voice* voice = FindLive(id)) {
        voice->settings.pitch = pitch;
    }
}

void NullAudioBackend::SetLoop(VoiceId id, bool loop) {
    if (Voice* voice = FindLive(id)) {
        voice->settings.loop = loop;
    }
}

void NullAudioBackend::SetSpatialBlend(VoiceId id, float spatialBlend) {
    if (Voice* voice = FindLive(id)) {
        voice->settings.spatialBlend = spatialBlend;
    }
}

void NullAudioBackend::SetPosition(VoiceId id, Vector3 position) {
    if (Voice* voice = FindLive(id)) {
        voice->settings.position = position;
    }
}

void NullAudioBackend::SetListener(Vector3 position, Quaternion rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

// The pointer refers into the live list, so creating or destroying a voice can invalidate it.
const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId id) const {
    for (const Voice& voice : live_) {
        if (voice.id == id) {
            return &voice;
        }
    }
    return nullptr;
}

std::vector<NullAudioBackend::Voice> NullAudioBackend::Played() const {
    std::vector<Voice> played(history_.begin(), history_.end());
    for (const Voice& voice : live_) {
        if (!std::isnan(voice.startClock)) {
            played.push_back(voice);
        }
    }
    // History is in order of destruction, not start: if voice 1 starts at 0 and goes at 5 while
    // voice 2 starts at 1 and goes at 2, history holds 2 then 1.
    std::stable_sort(played.begin(), played.end(), StartedBefore);
    return played;
}

std::vector<NullAudioBackend::Voice> NullAudioBackend::Playing() const {
    std::vector<Voice> playing;
    for (const Voice& voice : live_) {
        if (voice.playing) {
            playing.push_back(voice);
        }
    }
    std::stable_sort(playing.begin(), playing.end(), StartedBefore);
    return playing;
}

void NullAudioBackend::SetHistoryLimit(std::size_t limit) {
    historyLimit_ = limit;
    while (history_.size() > historyLimit_) {
        history_.pop_front();
    }
}

NullAudioBackend::Voice* NullAudioBackend::FindLive(VoiceId id) {
    return const_cast<Voice*>(Find(id));
}

void NullAudioBackend::End(Voice& voice, Ending ending) {
    voice.playing = false;
    voice.endClock = clock_;
    voice.ending = ending;
}

}  // namespace aero
