#pragma once

#include <type_traits>

#include "engine/math/vector2.h"

namespace aero {

/// ReadValue<float>() and ReadValue<Vector2>() for a class that can read its value as either kind
/// (an action, a callback's context). `Derived` provides ReadFloat() and ReadVector2(), which throw
/// a std::logic_error naming the action when the value is of the other kind, and befriends this
/// class.
template <class Derived>
class InputValueReader {
  public:
    template <class T>
    T ReadValue() const {
        const auto& self = static_cast<const Derived&>(*this);
        if constexpr (std::is_same_v<T, float>) {
            return self.ReadFloat();
        } else {
            static_assert(std::is_same_v<T, Vector2>, "input values are float or Vector2");
            return self.ReadVector2();
        }
    }

  protected:
    InputValueReader() = default;
};

}  // namespace aero
