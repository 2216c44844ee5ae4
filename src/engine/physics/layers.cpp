/*
 * Maps layer numbers to names and back through a table held as an asset of the current engine, so
 * a different current engine means different names.
 */
#include "engine/physics/layers.h"

#include <array>
#include <stdexcept>

#include "engine/core/engine.h"

namespace aero {
namespace detail {

struct LayerNames {
    // Only layer 0 gets a name; the others start as empty strings.
    std::array<std::string, Layers::kCount> names{"Default"};
};

}  // namespace detail

namespace {

detail::LayerNames& Table() {
    return Engine::Current().Asset<detail::LayerNames>();
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed layer.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Table().names;
    for (int layer = 0; layer < kCount; ++layer) {
        // If two layers share a name, the lowest number wins.
        if (names[layer] == name) {
            return layer;
        }
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) {
        return {};
    }
    return Table().names[layer];
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    }
    Table().names[layer] = std::move(name);
}

}  // namespace aero
