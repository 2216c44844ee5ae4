#pragma once

#include <cstddef>
#include <string>

namespace aero {

/// `bytes` bytes from the operating system's cryptographic generator, as lower-case hex. For
/// identifiers and keys that must not repeat or be guessed; never seeded, never replayed.
/// Throws std::runtime_error when the generator fails.
std::string SecureRandomHex(std::size_t bytes);

}  // namespace aero
