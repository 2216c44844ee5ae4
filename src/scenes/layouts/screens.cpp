#include "scenes/layouts/screens.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace aero {
namespace {

Ref<Canvas> MakeScreen(std::string name) {
    GameObject* root = CreateUIObject(std::move(name));
    return root->AddComponent<Canvas>();
}

}  // namespace

std::vector<View> BuildScreens() {
    const std::pair<CanvasID, const char*> screens[] = {
        {CanvasID::STARTMENU, "StartMenuCanvas"},
        {CanvasID::LEADERBOARD, "LeaderboardCanvas"},
        {CanvasID::SHOP, "ShopCanvas"},
        {CanvasID::INVENTORY, "InventoryCanvas"},
        {CanvasID::MAINGAME, "MainGameCanvas"},
        {CanvasID::ENDSCREEN, "EndScreenCanvas"},
        {CanvasID::COINGEMSHOP, "CoinGemShopCanvas"},
    };
    std::vector<View> views;
    for (const auto& [id, name] : screens) {
        views.push_back({id, MakeScreen(name)});
    }
    return views;
}

}  // namespace aero
