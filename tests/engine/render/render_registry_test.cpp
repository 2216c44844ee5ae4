#include "engine/render/render_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// Leaving and joining in bulk between two reads, as a pooled crowd does, keeps the order of
// joining, and every drawable can still leave from wherever the list has moved it.
template <class T>
void CheckOrderUnderChurn() {
    struct Case {
        const char* what;
        int count;
        int leaveEvery;  // every n-th drawable leaves before the list is read
    };
    const Case cases[] = {
        {"a few leave", 10, 3},
        {"most leave, so a join closes the holes", 300, 1},
        {"half leave", 300, 2},
    };
    for (const Case& c : cases) {
        Engine engine;
        std::vector<T*> drawables;
        for (int i = 0; i < c.count; ++i) {
            drawables.push_back(GameObject::Create("drawable")->AddComponent<T>());
        }
        std::vector<T*> expected;
        for (int i = 0; i < c.count; ++i) {
            if (i % c.leaveEvery == 0) {
                drawables[static_cast<std::size_t>(i)]->SetEnabled(false);
            } else {
                expected.push_back(drawables[static_cast<std::size_t>(i)]);
            }
        }
        // Back at the end, then one of those still listed leaves after the joins moved it.
        drawables.front()->SetEnabled(true);
        expected.push_back(drawables.front());
        T* late = GameObject::Create("late")->AddComponent<T>();
        expected.push_back(late);
        expected.front()->SetEnabled(false);
        expected.erase(expected.begin());
        EXPECT_EQ(engine.Service<RenderRegistry>().Enabled<T>(), expected) << c.what;
        late->SetEnabled(false);
        expected.pop_back();
        EXPECT_EQ(engine.Service<RenderRegistry>().Enabled<T>(), expected) << c.what;
    }
}

TEST(RenderRegistry, KeepsTheOrderOfJoiningUnderChurn) {
    CheckOrderUnderChurn<MeshRenderer>();
    CheckOrderUnderChurn<ParticleSystem>();
    CheckOrderUnderChurn<TrailRenderer>();
}

}  // namespace
}  // namespace aero::test
