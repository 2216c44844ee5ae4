#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace aero {

class AudioMixer;
class Button;
class Slider;

/// The settings panel of the start menu: two volume sliders, applied to the mixers in decibels
/// and stored, and three outside links.
class SettingsPanelUI : public Behaviour {
  public:
    static constexpr const char* kSfxVolumeKey = "SfxVolume";
    static constexpr const char* kMusicVolumeKey = "MusicVolume";
    /// The sliders' lower end, so the logarithm below is always defined (−60 dB).
    static constexpr float kMinVolume = 0.001f;

    Ref<Slider> sfxVolumeSlider;
    Ref<Slider> musicVolumeSlider;
    std::shared_ptr<AudioMixer> sfxMixer;
    std::shared_ptr<AudioMixer> musicMixer;
    Ref<Button> instaButton;
    Ref<Button> twitterButton;
    Ref<Button> googlePlayButton;
    std::string instaUrl;
    std::string twitterUrl;
    std::string googlePlayUrl;

    /// A slider value as a mixer level: 20 × log10(value) dB.
    static float ToDecibels(float value);

    /// Applies the level to the sound-effect mixer, then stores the value.
    void SetSfxVolume(float value);
    void SetMusicVolume(float value);
    /// Hands an http(s) link to the desktop's opener; anything else is refused.
    void OpenUrl(const std::string& url);

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace aero
