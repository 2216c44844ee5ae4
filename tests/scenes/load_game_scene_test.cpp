#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/director/goal_manager.h"
#include "game/flow/game_flow_fixture.h"
#include "game/plane/plane_data_list.h"
#include "game/sound/ui_button_sound.h"

namespace aero::test {
namespace {

std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.transform().Parent(); t; t = t->Parent()) {
        path = t->gameObject().Name() + "/" + path;
    }
    return path;
}

TEST_F(GameFlowTest, EveryButtonOfTheSceneShownOrHiddenCarriesItsClickSound) {
    const auto buttons = engine.FindObjectsOfType<Button>(true);
    ASSERT_GT(buttons.size(), 2u) << "the menu, its settings panel and the score card at least";
    for (const Button* button : buttons) {
        EXPECT_NE(button->gameObject().GetComponent<UIButtonSound>(), nullptr)
            << PathOf(button->gameObject());
    }
    const Button* nextGoal = GoalManager::Instance->nextGoalButton.Get();
    ASSERT_NE(nextGoal, nullptr);
    EXPECT_FALSE(nextGoal->IsActiveAndEnabled()) << "hidden until a run ends";
    EXPECT_NE(nextGoal->gameObject().GetComponent<UIButtonSound>(), nullptr);
}

TEST_F(GameFlowTest, ThePlaneListIsRankedByPowerWhenTheSceneLoads) {
    const PlaneDataList& planes = engine.Asset<PlaneDataList>();
    ASSERT_FALSE(planes.list.empty());
    ASSERT_EQ(planes.listOrderByPowers.size(), planes.list.size()) << "every plane is ranked";
    for (std::size_t i = 1; i < planes.listOrderByPowers.size(); ++i) {
        EXPECT_LE(planes.listOrderByPowers[i - 1].power, planes.listOrderByPowers[i].power)
            << "rank " << i;
    }
}

}  // namespace
}  // namespace aero::test
