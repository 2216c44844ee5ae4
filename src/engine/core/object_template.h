#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace aero {

class GameObject;
class Transform;

/// A recipe for an object hierarchy: the builder adds components, children and field values to a
/// fresh root. Every instance is built the same way, so each copy starts with the configured
/// values. Nothing in the hierarchy wakes until the builder has returned.
class ObjectTemplate {
  public:
    using Builder = std::function<void(GameObject& root)>;
    /// Makes the root's transform; interface templates bring a rectangle transform.
    using RootTransform = std::function<std::unique_ptr<Transform>()>;

    ObjectTemplate(std::string name, Builder build, RootTransform rootTransform = nullptr);

    const std::string& Name() const { return name_; }
    /// Unique to each template made (a copy shares its original's), never reused, never 0: the
    /// pool keys its idle instances by it, so a template made at a freed one's address is new.
    std::uint64_t Id() const { return id_; }
    void Build(GameObject& root) const { build_(root); }
    /// Null for a plain transform.
    std::unique_ptr<Transform> MakeRootTransform() const;

    /// Instance at the given world pose, optionally under a parent; in the current engine.
    GameObject* Instantiate(Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr) const;
    /// Instance keeping the template's local pose under `parent` (or at the scene root).
    GameObject* Instantiate(Transform* parent = nullptr) const;

  private:
    std::uint64_t id_;
    std::string name_;
    Builder build_;
    RootTransform rootTransform_;
};

}  // namespace aero
