#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/sprite.h"

/// Simplified national flags for the leaderboard's rows: stripes, crosses, discs and stars that
/// read at the size a row shows them, kFlagWidth × kFlagHeight pixels, full colour, with a faint
/// frame so a white flag shows on a white row.
namespace aero::FlagPainter {

inline constexpr int kFlagWidth = 48;
inline constexpr int kFlagHeight = 32;

/// Lower-case ISO 3166-1 alpha-2 codes of the flags painted, in alphabetical order.
std::vector<std::string_view> Codes();
/// The flag of `code` (lower case), or null for a code with no painting.
std::shared_ptr<Sprite> Paint(std::string_view code);
/// Registers every flag as the game resource "Flags/" + its code.
void RegisterFlags();

}  // namespace aero::FlagPainter
