/*
 * Combines named layers into one mask; an unknown name becomes -1, whose empty mask adds nothing.
 */
#include "engine/physics/layer_mask.h"

#include "engine/physics/layers.h"

namespace aero {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    LayerMask mask;
    for (std::string_view name : layerNames) {
        mask = mask | Of(Layers::NameToLayer(name));
    }
    return mask;
}

}  // namespace aero
