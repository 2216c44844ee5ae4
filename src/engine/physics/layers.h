#pragma once

#include <string>
#include <string_view>

namespace aero {

/// Names of the 32 physics layers of the current engine. A game object's layer is a number
/// (GameObject::Layer); the scene names the layers it uses when it is built, and the names last as
/// long as the engine. Layer 0 is "Default" from the start. An object whose layer lies outside
/// 0..31 belongs to no layer: no mask contains it and it pairs with nothing.
class Layers {
  public:
    static constexpr int kCount = 32;

    /// The layer that carries `name`, or -1.
    static int NameToLayer(std::string_view name);
    /// Empty for an unnamed layer or a number outside 0..31.
    static std::string LayerToName(int layer);
    /// Names (or renames) a layer; an empty name clears it. Throws std::out_of_range outside 0..31.
    static void SetLayerName(int layer, std::string name);
};

}  // namespace aero
