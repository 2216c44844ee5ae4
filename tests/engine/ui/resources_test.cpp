/*
 * Exercises the name-keyed registry of UI templates and sprites: lookups give null until something
 * is registered, exact names find it afterwards, and one Clear drops both kinds. The registry is
 * reached through static calls and so is shared between tests, which is why the fixture empties it
 * before and after each one.
 */
#include "engine/ui/resources.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "ui_test_scene.h"

namespace aero::test {
namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override { Resources::Clear(); }
    void TearDown() override { Resources::Clear(); }
};

TEST_F(ResourcesTest, TemplatesAndSpritesAreFoundByNameUntilCleared) {
    Engine engine;
    EXPECT_EQ(Resources::LoadTemplate("Popup"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Icons/coin"), nullptr);

    Resources::RegisterTemplate(
        "Popup", std::make_shared<ObjectTemplate>(
                     "Popup", [](GameObject& root) { CreateUIObject("Body", &root.transform()); },
                     [] { return std::make_unique<RectTransform>(); }));
    Resources::RegisterSprite("Icons/coin", MakeSprite("coin", 32, 32));

    const ObjectTemplate* popup = Resources::LoadTemplate("Popup");
    ASSERT_NE(popup, nullptr);
    // A template is checked by what it builds: the second callback supplies the root's
    // RectTransform, and the first receives that root and hangs "Body" under it.
    GameObject* instance = popup->Instantiate();
    EXPECT_NE(RectTransform::Of(*instance), nullptr);
    EXPECT_NE(instance->transform().Find("Body"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Icons/coin")->width, 32);
    EXPECT_EQ(Resources::LoadSprite("Icons/Coin"), nullptr) << "names are case-sensitive";

    Resources::RegisterSprite("Icons/coin", MakeSprite("coin2", 64, 64));
    EXPECT_EQ(Resources::LoadSprite("Icons/coin")->name, "coin2") << "registering again replaces";

    Resources::Clear();
    EXPECT_EQ(Resources::LoadTemplate("Popup"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Icons/coin"), nullptr);
}

TEST_F(ResourcesTest, RegisteringNothingIsAnError) {
    EXPECT_THROW(Resources::RegisterSprite("Icons/none", nullptr), std::invalid_argument);
    // Here the pointer is valid and the name is empty, the reverse of the sprite case above, so
    // each kind of missing argument is tried on its own.
    EXPECT_THROW(Resources::RegisterTemplate("", std::make_shared<ObjectTemplate>("x", nullptr)),
                 std::invalid_argument);
}

}  // namespace
}  // namespace aero::test
