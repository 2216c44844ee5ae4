/*
 * Gathers a list of distinct products for one purchasing module, which it holds by pointer and
 * does not own.
 */
#include "engine/store/configuration_builder.h"

namespace aero {

ConfigurationBuilder ConfigurationBuilder::Instance(StandardPurchasingModule& module) {
    return ConfigurationBuilder(module);
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, ProductType type) {
    for (const ProductDefinition& known : products_) {
        // The first entry wins: adding a known id with another type changes nothing.
        if (known.id == id) {
            return *this;
        }
    }
    products_.push_back({id, id, type});
    return *this;
}

}  // namespace aero
