/*
 * Gives each object an id for its lifetime by handing out registry slots, reusing the most
 * recently freed slot first.
 */
#include "engine/core/object.h"

namespace aero {

Object::Object() : id_(ObjectRegistry::Register(this)) {}

Object::~Object() {
    ObjectRegistry::Unregister(id_);
}

ObjectId ObjectRegistry::Register(Object* object) {
    auto& data = detail::g_registry;
    std::uint32_t index;
    if (!data.freeSlots.empty()) {
        index = data.freeSlots.back();
        data.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(data.slots.size());
        data.slots.push_back({});
    }
    detail::RegistrySlot& slot = data.slots[index];
    slot.object = object;
    ++data.live;
    // Generation in the high 32 bits, slot index in the low: generation 2 in slot 5 gives
    // 0x200000005.
    return (static_cast<ObjectId>(slot.generation) << 32) | index;
}

void ObjectRegistry::Unregister(ObjectId id) {
    auto& data = detail::g_registry;
    const auto index = static_cast<std::uint32_t>(id);
    detail::RegistrySlot& slot = data.slots[index];
    slot.object = nullptr;
    // A new generation makes every outstanding handle to this slot read null.
    ++slot.generation;
    // On wrap-around 0 is skipped, since slot 0 at generation 0 would yield id 0, which Event
    // reads as no owner.
    if (slot.generation == 0) {
        slot.generation = 1;
    }
    data.freeSlots.push_back(index);
    --data.live;
}

}  // namespace aero
