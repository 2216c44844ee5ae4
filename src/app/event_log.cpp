/*
 * Prints game events as lines of JSON through a trace sink, which captures this object and is
 * therefore removed in the destructor. The run's totals follow when WriteSummary is called.
 */
#include "app/event_log.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/time/time.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"

namespace aero {
namespace {

std::string ClockText(double clock) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", clock);
    return buffer;
}

/// Seconds as the clock shows them, without the noise of widening a float to a double.
double Seconds(float value) {
    // For example, 0.1f widens to about 0.1000000015 and comes back as 0.1.
    return std::round(static_cast<double>(value) * 1e4) / 1e4;
}

}  // namespace

EventLog::EventLog(GameEvents& events, std::ostream& out) : events_(events), out_(out) {
    events_.SetTraceSink([this](std::string_view event, const std::vector<std::string>& args) {
        out_ << "{\"t\":" << ClockText(Time::NowPrecise()) << ",\"event\":\"" << event
             << "\",\"args\":[";
        for (std::size_t i = 0; i < args.size(); ++i) {
            // Arguments are written without quoting or escaping, so each must already be valid
            // JSON text.
            out_ << (i ? "," : "") << args[i];
        }
        out_ << "]}\n";
    });
}

EventLog::~EventLog() {
    events_.SetTraceSink(nullptr);
}

void EventLog::WriteSummary(const GameloopData& run) {
    nlohmann::ordered_json summary = {
        {"coinCollected", run.coinCollected},    {"enemyKilled", run.enemyKilled},
        {"startTime", Seconds(run.startTime)},   {"endTime", Seconds(run.endTime)},
        {"timeSpent", Seconds(run.timeSpent())}, {"xp", run.xp()},
    };
    // The ordered type keeps the keys in the order listed above.
    out_ << nlohmann::ordered_json{{"summary", summary}}.dump() << '\n';
    out_.flush();
}

}  // namespace aero
