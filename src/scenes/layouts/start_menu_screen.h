#pragma once

#include <memory>

namespace aero {

class AudioMixer;
class StartUI;
class Transform;

/// Builds the start menu under `startMenuScreen` (the STARTMENU canvas): the start button, the
/// settings button and the settings panel (hidden) with the two volume sliders on `mixer`, the
/// close button and the three link buttons; and the buttons that open the leaderboard, the plane
/// shop, the inventory and the gem shop through the screen manager. Returns the menu's behaviour;
/// the panel's SettingsPanelUI sits on its settingsPanel object. Both sliders run from 0.001 to 1
/// and start at 1 until a stored volume replaces that.
StartUI* BuildStartMenu(Transform& startMenuScreen, std::shared_ptr<AudioMixer> mixer);

}  // namespace aero
