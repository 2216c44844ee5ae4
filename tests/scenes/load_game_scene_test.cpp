/*
 * Checks the loaded game scene as a whole: that pressable objects carry a click sound, both at
 * load and after screens have created more of them, and that the planes are ranked. The shared
 * helper gathers buttons and gem tiles from the running engine, so objects made later are covered
 * by calling it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/director/goal_manager.h"
#include "game/flow/game_flow_fixture.h"
#include "game/iap/iap_gem_item.h"
#include "game/notifications/snackbar.h"
#include "game/plane/plane_data_list.h"
#include "game/screens/inventory.h"
#include "game/screens/leaderboard_ui.h"
#include "game/sound/ui_button_sound.h"

namespace aero::test {
namespace {

// Walks up the parents and puts each name in front, giving a path such as Canvas/Panel/Button that
// locates the failing object.
std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.transform().Parent(); t; t = t->Parent()) {
        path = t->gameObject().Name() + "/" + path;
    }
    return path;
}

/// Everything a player presses, buttons and the gem shop's tiles, shown or hidden, carries its
/// click sound.
void ExpectEveryPressableClicks(Engine& engine, const char* when) {
    // The true argument includes inactive objects, without which hidden panels would go unchecked.
    const auto buttons = engine.FindObjectsOfType<Button>(true);
    ASSERT_GT(buttons.size(), 2u) << "the menu, its settings panel and the score card at least";
    std::vector<const GameObject*> pressable;
    for (const Button* button : buttons) {
        pressable.push_back(&button->gameObject());
    }
    // Gem tiles are gathered separately because they take presses without being found as Button
    // components.
    const auto tiles = engine.FindObjectsOfType<IAPGemItem>(true);
    ASSERT_FALSE(tiles.empty()) << "the gem shop's tiles";
    for (const IAPGemItem* tile : tiles) {
        pressable.push_back(&tile->gameObject());
    }
    for (const GameObject* object : pressable) {
        EXPECT_NE(object->GetComponent<UIButtonSound>(), nullptr)
            << when << ": " << PathOf(*object);
    }
}

TEST_F(GameFlowTest, EveryButtonOfTheSceneShownOrHiddenCarriesItsClickSound) {
    ExpectEveryPressableClicks(engine, "at load");
    const Button* nextGoal = GoalManager::Instance->nextGoalButton.Get();
    ASSERT_NE(nextGoal, nullptr);
    EXPECT_FALSE(nextGoal->IsActiveAndEnabled()) << "hidden until a run ends";
    EXPECT_NE(nextGoal->gameObject().GetComponent<UIButtonSound>(), nullptr);
}

TEST_F(GameFlowTest, WhatTheScreensMakeOnTheirFirstVisitCarriesItsClickSoundToo) {
    // The leaderboard makes its rows; the empty inventory raises a snackbar with a button.
    for (const CanvasID id :
         {CanvasID::LEADERBOARD, CanvasID::SHOP, CanvasID::INVENTORY, CanvasID::COINGEMSHOP}) {
        screens().Show(id);
        Frames(2);
        if (id == CanvasID::INVENTORY) {
            // Called while the inventory is on screen, so that its emptiness raises the snackbar
            // checked below.
            engine.FindObjectOfType<Inventory>()->SetUpInventory();
            Frames(1);
        }
    }
    const auto* board = engine.FindObjectOfType<LeaderboardUI>(true);
    ASSERT_NE(board, nullptr);
    // These checks show that the rows and the snackbar's button exist, so the final sweep really
    // covers them.
    EXPECT_FALSE(board->dataRows.empty());
    const Snackbar* bar = Snackbar::Instance();
    ASSERT_TRUE(bar->snackObject && bar->snackObject->ActiveSelf()) << "the empty inventory's";
    ASSERT_TRUE(bar->button);
    ExpectEveryPressableClicks(engine, "after every screen's first visit");
}

TEST_F(GameFlowTest, ThePlaneListIsRankedByPowerWhenTheSceneLoads) {
    const PlaneDataList& planes = engine.Asset<PlaneDataList>();
    ASSERT_FALSE(planes.list.empty());
    // Equal sizes rule out a ranking that is empty or cut short, which the loop below would
    // accept.
    ASSERT_EQ(planes.listOrderByPowers.size(), planes.list.size()) << "every plane is ranked";
    for (std::size_t i = 1; i < planes.listOrderByPowers.size(); ++i) {
        // Weakest first; planes of equal power may stand in either order.
        EXPECT_LE(planes.listOrderByPowers[i - 1].power, planes.listOrderByPowers[i].power)
            << "rank " << i;
    }
}

}  // namespace
}  // namespace aero::test
