#pragma once

#include <string>
#include <string_view>

namespace aero::server {

/// The length of valid UTF-8 text in code points, or -1 when it is not valid UTF-8 or holds a
/// control character.
int PrintableLength(std::string_view text);

/// 3 to 25 printable characters, not starting or ending with a space.
bool ValidDisplayName(std::string_view name);
/// 3 to 20 of A–Z, a–z, 0–9, '_', '-', '.'.
bool ValidUsername(std::string_view name);
/// local@domain.tld in plain ASCII, at most 254 characters, no spaces.
bool ValidEmail(std::string_view email);
/// The device identifier: 1 to 100 printable ASCII characters.
bool ValidCustomId(std::string_view id);
/// Two letters A–Z gives itself; anything else (lower case too) gives "".
std::string CountryOrNone(std::string_view code);

}  // namespace aero::server
