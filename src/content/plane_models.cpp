/*
 * Builds the templates of the plane models and the player's plane itself. LoadPlanes gives the
 * file loader a callback that gets a record's template from Get, which makes it on first request
 * and keeps it in one shared registry; Find only looks there and returns null for an unknown
 * model. BuildPlayerPlane then sets up a PlaneController from the first record of the loaded list.
 */
#include "content/plane_models.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "plane/plane_controller.h"
#include "plane/plane_data_file.h"
#include "plane/plane_data_list.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace aero {
namespace {

constexpr Vector3 kPropeller{0.f, 0.f, 1.6f};
constexpr Vector3 kNoseGun{0.f, 0.1f, 1.3f};
constexpr float kInnerGunX = 0.9f;
constexpr float kGunSpacing = 0.4f;
constexpr float kWingGunZ = 0.2f;

struct Model {
    int gunCount;
    std::unique_ptr<ObjectTemplate> source;
};

// Ordered so that Find can take a string_view.
std::map<std::string, Model, std::less<>>& Registry() {
    static std::map<std::string, Model, std::less<>> registry;
    return registry;
}

void AddChild(GameObject& root, std::string name, Vector3 localPosition) {
    GameObject* child = GameObject::Create(std::move(name), &root.transform());
    child->transform().SetLocalPosition(localPosition);
}

}  // namespace

// Guns go in left and right pairs, each pair further out, and an odd last gun sits in the nose.
// With five guns, indices 0 and 1 get x = -0.9 and 0.9, 2 and 3 get -1.3 and 1.3, and 4 gets
// kNoseGun.
Vector3 PlaneModels::GunPoint(int index, int gunCount) {
    const int paired = gunCount - gunCount % 2;
    if (index >= paired) {
        return kNoseGun;
    }
    const float side = index % 2 == 0 ? -1.f : 1.f;
    return {side * (kInnerGunX + kGunSpacing * static_cast<float>(index / 2)), 0.f, kWingGunZ};
}

const ObjectTemplate& PlaneModels::Get(const std::string& model, int gunCount) {
    auto& registry = Registry();
    if (auto found = registry.find(model); found != registry.end()) {
        // The registry is keyed by name alone, so one model cannot serve two gun counts; a
        // mismatch throws instead of returning a template with the wrong pivots.
        if (found->second.gunCount != gunCount) {
            throw std::invalid_argument("plane model \"" + model + "\" already has " +
                                        std::to_string(found->second.gunCount) +
                                        " gun points, not " + std::to_string(gunCount));
        }
        return *found->second.source;
    }
    auto source = std::make_unique<ObjectTemplate>(model, [gunCount](GameObject& root) {
        AddChild(root, "Body", Vector3::Zero());
        AddChild(root, "Propeller", kPropeller);
        if (gunCount == 1) {
            return;  // a single gun fires from the plane itself
        }
        for (int i = 0; i < gunCount; ++i) {
            AddChild(root, "Pivot" + std::to_string(i + 1), GunPoint(i, gunCount));
        }
    });
    // The reference stays valid after the move below, since moving a unique_ptr leaves the
    // template at its address.
    const ObjectTemplate& made = *source;
    registry.emplace(model, Model{gunCount, std::move(source)});
    return made;
}

const ObjectTemplate* PlaneModels::Find(std::string_view model) {
    const auto& registry = Registry();
    const auto found = registry.find(model);
    return found == registry.end() ? nullptr : found->second.source.get();
}

PlaneDataList PlaneModels::LoadPlanes(const std::filesystem::path& planesJson) {
    return PlaneDataFile::Load(planesJson, [](const std::string& model, const PlaneData& record) {
        return &Get(model, record.numberOfBulletFired);
    });
}

PlaneController* BuildPlayerPlane(GameEvents& events, const PlaneDataList& planes) {
    if (planes.list.empty()) {
        throw std::invalid_argument("BuildPlayerPlane: the plane list is empty");
    }
    // Nothing wakes until the configuration below is in place.
    Engine::ConstructionScope scope(Engine::Current());
    GameObject* object = GameObject::Create("PlayerPlane");
    auto* sound = object->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    auto* plane = object->AddComponent<PlaneController>();
    plane->worldRadius = PlaneModels::kWorldRadius;
    plane->flyHeight = PlaneModels::kFlyHeight;
    plane->gameEvents = &events;
    // Only a raw pointer is handed over, so the list must keep this record alive as long as the
    // plane uses it.
    plane->data = planes.list.front().get();
    return plane;
}

}  // namespace aero
