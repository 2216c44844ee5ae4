#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/pointer_enter_handler.h"
#include "engine/ui/pointer_exit_handler.h"

namespace aero {

/// A small item tile of the shop or the inventory: it grows a little under the pointer and shows
/// its item in a detail panel when clicked.
class ItemTile : public Behaviour,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
  public:
    static constexpr float kHoverScale = 1.1f;
    static constexpr float kHoverSeconds = 0.2f;

    void OnPointerClick(const PointerEventData& eventData) override;
    /// Grows to kHoverScale times the tile's normal size over kHoverSeconds.
    void OnPointerEnter(const PointerEventData& eventData) override;
    /// Back to the normal size over kHoverSeconds.
    void OnPointerExit(const PointerEventData& eventData) override;

  protected:
    /// The size the tile has when it wakes is its normal size.
    void Awake() override;
    /// Shows the tile's item in its detail panel.
    virtual void ShowItem() = 0;

  private:
    Vector3 normalScale_ = Vector3::One();
};

}  // namespace aero
