#pragma once

#include <iostream>
#include <ostream>

namespace aero {

class Engine;

/// The authoring command behind `aerolancet --setup-game-sound`: runs GameSound::SetupGameSound
/// on the GameSound of `engine`'s loaded scenes and prints the sources it made, one line each.
/// Returns 0, or 1 after a message on `err` when no GameSound exists.
int RunSetupGameSound(Engine& engine, std::ostream& out, std::ostream& err = std::cerr);

/// The authoring command behind `aerolancet --add-sound-to-all-buttons`: runs
/// UISound::AddSoundToAllButtons and prints one line per active button (its path, the sound's
/// type, and whether it was added or kept), then a count. Returns 0, or 1 after a message on
/// `err` when no UISound exists.
int RunAddSoundToAllButtons(Engine& engine, std::ostream& out, std::ostream& err = std::cerr);

}  // namespace aero
