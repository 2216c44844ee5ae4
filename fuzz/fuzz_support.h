#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace aero::fuzz {

/// The fuzzer's bytes as the text a loader reads.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Stops the run as a finding when a property every input must keep is broken.
inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", what);
        std::abort();
    }
}

/// A message shown to a person stays readable however large the input: quoted values are cut.
inline void RequireShortMessage(std::string_view message, std::size_t limit = 2000) {
    Require(!message.empty(), "an error has a message");
    Require(message.size() <= limit, "an error message quotes at most a short piece of the input");
}

}  // namespace aero::fuzz
