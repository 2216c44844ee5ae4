/*
 * Wraps the optional script player, event log and recorder around an engine frame. The constructor
 * decides which of them exist, AdvanceTo runs them in a fixed order around the engine, and Finish
 * closes the log.
 */
#include "app/run_harness.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/net/net_service.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"

namespace aero {

RunHarness::RunHarness(Engine& engine, const CommandLine& options,
                       const std::optional<InputScript>& script, std::ostream& out)
    : engine_(engine) {
    if (script) {
        interface_.emplace(*script);
        // `back()` needs at least one frame. Without recorded frames, or when the service does not
        // await answers, `lastScriptedFrame_` stays empty and no frame is planned.
        if (!script->frames.empty() && engine.Service<NetService>().AwaitsAnswers()) {
            lastScriptedFrame_ = script->frames.back();
            answers_ = script->answers;
        }
    }
    if (options.logEvents) {
        log_.emplace(engine.Asset<GameEvents>(), out);
    }
    if (options.recordInput) {
        recorder_.emplace(engine, *options.recordInput);
    }
}

void RunHarness::AdvanceTo(double clock) {
    if (interface_) {
        // Comes before the recorder's BeforeFrame, so a screen size set by the script is recorded
        // with this same frame.
        interface_->QueueDue(clock);
    }
    if (recorder_) {
        recorder_->BeforeFrame(clock);
    }
    // Up to the last recorded frame each frame gets a plan, an empty one if it ran no answers.
    // With frames 0.5 and 1.0 and answer 3 at 1.0, the plans are none, then 3; at 1.5 no plan is
    // made. The lookup needs the exact recorded clock, as no tolerance is applied.
    if (lastScriptedFrame_ && clock <= *lastScriptedFrame_) {
        const auto answers = answers_.find(clock);
        engine_.Service<NetService>().PlanNextFrame(
            answers == answers_.end() ? std::vector<std::uint64_t>{} : answers->second);
    }
    try {
        engine_.AdvanceTo(clock);
    } catch (const net::AnswerMissing& missing) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, clock).ptr;
        // Leaves before AfterFrame, so a recorder does not write the failed frame's line.
        throw std::runtime_error("the replay has left its recording at the frame at " +
                                 std::string(text, end) +
                                 ", which ran a backend answer: " + missing.what());
    }
    if (recorder_) {
        recorder_->AfterFrame(clock);
    }
}

void RunHarness::Finish() {
    if (log_) {
        log_->WriteSummary(engine_.Asset<GameloopData>());
    }
}

}  // namespace aero
