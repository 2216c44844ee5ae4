/*
 * Turns the layouts given by WorldScenery and CloudShadows into scene objects: the patches under
 * one root, the cloud shadows under another that carries the component moving them.
 */
#include "scenes/scenery/sea_scenery.h"

#include <memory>

#include "assets/models/scenery_meshes.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/scenery/cloud_shadow_drift.h"

namespace aero {

using Shadow = CloudShadows::Shadow;

void BuildWorldScenery() {
    // The root has no model of its own; it keeps the scene's hierarchy readable.
    GameObject* root = GameObject::Create("WorldScenery");
    for (int i = 0; i < WorldScenery::kPatchCount; ++i) {
        GameObject* patch = GameObject::Create(WorldScenery::PatchName(i), &root->transform());
        patch->transform().SetPosition(WorldScenery::PatchCenter(i));
    }
    BuildCloudShadows();
}

void BuildCloudShadows(std::uint64_t seed) {
    // One material is shared by all the shadows, so a change to it shows on every one.
    auto material = std::make_shared<Material>("Standard", "CloudShadow");
    material->blendMode = Material::BlendMode::Transparent;
    GameObject* root = GameObject::Create("CloudShadows");
    auto* drift = root->AddComponent<CloudShadowDrift>();
    // The layout and the wind axis take the same seed, so a given seed yields the same pairing of
    // both.
    drift->shadows = CloudShadows::Layout(seed);
    drift->windAxis = CloudShadows::WindAxis(seed);
    // Children are created in list order because CloudShadowDrift pairs child i with shadows[i];
    // another child put among them would shift the pairing.
    for (std::size_t i = 0; i < drift->shadows.size(); ++i) {
        const Shadow& s = drift->shadows[i];
        GameObject* object =
            GameObject::Create(CloudShadows::ShadowName(static_cast<int>(i)), &root->transform());
        // This rest pose holds until the first Update, which places the child afresh from the
        // stored shadow and the elapsed time.
        object->transform().SetPositionAndRotation(s.position, s.rotation);
        object->AddComponent<MeshFilter>()->mesh = SceneryMeshes::CloudShadow(s);
        object->AddComponent<MeshRenderer>()->sharedMaterial = material;
    }
}

}  // namespace aero
