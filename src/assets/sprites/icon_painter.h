#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/ui/sprite.h"

/// Full-colour pictures for the interface, each square unless said otherwise and named as the
/// library asks.
namespace aero::IconPainter {

/// A gold disc with a rim and an embossed star.
std::shared_ptr<Sprite> Coin(std::string name);
std::shared_ptr<Sprite> Heart(std::string name);
/// A cut gem in cyan and violet facets.
std::shared_ptr<Sprite> Gem(std::string name);
/// The experience star.
std::shared_ptr<Sprite> Star(std::string name);
/// A white cross on a green rounded square.
std::shared_ptr<Sprite> Health(std::string name);
/// A medal of `metal` (a mid tone; the rim and shine are drawn darker and lighter) on a short
/// ribbon, with a star on its face.
std::shared_ptr<Sprite> Medal(std::string name, Color metal);
/// The player's plane from above, nose up, 256 × 160.
std::shared_ptr<Sprite> Plane(std::string name);

}  // namespace aero::IconPainter
