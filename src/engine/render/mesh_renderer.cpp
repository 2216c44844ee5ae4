#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"

namespace aero {

bool MeshRenderer::WillDraw() const {
    if (!IsActiveAndEnabled() || !sharedMaterial) {
        return false;
    }
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    return filter && filter->mesh && !filter->mesh->Triangles().empty();
}

}  // namespace aero
