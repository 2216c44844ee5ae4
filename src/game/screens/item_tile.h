#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/pointer_enter_handler.h"
#include "engine/ui/pointer_exit_handler.h"

namespace aero {

class Image;
class Text;
struct Item;

/// A small item tile of the shop or the inventory: it grows a little under the pointer and shows
/// its item in a detail panel when clicked.
class ItemTile : public Behaviour,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
  public:
    static constexpr float kHoverScale = 1.1f;
    static constexpr float kHoverSeconds = 0.2f;

    std::shared_ptr<Item> _item;
    Ref<Text> _dislayNameText;
    Ref<Image> _itemIcon;  // the tile's picture, set in the scene

    void OnPointerClick(const PointerEventData& eventData) override;
    /// Grows to kHoverScale times the tile's normal size over kHoverSeconds.
    void OnPointerEnter(const PointerEventData& eventData) override;
    /// Back to the normal size over kHoverSeconds.
    void OnPointerExit(const PointerEventData& eventData) override;

  protected:
    /// The size the tile has when it wakes is its normal size.
    void Awake() override;
    /// Takes `item`, writes its catalog name and shows the tile.
    void ShowOnTile(std::shared_ptr<Item> item);
    /// Shows the tile's item in its detail panel.
    virtual void ShowItem() = 0;

  private:
    Vector3 normalScale_ = Vector3::One();
};

}  // namespace aero
