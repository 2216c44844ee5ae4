#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "game/screens/plane_detail_ui.h"

namespace aero {

class Button;
struct Item;

/// The inventory's detail panel: the shown owned plane's figures and model, and the use button
/// that makes it the plane the player flies.
class UseItemUI : public PlaneDetailUI {
  public:
    Ref<Button> useButton;

    /// Fills the panel with `item` and its plane, puts the plane's model on the stand and shows
    /// the panel. An item no plane matches changes nothing.
    void Show(const std::shared_ptr<Item>& item);
    /// The shown plane becomes the flown one; its model, now the player's, stays hidden until
    /// the screen is left.
    void UseItem();

  protected:
    void Start() override;
};

}  // namespace aero
