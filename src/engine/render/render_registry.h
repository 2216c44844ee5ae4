#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/engine_service.h"
#include "engine/render/render_slot.h"

namespace aero {

class Engine;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

/// The drawable components of one engine that are enabled on active objects right now. Each joins
/// in its OnEnable and leaves in its OnDisable, so a renderer walks these lists instead of
/// searching every object for them each frame. Order is the order of joining.
///
/// Each drawable's RenderSlot says where it stands, so leaving only clears its place; the holes
/// are closed, in order, when the list is next read or once they make up half of it.
class RenderRegistry : public EngineService {
  public:
    explicit RenderRegistry(Engine&) {}

    template <class T>
    const std::vector<T*>& Enabled() const {
        auto& drawables = List<T>();
        drawables.Close();
        return drawables.list;
    }

    template <class T>
    void Join(T& drawable) {
        auto& drawables = List<T>();
        if (drawables.holes > kHolesKept && drawables.holes * 2 > drawables.list.size()) {
            drawables.Close();
        }
        drawable.renderSlot_.index_ = drawables.list.size();
        drawables.list.push_back(&drawable);
    }
    template <class T>
    void Leave(T& drawable) {
        auto& drawables = List<T>();
        std::size_t& index = drawable.renderSlot_.index_;
        if (index < drawables.list.size() && drawables.list[index] == &drawable) {
            drawables.list[index] = nullptr;
            ++drawables.holes;
        }
        index = RenderSlot::kNone;
    }

  private:
    /// Holes a list may hold before a join closes them; a list read every frame has none.
    static constexpr std::size_t kHolesKept = 64;

    template <class T>
    struct Drawables {
        std::vector<T*> list;  // null where one has left
        std::size_t holes = 0;

        void Close() {
            if (holes == 0) {
                return;
            }
            std::size_t kept = 0;
            for (T* drawable : list) {
                if (drawable != nullptr) {
                    drawable->renderSlot_.index_ = kept;
                    list[kept++] = drawable;
                }
            }
            list.resize(kept);
            holes = 0;
        }
    };

    template <class T>
    Drawables<T>& List() const;

    // Reading a list closes its holes, which changes no member's order.
    mutable Drawables<MeshRenderer> meshes_;
    mutable Drawables<ParticleSystem> particles_;
    mutable Drawables<TrailRenderer> trails_;
};

template <>
inline RenderRegistry::Drawables<MeshRenderer>& RenderRegistry::List<MeshRenderer>() const {
    return meshes_;
}
template <>
inline RenderRegistry::Drawables<ParticleSystem>& RenderRegistry::List<ParticleSystem>() const {
    return particles_;
}
template <>
inline RenderRegistry::Drawables<TrailRenderer>& RenderRegistry::List<TrailRenderer>() const {
    return trails_;
}

}  // namespace aero
