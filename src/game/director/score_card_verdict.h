#pragma once

#include <string>

#include "engine/core/ref.h"

namespace aero {

class Text;
struct Goal;

/// What the goal score card says about the run beyond its three values: a headline telling
/// whether the goal was met, each target beside its value, and the next-goal button's caption,
/// which says the level is played again whenever pressing it will not raise the level.
struct ScoreCardVerdict {
    static constexpr const char* kMetHeadline = "GOAL MET!";
    static constexpr const char* kMissedHeadline = "GOAL MISSED";
    static constexpr const char* kNextGoalCaption = "NEXT GOAL";
    static constexpr const char* kReplayCaption = "REPLAY LEVEL";

    Ref<Text> headline;
    Ref<Text> killTarget;
    Ref<Text> timeTarget;
    Ref<Text> scoreTarget;
    Ref<Text> buttonCaption;

    /// Fills the texts for a run against `goal`; `goalScore` is the goal's score as the card
    /// writes scores.
    void Show(const Goal& goal, const std::string& goalScore, bool goalMet, bool levelRises) const;
};

}  // namespace aero
