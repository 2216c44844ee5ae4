#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace aero {

/// A set of physics layers, one bit per layer number. Queries test only colliders whose object's
/// layer is in their mask.
struct LayerMask {
    std::uint32_t value = 0;

    static constexpr LayerMask Everything() { return {~std::uint32_t{0}}; }
    static constexpr LayerMask Nothing() { return {0}; }
    /// The mask of one layer; empty for a number outside 0..31.
    static constexpr LayerMask Of(int layer) {
        return {layer >= 0 && layer < 32 ? std::uint32_t{1} << layer : 0};
    }
    /// The mask of the named layers of the current engine; names no layer carries are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);

    constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }

    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return {a.value | b.value}; }
    friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return {a.value & b.value}; }
    friend constexpr LayerMask operator~(LayerMask a) { return {~a.value}; }
    friend constexpr bool operator==(LayerMask a, LayerMask b) = default;
};

}  // namespace aero
