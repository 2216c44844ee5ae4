/*
 * Keeps templates and sprites in two name-ordered maps held by one registry that all the static
 * methods share. Registering goes through a common check that throws std::invalid_argument on an
 * empty name or a null value, so a null from a lookup means the name is unknown.
 */
#include "engine/ui/resources.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace aero {
namespace {

struct Registry {
    // The transparent std::less<> lets find() take a string_view directly, without building a
    // std::string for each lookup.
    std::map<std::string, std::shared_ptr<ObjectTemplate>, std::less<>> templates;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
};

// Built on the first call, so registering also works while other files' static objects are still
// being initialised.
Registry& Get() {
    static Registry registry;
    return registry;
}

template <class Map, class Value>
void Register(Map& map, std::string key, Value value, const char* what) {
    if (key.empty() || !value) {
        throw std::invalid_argument(std::string("Resources: a ") + what +
                                    " needs a name and a value (got '" + key + "')");
    }
    map.insert_or_assign(std::move(key), std::move(value));
}

}  // namespace

void Resources::RegisterTemplate(std::string name, std::shared_ptr<ObjectTemplate> objectTemplate) {
    Register(Get().templates, std::move(name), std::move(objectTemplate), "template");
}

const ObjectTemplate* Resources::LoadTemplate(std::string_view name) {
    const auto& templates = Get().templates;
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second.get();
}

void Resources::RegisterSprite(std::string path, std::shared_ptr<const Sprite> sprite) {
    Register(Get().sprites, std::move(path), std::move(sprite), "sprite");
}

// Hands out shared ownership, so a loaded sprite outlives its replacement or Clear(), unlike the
// raw pointer from LoadTemplate.
std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
    const auto& sprites = Get().sprites;
    auto it = sprites.find(path);
    return it == sprites.end() ? nullptr : it->second;
}

void Resources::Clear() {
    Get().templates.clear();
    Get().sprites.clear();
}

}  // namespace aero
