#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "game/screens/item_tile.h"

namespace aero {

class GameObject;
class PurchaseItemUI;
class Text;
struct Item;

/// A shop tile: the item's catalog name, its price and the icon of its currency.
class ShopItemUI : public ItemTile {
  public:
    Ref<Text> _costText;
    Ref<GameObject> _coinImage;
    Ref<GameObject> _gemImage;
    Ref<PurchaseItemUI> _purchaseItemUI;

    /// Shows `item` on the tile, which then opens it in `purchaseItemUI` when clicked.
    void Init(std::shared_ptr<Item> item, PurchaseItemUI* purchaseItemUI);

  protected:
    void ShowItem() override;
};

}  // namespace aero
