/*
 * Draws bytes from OpenSSL's generator and spells each as two hex digits.
 */
#include "engine/random/secure_random.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace aero {

std::string SecureRandomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    // A zero count skips the generator and yields an empty string.
    if (bytes > 0 && RAND_bytes(raw.data(), static_cast<int>(bytes)) != 1) {
        throw std::runtime_error("the system's random generator failed");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes * 2);
    for (const unsigned char b : raw) {
        // High half first: 0x3f becomes "3f".
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

}  // namespace aero
