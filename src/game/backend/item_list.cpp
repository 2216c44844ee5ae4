/*
 * Keeps a vector in insertion order and a map from id to position, changed together so that stored
 * positions stay valid.
 */
#include "game/backend/item_list.h"

#include <utility>

namespace aero {

void ItemList::Add(const std::string& id, std::shared_ptr<Item> item) {
    // The position stored is the size before the push. A repeated id fails the emplace and leaves
    // both containers alone.
    if (index_.emplace(id, order_.size()).second) {
        order_.push_back(std::move(item));
    }
}

void ItemList::Clear() {
    order_.clear();
    index_.clear();
}

std::shared_ptr<Item> ItemList::Find(const std::string& id) const {
    const auto found = index_.find(id);
    return found == index_.end() ? nullptr : order_[found->second];
}

void ItemList::FillFakeItems() {
    fakeItemsForDebug.clear();
    for (const std::shared_ptr<Item>& item : order_) {
        fakeItemsForDebug.emplace_back(item->id, item);
    }
}

}  // namespace aero
