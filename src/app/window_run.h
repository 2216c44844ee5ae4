#pragma once

#include <ostream>

#include "app/command_line.h"

namespace aero {

class GameObject;
class Mesh;

/// The model the game draws for an object without its own MeshFilter: the one named after the
/// object, or for a "Propeller" child its parent's propeller. Null when there is none.
const Mesh* GameModelFor(const GameObject& object);

/// The planet's sea, and the island field's water around the world's centre below the menu, kept
/// across scene loads; null when the sea's model is not built. The scenes carry no object for
/// them because they are pure backdrop, so whatever draws the game adds them.
GameObject* CreateOcean();

/// Whether the start menu is up and a press on its start button would reach it.
bool StartMenuTakesInput();

/// Runs the game in a desktop window from the splash, on real frame times, until the window
/// closes; with --screenshot, on a fixed 60 fps step for --frames frames, then writes the PNG
/// (and the drawn texts with --text-dump). With --exit-when-ready, prints to `out` when the first
/// frame was shown and when the start menu took input, and exits then. Returns the exit status.
int RunWindow(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace aero
