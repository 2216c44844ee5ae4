#pragma once

#include <string>
#include <vector>

#include "engine/store/product.h"

namespace aero {

class StandardPurchasingModule;

/// The products the game will sell and the module that sells them, handed to
/// Purchasing::Initialize.
class ConfigurationBuilder {
  public:
    static ConfigurationBuilder Instance(StandardPurchasingModule& module);

    /// Adds `id` (its store-specific id the same) unless already added; returns the builder.
    ConfigurationBuilder& AddProduct(const std::string& id, ProductType type);

    StandardPurchasingModule& module() const { return *module_; }
    const std::vector<ProductDefinition>& products() const { return products_; }

  private:
    explicit ConfigurationBuilder(StandardPurchasingModule& module) : module_(&module) {}

    StandardPurchasingModule* module_;
    std::vector<ProductDefinition> products_;
};

}  // namespace aero
