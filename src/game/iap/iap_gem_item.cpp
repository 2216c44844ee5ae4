/*
 * Shows one pack's gem count and price, and passes clicks to the IAPManager by pack name.
 */
#include "game/iap/iap_gem_item.h"

#include "game/iap/iap_manager.h"

namespace aero {

void IAPGemItem::SetItem(ProductName name, int gemAmount, const std::string& cost,
                         const std::string& currencyCode) {
    // Set outside the label checks, so a tile without texts still buys the right pack.
    productName = name;
    if (gemAmountText) {
        gemAmountText->text = std::to_string(gemAmount);
    }
    if (costText) {
        costText->text = currencyCode + " " + cost;
    }
}

void IAPGemItem::OnPointerClick(const PointerEventData&) {
    if (IAPManager* manager = IAPManager::instance) {
        manager->BuyConsumable(productName);
    }
}

}  // namespace aero
