#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "game/screens/item_browser.h"

namespace aero {

class GameEvents;
class ItemList;
class PurchaseItemUI;

/// The plane shop (the SHOP screen): the catalog one plane at a time in its detail panel. Each
/// showing asks for the catalog, which answers through OnUserShopSuccess at once when cached.
class Shop : public ItemBrowser {
  public:
    GameEvents* gameEvents = nullptr;
    /// The catalog cache the backend manager fills.
    const ItemList* shop = nullptr;
    Ref<PurchaseItemUI> purchaseItemUI;

    /// Listens to OnUserShopSuccess, also while the screen is hidden: takes the catalog's size,
    /// hides the loading indicator and shows the plane at currentIndex.
    void SetUpShop();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    const ItemList* Items() const override { return shop; }
    PlaneDetailUI* Panel() const override;
    void ShowInPanel(const std::shared_ptr<Item>& item) override;
};

}  // namespace aero
