#pragma once

namespace aero::detail {

/// Identifies a type by the address of a variable made for it: comparing two keys is one pointer
/// compare, where comparing std::type_index values may compare names.
using TypeKeyValue = const void*;

template <class T>
inline constexpr char kTypeKeyAnchor = 0;

template <class T>
constexpr TypeKeyValue TypeKey() {
    return &kTypeKeyAnchor<T>;
}

}  // namespace aero::detail
