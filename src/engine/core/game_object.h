#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace aero {

class Scene;
class Engine;

/// A node of the scene: a name, an active flag, a layer, a transform and components.
/// Created by the engine (Engine::CreateObject, templates, the pool); deleted at the end of the
/// frame in which it was destroyed.
class GameObject : public Object {
  public:
    ~GameObject() override;

    /// Creates an object in the current engine's active scene (or under `parent`).
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    Transform& transform() const { return *transform_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }

    /// Depth-first from this object; inactive objects only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Transform* child : transform_->Children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->Parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Activation runs wake (first time) and enable at once for everything that becomes active in
    /// the hierarchy; deactivation runs disable at once and stops timed routines.
    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Scene* GetScene() const { return scene_; }
    Engine& GetEngine() const { return *engine_; }

    /// Counts pooled lives: bumped on every pool spawn and despawn, so delayed work tagged with an
    /// older life knows it belongs to a previous use of this object.
    std::uint32_t Life() const { return life_; }

  private:
    friend class Engine;
    friend class ObjectPool;
    friend class Transform;

    void BeginNewLife() { ++life_; }
    /// Called by Transform after a reparent.
    void HierarchyChanged();
    GameObject(Engine& engine, std::string name, Scene* scene,
               std::unique_ptr<Transform> transform);

    void Attach(std::unique_ptr<Component> component);
    void RemoveComponent(Component* component);
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(Scene* scene);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                out.push_back(match);
            }
        }
        for (Transform* child : transform_->Children()) {
            child->gameObject().CollectInChildren(out, includeInactive);
        }
    }

    // What a component's hooks reach through their object most (its transform, the engine's
    // clock, whether it is active) sits together at the front.
    Transform* transform_ = nullptr;
    Engine* engine_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int layer_ = 0;
    std::uint32_t life_ = 0;
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t engineIndex_ = 0;
};

}  // namespace aero
