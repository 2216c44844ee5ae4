#pragma once

#include <iostream>
#include <ostream>

namespace aero {

class Engine;

/// The island generator's six authoring buttons, run on a loaded game scene (RunOnGameScene):
/// each finds the scene's IslandGeneration, runs the operation of the same name, prints what the
/// generator now holds and returns 0; 1 with a message on `err` when the scene has no generator
/// or the operation fails (an empty island template list).
int RunGenerateIslands(Engine& engine, std::ostream& out, std::ostream& err = std::cerr);
int RunDestroyIslands(Engine& engine, std::ostream& out, std::ostream& err = std::cerr);
int RunGenerateClouds(Engine& engine, std::ostream& out, std::ostream& err = std::cerr);
int RunRemoveClouds(Engine& engine, std::ostream& out, std::ostream& err = std::cerr);
int RunGenerateDangerZone(Engine& engine, std::ostream& out, std::ostream& err = std::cerr);
int RunDestroyDangerZone(Engine& engine, std::ostream& out, std::ostream& err = std::cerr);

}  // namespace aero
