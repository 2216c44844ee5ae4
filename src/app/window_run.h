#pragma once

#include <ostream>

#include "app/command_line.h"

namespace aero {

class GameObject;
class Mesh;

/// The model the game draws for an object without its own MeshFilter: the one named after the
/// object, or for a "Propeller" child its parent's propeller. Null when there is none.
const Mesh* GameModelFor(const GameObject& object);

/// Runs the game scene in a desktop window on real frame times until the window closes; with
/// --screenshot, on a fixed 60 fps step for --frames frames, then writes the PNG. Returns the
/// process exit status.
int RunWindow(const CommandLine& options, std::ostream& err);

}  // namespace aero
