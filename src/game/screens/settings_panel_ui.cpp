/*
 * Wires two volume sliders and three link buttons to their effects. Awake sets the sliders' lower
 * end, Start subscribes, and each slider change then runs through its setter into one helper that
 * updates the mixer and the settings store.
 */
#include "game/screens/settings_panel_ui.h"

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/device/link_opener.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace aero {
namespace {

// `key` names both the mixer parameter and the stored setting. The store gets the linear slider
// value, not decibels, and gets it even when there is no mixer.
void ApplyAndStore(const std::shared_ptr<AudioMixer>& mixer, const char* key, float value) {
    if (mixer) {
        mixer->SetFloat(key, SettingsPanelUI::ToDecibels(value));
    }
    SettingsStore::Default().SetFloat(key, value);
}

}  // namespace

// Needs a value above zero: 1 gives 0 dB and 0.1 gives −20 dB, while 0 would give minus infinity.
float SettingsPanelUI::ToDecibels(float value) {
    return 20.f * std::log10(value);
}

void SettingsPanelUI::Awake() {
    for (const Ref<Slider>& slider : {sfxVolumeSlider, musicVolumeSlider}) {
        if (slider) {
            slider->SetMinValue(kMinVolume);
        }
    }
}

void SettingsPanelUI::Start() {
    if (Slider* sfx = sfxVolumeSlider.Get()) {
        sfx->onValueChanged.AddListener(*this, [this](float value) { SetSfxVolume(value); });
    }
    if (Slider* music = musicVolumeSlider.Get()) {
        music->onValueChanged.AddListener(*this, [this](float value) { SetMusicVolume(value); });
    }
    // The listeners keep pointers to the member strings, not to this local array, so a click opens
    // the URL as it stands then.
    const std::pair<Ref<Button>, const std::string*> links[] = {
        {instaButton, &instaUrl}, {twitterButton, &twitterUrl}, {googlePlayButton, &googlePlayUrl}};
    for (const auto& [button, url] : links) {
        if (button) {
            button->onClick.AddListener(*this, [this, url] { OpenUrl(*url); });
        }
    }
}

void SettingsPanelUI::SetSfxVolume(float value) {
    ApplyAndStore(sfxMixer, kSfxVolumeKey, value);
}

void SettingsPanelUI::SetMusicVolume(float value) {
    ApplyAndStore(musicMixer, kMusicVolumeKey, value);
}

void SettingsPanelUI::OpenUrl(const std::string& url) {
    LinkOpener::Open(url);
}

}  // namespace aero
