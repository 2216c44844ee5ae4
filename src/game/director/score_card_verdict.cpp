/*
 * Writes the score card's verdict texts from results the caller has already worked out, skipping
 * labels that are not set.
 */
#include "game/director/score_card_verdict.h"

#include <utility>

#include "engine/ui/text.h"
#include "game/director/goal.h"
#include "game/flow/extension_methods.h"

namespace aero {
namespace {

// Green for a met goal, the kill bar's red for a missed one.
constexpr Color kMetColour{0.16f, 0.6f, 0.24f};
constexpr Color kMissedColour{0.82f, 0.22f, 0.18f};

void Write(const Ref<Text>& label, std::string text) {
    if (Text* target = label.Get()) {
        target->text = std::move(text);
    }
}

}  // namespace

void ScoreCardVerdict::Show(const Goal& goal, const std::string& goalScore, bool goalMet,
                            bool levelRises) const {
    Write(headline, goalMet ? kMetHeadline : kMissedHeadline);
    // Write sets only the text, so the colour needs its own check for an unset label.
    if (Text* text = headline.Get()) {
        text->color = goalMet ? kMetColour : kMissedColour;
    }
    Write(killTarget, "/ " + std::to_string(goal.numberOfEnemiesToKill));
    Write(timeTarget, "/ " + ExtensionMethods::SecondsToTimeFormat(goal.expectedTime));
    Write(scoreTarget, "/ " + goalScore);
    // Follows levelRises and not goalMet: a goal met on the last level shows GOAL MET! with REPLAY
    // LEVEL on the button.
    Write(buttonCaption, levelRises ? kNextGoalCaption : kReplayCaption);
}

}  // namespace aero
