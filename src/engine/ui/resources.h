#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object_template.h"
#include "engine/ui/sprite.h"

namespace aero {

/// Game resources looked up by name, program-wide: content code registers templates and sprites
/// at start-up and game code loads them by the names it knows. Main thread only.
class Resources {
  public:
    /// Replaces any template registered under the same name.
    static void RegisterTemplate(std::string name, std::shared_ptr<ObjectTemplate> objectTemplate);
    /// Null when nothing is registered under `name`. Valid until re-registered or Clear().
    static const ObjectTemplate* LoadTemplate(std::string_view name);
    /// Replaces any sprite registered under the same path.
    static void RegisterSprite(std::string path, std::shared_ptr<const Sprite> sprite);
    /// Null when nothing is registered under `path`.
    static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
    /// Forgets everything (tests start from empty).
    static void Clear();
};

}  // namespace aero
