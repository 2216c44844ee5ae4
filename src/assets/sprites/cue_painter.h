#pragma once

#include <memory>
#include <string>

#include "engine/ui/sprite.h"

/// The in-game display's cue pictures, white so that an image's colour tints them.
namespace aero::CuePainter {

/// An arrowhead pointing right, outlined dark so it reads over sea and islands alike.
std::shared_ptr<Sprite> Marker(std::string name);
/// A glow brightest along one edge of the sprite and gone at the opposite one; `edge` is 0 left,
/// 1 right, 2 bottom, 3 top.
std::shared_ptr<Sprite> EdgeGlow(std::string name, int edge);

}  // namespace aero::CuePainter
