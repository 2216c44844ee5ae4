#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace aero {

/// A 64-bit handle: the low half is a registry slot, the high half that slot's generation.
/// Zero is never issued, so a default handle reads as null.
using ObjectId = std::uint64_t;

/// Base of everything that lives in the object registry: game objects and their components.
/// Identity is the id, not the address; a Ref to an object reads null once the object is deleted.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// True from the moment Destroy was asked for; the object itself goes at the end of the frame.
    bool IsDestroyed() const { return destroyRequested_; }

  private:
    friend class Engine;
    // The flag sits by the vtable pointer: the frame's walks read both for every behaviour.
    ObjectId id_ = 0;
    bool destroyRequested_ = false;
    std::string name_;
};

namespace detail {
struct RegistrySlot {
    std::uint32_t generation = 1;
    Object* object = nullptr;
};
struct RegistryData {
    // Slot zero is reserved so that id zero can represent null.
    std::vector<RegistrySlot> slots{RegistrySlot{}};
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};
inline RegistryData g_registry;
}  // namespace detail

/// Slot table behind ObjectId. Main thread only.
class ObjectRegistry {
  public:
    /// Inline: event channels and weak references ask this on every use.
    static Object* Find(ObjectId id) {
        const auto& slots = detail::g_registry.slots;
        const auto index = static_cast<std::uint32_t>(id);
        if (index == 0 || index >= slots.size()) {
            return nullptr;
        }
        const detail::RegistrySlot& slot = slots[index];
        return slot.generation == static_cast<std::uint32_t>(id >> 32) ? slot.object : nullptr;
    }
    static std::size_t LiveCount() { return detail::g_registry.live; }
    /// For walking every registered object: slots run from 1 to SlotCount() - 1, and a slot's id
    /// is zero while it is empty. A slot whose id changed holds a newer object.
    static std::size_t SlotCount() { return detail::g_registry.slots.size(); }
    static ObjectId IdInSlot(std::size_t slot) {
        const detail::RegistrySlot& s = detail::g_registry.slots[slot];
        return s.object ? (static_cast<ObjectId>(s.generation) << 32) | slot : 0;
    }

  private:
    friend class Object;
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
};

}  // namespace aero
