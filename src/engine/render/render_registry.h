#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/engine_service.h"

namespace aero {

class Engine;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

/// The drawable components of one engine that are enabled on active objects right now. Each joins
/// in its OnEnable and leaves in its OnDisable, so a renderer walks these lists instead of
/// searching every object for them each frame. Order is the order of joining.
class RenderRegistry : public EngineService {
  public:
    explicit RenderRegistry(Engine&) {}

    template <class T>
    const std::vector<T*>& Enabled() const {
        return List<T>();
    }

    template <class T>
    void Join(T& drawable) {
        List<T>().push_back(&drawable);
    }
    template <class T>
    void Leave(T& drawable) {
        auto& list = List<T>();
        if (const auto found = std::find(list.begin(), list.end(), &drawable);
            found != list.end()) {
            list.erase(found);
        }
    }

  private:
    template <class T>
    std::vector<T*>& List() {
        return const_cast<std::vector<T*>&>(std::as_const(*this).List<T>());
    }
    template <class T>
    const std::vector<T*>& List() const;

    std::vector<MeshRenderer*> meshes_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
};

template <>
inline const std::vector<MeshRenderer*>& RenderRegistry::List<MeshRenderer>() const {
    return meshes_;
}
template <>
inline const std::vector<ParticleSystem*>& RenderRegistry::List<ParticleSystem>() const {
    return particles_;
}
template <>
inline const std::vector<TrailRenderer*>& RenderRegistry::List<TrailRenderer>() const {
    return trails_;
}

}  // namespace aero
