#include "server/answer_json.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace aero::server {

namespace {

void AppendString(std::string& out, const std::string& text) {
    // Printable ASCII with nothing to escape goes as it is; anything else is escaped (and its
    // UTF-8 checked) the way dump() does it.
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            out += nlohmann::json(text).dump();
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

void AppendInt(std::string& out, std::int64_t value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

// Members in the order dump() writes them: by name.
void WriteLeaderboardAnswer(const protocol::LeaderboardAnswer& answer, std::string& out) {
    out.assign(R"({"entries":[)");
    bool firstEntry = true;
    for (const protocol::LeaderboardEntry& e : answer.entries) {
        out += firstEntry ? R"({"accountId":)" : R"(,{"accountId":)";
        firstEntry = false;
        AppendString(out, e.accountId);
        out += R"(,"position":)";
        AppendInt(out, e.position);
        out += R"(,"profile":{"displayName":)";
        AppendString(out, e.profile.displayName);
        out += R"(,"locations":[)";
        bool firstLocation = true;
        for (const protocol::Location& where : e.profile.locations) {
            out += firstLocation ? R"({"countryCode":)" : R"(,{"countryCode":)";
            firstLocation = false;
            AppendString(out, where.countryCode);
            out += '}';
        }
        out += R"(]},"statValue":)";
        AppendInt(out, e.statValue);
        out += '}';
    }
    out += "]}";
}

}  // namespace aero::server
