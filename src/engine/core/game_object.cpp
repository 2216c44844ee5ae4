/*
 * Builds and tears down scene nodes that own their components, and hands attachments, active-flag
 * changes and reparenting on to the engine. The constructor stores the transform at index 0, and
 * the destructor relies on finding it there. A reparented subtree takes its new parent's scene
 * before activation is propagated.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"

namespace aero {

GameObject::GameObject(Engine& engine, std::string name, Scene* scene,
                       std::unique_ptr<Transform> transform)
    : engine_(&engine), scene_(scene) {
    SetName(std::move(name));
    transform_ = transform.get();
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go before the transform that others may still read while they are torn down.
    while (components_.size() > 1) {
        components_.pop_back();
    }
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (IsDestroyed()) {
        throw std::logic_error("cannot add a component to '" + Name() + "': it is being destroyed");
    }
    // The engine is told last, so it receives a component that already has its owner and its place
    // in the list. The move empties the pointer, hence `ref`.
    component->gameObject_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    engine_->ComponentAttached(ref);
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == component; });
    // Erasing deletes the component at once; a pointer not in the list is ignored.
    if (it != components_.end()) {
        components_.erase(it);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    engine_->PropagateActivation(*this);
}

void GameObject::HierarchyChanged() {
    // An object moved to the root has no parent to copy from and keeps its scene.
    if (Transform* parent = transform_->Parent()) {
        SetSceneRecursive(parent->gameObject().scene_);
    }
    engine_->PropagateActivation(*this);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (Transform* child : transform_->Children()) {
        child->gameObject().SetSceneRecursive(scene);
    }
}

}  // namespace aero
