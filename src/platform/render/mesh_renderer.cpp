/*
 * Decides whether a mesh renderer can draw: it must be active and enabled, with a material and a
 * non-empty mesh.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_filter.h"

namespace aero {

bool MeshRenderer::WillDraw() const {
    if (!IsActiveAndEnabled() || !sharedMaterial) {
        return false;
    }
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    return filter && filter->mesh && !filter->mesh->Triangles().empty();
}

}  // namespace aero
