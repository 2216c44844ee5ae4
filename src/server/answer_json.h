#pragma once

#include <string>

#include "protocol/messages.h"

namespace aero::server {

/// The board read's answer as JSON, written straight into `out` (which it replaces) with no
/// JSON tree between: the same bytes as nlohmann::json(answer).dump(), which the service's most
/// frequent answer would otherwise spend most of its own time building. Throws as dump() does
/// on text that is not UTF-8.
void WriteLeaderboardAnswer(const protocol::LeaderboardAnswer& answer, std::string& out);

}  // namespace aero::server
