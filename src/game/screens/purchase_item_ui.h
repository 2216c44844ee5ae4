#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "game/backend/currency.h"
#include "game/screens/plane_detail_ui.h"

namespace aero {

class Button;
class GameObject;
class Text;
struct Item;

/// The plane shop's detail panel: the shown plane's figures and model, its price with the icon of
/// its currency, and the buy and video buttons.
class PurchaseItemUI : public PlaneDetailUI {
  public:
    Ref<Text> costText;
    Ref<GameObject> coinImage;
    Ref<GameObject> gemImage;
    Ref<Button> buyButton;
    Ref<Button> watchVideoButton;

    /// Fills the panel with `item` and its plane, puts the plane's model on the stand and shows
    /// the panel. An item no plane matches changes nothing.
    void Show(const std::shared_ptr<Item>& item);
    /// Asks the backend to buy the shown item; its answer brings the outcome's snackbar.
    void BuyItem();
    void ShowVideoAdd();

    /// Shows `coin` only for a coin price and `gem` only for a gem price.
    static void ShowCurrencyIcon(const Ref<GameObject>& coin, const Ref<GameObject>& gem,
                                 CurrencyCode currency);

  protected:
    void Start() override;
};

}  // namespace aero
