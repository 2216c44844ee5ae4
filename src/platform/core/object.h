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
    ObjectId id_ = 0;
    std::string name_;
    bool destroyRequested_ = false;
};

/// Slot table behind ObjectId. Main thread only.
class ObjectRegistry {
  public:
    static Object* Find(ObjectId id);
    static std::size_t LiveCount();

  private:
    friend class Object;
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
};

}  // namespace aero
