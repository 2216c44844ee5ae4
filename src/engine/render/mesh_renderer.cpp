/*
 * Keeps the renderer in the engine's RenderRegistry from OnEnable to OnDisable and tells whether
 * it has anything to draw.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_registry.h"

namespace aero {

bool MeshRenderer::WillDraw() const {
    if (!IsActiveAndEnabled() || !sharedMaterial) {
        return false;
    }
    // Looked up on each call, so a filter or mesh replaced at run time counts at once; a mesh
    // without triangles is not drawn.
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    return filter && filter->mesh && !filter->mesh->Triangles().empty();
}

void MeshRenderer::OnEnable() {
    gameObject().GetEngine().Service<RenderRegistry>().Join(*this);
}

void MeshRenderer::OnDisable() {
    gameObject().GetEngine().Service<RenderRegistry>().Leave(*this);
}

}  // namespace aero
