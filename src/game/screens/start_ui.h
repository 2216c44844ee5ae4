#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace aero {

class AudioMixer;
class Button;
class GameObject;
class Slider;

/// The start menu: starts a run, toggles the settings panel, and applies the stored volumes when
/// it starts. The game manager brings up the in-game display when the run starts.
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

    /// ChangeState(GameStarted), then CloseSettings.
    void StartGame();
    /// The settings button toggles the panel.
    void OpenSettings();
    void CloseSettings();
    /// Lowers both sliders' minimum to 0.001 and applies each stored volume to its slider and
    /// mixer; a volume never stored leaves both alone.
    void SetAudioVolume();

  protected:
    void Start() override;
};

}  // namespace aero
