#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/flow/game_states.h"

namespace aero {

class AudioMixer;
class Button;
class GameEvents;
class GameObject;
class Slider;

/// The start menu: starts a run, toggles the settings panel, and applies the stored volumes when
/// it starts.
///
/// It also brings up the in-game display: a run that starts while the start menu is showing (by
/// the start button or by the StartGame action) shows MAINGAME, so the display takes its start
/// time with the run. A run started from any other screen leaves that screen up.
class StartUI : public Behaviour {
  public:
    Ref<Button> startButton;
    Ref<GameObject> settingsPanel;
    Ref<Button> settingsButton;
    Ref<Button> closeButton;
    Ref<Slider> sfxVolumeSlider;
    Ref<Slider> musicVolumeSlider;
    std::shared_ptr<AudioMixer> sfxMixer;
    std::shared_ptr<AudioMixer> musicMixer;
    /// Heard while the start menu is showing; without it no screen is switched.
    GameEvents* gameEvents = nullptr;

    /// ChangeState(GameStarted), then CloseSettings.
    void StartGame();
    /// The settings button toggles the panel.
    void OpenSettings();
    void CloseSettings();
    /// Lowers both sliders' minimum to 0.001 and applies each stored volume to its slider and
    /// mixer; a volume never stored leaves both alone.
    void SetAudioVolume();

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    void HandleGameStateChange(GameStates state);
};

}  // namespace aero
