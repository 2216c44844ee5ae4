#include "engine/render/render_registry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace aero::test {
namespace {

template <class T>
bool Listed(Engine& engine, const T* drawable) {
    const auto& list = engine.Service<RenderRegistry>().Enabled<T>();
    return std::find(list.begin(), list.end(), drawable) != list.end();
}

// A drawable is listed exactly while it is enabled on an active object: disabling it,
// deactivating its object or a parent, and destroying it all take it off, and coming back puts
// it on again, once.
template <class T>
void CheckListing() {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    T* drawable = child->AddComponent<T>();
    EXPECT_TRUE(Listed(engine, drawable));
    drawable->SetEnabled(false);
    EXPECT_FALSE(Listed(engine, drawable));
    drawable->SetEnabled(true);
    parent->SetActive(false);
    EXPECT_FALSE(Listed(engine, drawable));
    parent->SetActive(true);
    EXPECT_TRUE(Listed(engine, drawable));
    EXPECT_EQ(engine.Service<RenderRegistry>().Enabled<T>().size(), 1u);
    Destroy(parent);
    engine.Step(0.016);
    EXPECT_TRUE(engine.Service<RenderRegistry>().Enabled<T>().empty());
}

TEST(RenderRegistry, ListsWhatIsEnabledOnActiveObjects) {
    CheckListing<MeshRenderer>();
    CheckListing<ParticleSystem>();
    CheckListing<TrailRenderer>();
}

}  // namespace
}  // namespace aero::test
