#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/text.h"
#include "game/iap/product_name.h"

namespace aero {

/// One gem pack tile of the gem shop: how many gems, and the price in the store's currency. A
/// click buys the tile's pack through the IAPManager.
class IAPGemItem : public Behaviour, public IPointerClickHandler {
  public:
    /// As the scene set it until SetItem names the store's pack.
    ProductName productName = ProductName::Gems_20;
    Ref<Text> gemAmountText;
    Ref<Text> costText;

    /// Shows `gemAmount` and "<currencyCode> <cost>", e.g. "EUR 1,99 €".
    void SetItem(ProductName name, int gemAmount, const std::string& cost,
                 const std::string& currencyCode);

    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace aero
