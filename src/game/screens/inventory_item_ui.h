#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "game/screens/item_tile.h"

namespace aero {

class UseItemUI;
struct Item;

/// An inventory tile: the owned item's catalog name.
class InventoryItemUI : public ItemTile {
  public:
    Ref<UseItemUI> _useItemUI;

    /// Shows `item` on the tile, which then opens it in `useItemUI` when clicked.
    void Init(std::shared_ptr<Item> item, UseItemUI* useItemUI);

  protected:
    void ShowItem() override;
};

}  // namespace aero
