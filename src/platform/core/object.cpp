/*
 * Gives every Object an id that stops resolving once the object is destroyed. The constructor
 * registers and the destructor unregisters; an id holds the slot index in its low 32 bits and the
 * slot's generation in its high 32. Freed slots are reused, and the generation tells the new owner
 * from the old.
 */
#include "platform/core/object.h"

namespace aero {
namespace detail {

struct Slot {
    std::uint32_t generation = 1;
    Object* object = nullptr;
};

struct RegistryData {
    // Slot zero is reserved so that id zero can represent null.
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

RegistryData& Registry() {
    // Built on first use, so objects constructed during static initialisation already find a
    // registry.
    static RegistryData data;
    return data;
}

}  // namespace detail

Object::Object() : id_(ObjectRegistry::Register(this)) {}

Object::~Object() {
    ObjectRegistry::Unregister(id_);
}

Object* ObjectRegistry::Find(ObjectId id) {
    auto& data = detail::Registry();
    const auto index = static_cast<std::uint32_t>(id);
    const auto generation = static_cast<std::uint32_t>(id >> 32);
    if (index == 0 || index >= data.slots.size()) {
        return nullptr;
    }
    const detail::Slot& slot = data.slots[index];
    // Slot 3 in generation 1 has id 0x100000003. Once freed, the slot moves to generation 2, so
    // the old id gives null even after reuse.
    return slot.generation == generation ? slot.object : nullptr;
}

std::size_t ObjectRegistry::LiveCount() {
    return detail::Registry().live;
}

ObjectId ObjectRegistry::Register(Object* object) {
    auto& data = detail::Registry();
    std::uint32_t index;
    if (!data.freeSlots.empty()) {
        index = data.freeSlots.back();
        data.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(data.slots.size());
        data.slots.push_back({});
    }
    detail::Slot& slot = data.slots[index];
    slot.object = object;
    ++data.live;
    return (static_cast<ObjectId>(slot.generation) << 32) | index;
}

void ObjectRegistry::Unregister(ObjectId id) {
    auto& data = detail::Registry();
    const auto index = static_cast<std::uint32_t>(id);
    detail::Slot& slot = data.slots[index];
    slot.object = nullptr;
    // A new generation makes every outstanding handle to this slot read null.
    ++slot.generation;
    // Zero is skipped when the counter wraps, so the high half of a registered id is never zero.
    if (slot.generation == 0) {
        slot.generation = 1;
    }
    data.freeSlots.push_back(index);
    --data.live;
}

}  // namespace aero
