#include "engine/core/object_template.h"

#include "engine/core/engine.h"

namespace aero {

std::unique_ptr<Transform> ObjectTemplate::MakeRootTransform() const {
    return rootTransform_ ? rootTransform_() : nullptr;
}

GameObject* ObjectTemplate::Instantiate(Vector3 position, Quaternion rotation,
                                        Transform* parent) const {
    return Engine::Current().Instantiate(*this, position, rotation, parent);
}

GameObject* ObjectTemplate::Instantiate(Transform* parent) const {
    return Engine::Current().Instantiate(*this, parent);
}

}  // namespace aero
