#pragma once

#include <string>
#include <string_view>

namespace aero::server {

/// Starts libsodium; every other function here needs it. Safe to call more than once.
void InitSecrets();

/// A fresh session token: 256 random bits as 64 hex digits.
std::string NewSessionToken();

/// The form a token is stored and looked up in: its BLAKE2b-256 hash in hex.
std::string HashToken(std::string_view token);

/// A random identifier of `bytes` random bytes as upper-case hex (account and item instance ids).
std::string NewId(std::size_t bytes);

/// An Argon2id hash string (libsodium's interactive limits) that embeds its salt and settings.
std::string HashPassword(std::string_view password);
bool PasswordMatches(const std::string& hash, std::string_view password);

}  // namespace aero::server
