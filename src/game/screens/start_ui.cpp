/*
 * Connects the start menu's buttons and brings back the stored volumes. The volumes are read under
 * the keys that SettingsPanelUI writes and pass through its decibel conversion, so both classes
 * must keep agreeing that the store holds linear slider values.
 */
#include "game/screens/start_ui.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/manager/game_manager.h"
#include "game/screens/settings_panel_ui.h"

namespace aero {
namespace {

void RestoreVolume(Slider* slider, const std::shared_ptr<AudioMixer>& mixer, const char* key) {
    const SettingsStore& store = SettingsStore::Default();
    if (!store.HasKey(key)) {
        return;
    }
    // A stored 0.5 goes to the slider unchanged and to the mixer as about −6 dB.
    const float value = store.GetFloat(key);
    if (slider != nullptr) {
        slider->SetValue(value);
    }
    // Set directly instead of through the slider's change event, so the mixer gets its level even
    // when there is no slider or nothing listens to it yet.
    if (mixer) {
        mixer->SetFloat(key, SettingsPanelUI::ToDecibels(value));
    }
}

}  // namespace

void StartUI::Start() {
    if (Button* start = startButton.Get()) {
        start->onClick.AddListener(*this, [this] { StartGame(); });
    }
    if (Button* settings = settingsButton.Get()) {
        settings->onClick.AddListener(*this, [this] { OpenSettings(); });
    }
    if (Button* close = closeButton.Get()) {
        close->onClick.AddListener(*this, [this] { CloseSettings(); });
    }
    SetAudioVolume();
}

void StartUI::StartGame() {
    if (GameManager::Instance != nullptr) {
        GameManager::Instance->ChangeState(GameStates::GameStarted);
    }
    // Runs even when there is no game manager, so the settings panel closes either way.
    CloseSettings();
}

void StartUI::OpenSettings() {
    GameObject* panel = settingsPanel.Get();
    if (panel == nullptr) {
        return;
    }
    panel->SetActive(!panel->ActiveSelf());
}

void StartUI::CloseSettings() {
    if (GameObject* panel = settingsPanel.Get(); panel != nullptr && panel->ActiveSelf()) {
        panel->SetActive(false);
    }
}

void StartUI::SetAudioVolume() {
    // Done before the restore, so the sliders already have the range that the stored values were
    // chosen from.
    for (const Ref<Slider>& slider : {sfxVolumeSlider, musicVolumeSlider}) {
        if (slider) {
            slider->SetMinValue(SettingsPanelUI::kMinVolume);
        }
    }
    RestoreVolume(sfxVolumeSlider.Get(), sfxMixer, SettingsPanelUI::kSfxVolumeKey);
    RestoreVolume(musicVolumeSlider.Get(), musicMixer, SettingsPanelUI::kMusicVolumeKey);
}

}  // namespace aero
