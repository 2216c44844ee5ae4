#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/backend/currency.h"

namespace aero {

/// One catalog item as the game caches it. Its id is the id of the plane it sells.
struct Item {
    std::string id;
    std::string displayName;
    std::string description;
    int cost = 0;
    CurrencyCode currency = CurrencyCode::CN;
};

/// A list copy of one entry, kept for debugging.
struct FakeItem {
    FakeItem(std::string itemId, std::shared_ptr<Item> entry)
        : id(std::move(itemId)), item(std::move(entry)) {}
    std::string id;
    std::shared_ptr<Item> item;
};

/// A set of items keyed by id that enumerates in the order entries were added since the last
/// Clear: screens browse by position. Items are shared, so the inventory holds the very records
/// of the shop cache rather than copies.
class ItemList {
  public:
    /// Adds `item` under `id`; an id already present keeps its first item and position.
    void Add(const std::string& id, std::shared_ptr<Item> item);
    void Clear();
    bool Contains(const std::string& id) const { return index_.contains(id); }
    /// The item under `id`, or null.
    std::shared_ptr<Item> Find(const std::string& id) const;
    std::size_t Count() const { return order_.size(); }
    bool Empty() const { return order_.empty(); }
    /// The item at `position` in insertion order; std::out_of_range past the end.
    const std::shared_ptr<Item>& At(std::size_t position) const { return order_.at(position); }
    const std::vector<std::shared_ptr<Item>>& InOrder() const { return order_; }

    /// Rebuilds fakeItemsForDebug from the items, in order. Nothing in the game calls it.
    void FillFakeItems();
    std::vector<FakeItem> fakeItemsForDebug;

  private:
    std::vector<std::shared_ptr<Item>> order_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace aero
