#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/sprite.h"

namespace aero {

/// The interface's sprites, painted procedurally the first time each is asked for and shared
/// afterwards. Shapes are white or grey so an image's colour tints them; icons are painted in
/// their own colours, to be shown with a white tint.
class UiSpriteLibrary {
  public:
    /// The sprite called `name`, or null for a name the library does not paint. Safe to call
    /// from any thread (scenes may be prepared on a worker).
    static std::shared_ptr<const Sprite> Find(std::string_view name);
    /// Every name Find answers.
    static std::vector<std::string_view> Names();
};

}  // namespace aero
