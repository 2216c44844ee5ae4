/*
 * Stamps every newly constructed template with its own id and forwards instantiation to whichever
 * engine is current at the call; the template itself keeps no engine.
 */
#include "engine/core/object_template.h"

#include <atomic>

#include "engine/core/engine.h"

namespace aero {
namespace {

// Incremented before it is read, so the first id is 1; atomic, so templates constructed on
// different threads still get distinct ids.
std::atomic<std::uint64_t> g_lastTemplateId{0};

}  // namespace

ObjectTemplate::ObjectTemplate(std::string name, Builder build, RootTransform rootTransform)
    : id_(++g_lastTemplateId),
      name_(std::move(name)),
      build_(std::move(build)),
      rootTransform_(std::move(rootTransform)) {}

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
