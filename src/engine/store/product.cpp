/*
 * Stores products and finds them by a linear search over their identifiers.
 */
#include "engine/store/product.h"

#include <utility>

namespace aero {

Product* ProductCollection::WithID(std::string_view id) const {
    for (const auto& product : products_) {
        if (product->definition.id == id) {
            return product.get();
        }
    }
    // A separate second pass, so that a later product's own id beats an earlier product's
    // store-specific one.
    for (const auto& product : products_) {
        if (product->definition.storeSpecificId == id) {
            return product.get();
        }
    }
    return nullptr;
}

Product& ProductCollection::Add(Product product) {
    products_.push_back(std::make_unique<Product>(std::move(product)));
    return *products_.back();
}

}  // namespace aero
