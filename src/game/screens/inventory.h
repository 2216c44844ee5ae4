#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "game/screens/item_browser.h"

namespace aero {

class ItemList;
class UseItemUI;

/// The inventory (the INVENTORY screen): the owned planes one at a time in its detail panel.
/// Each showing asks for the inventory and waits, browse buttons and panel hidden, for the
/// backend manager's OnUserInventorySuccess; it subscribes when it first starts, after its first
/// request, so the answer to that request sets up its first showing.
class Inventory : public ItemBrowser {
  public:
    /// The owned items the backend manager fills.
    const ItemList* inventory = nullptr;
    Ref<UseItemUI> useItemUI;

    /// Takes the inventory's size; shows the plane at currentIndex, or, owning nothing, the
    /// snackbar whose button leaves the screen.
    void SetUpInventory();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    const ItemList* Items() const override { return inventory; }
    PlaneDetailUI* Panel() const override;
    void ShowInPanel(const std::shared_ptr<Item>& item) override;
};

}  // namespace aero
