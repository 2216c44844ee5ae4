#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace aero {

/// One row widget of the leaderboard screen: rank, medal, flag, name and score over a background.
class DataRow : public Behaviour {
  public:
    Ref<Text> rankText;
    Ref<Text> nameText;
    Ref<Text> scoreText;
    Ref<Image> medalImage;
    Ref<Image> bgImage;
    Ref<Image> flagImage;
    std::shared_ptr<const Sprite> playerRankBg;
    std::shared_ptr<const Sprite> goldMedal;
    std::shared_ptr<const Sprite> silverMedal;
    std::shared_ptr<const Sprite> bronzeMedal;

    /// Fills and shows the row: the position shown is rank + 1; ranks 0 to 2 get the gold, silver
    /// and bronze medals, others none. The player's row takes playerRankBg; any other keeps the
    /// background it last showed. A row without a flag shows none.
    void Setup(int rank, const std::string& username, int score, std::shared_ptr<const Sprite> flag,
               bool isPlayer);
};

}  // namespace aero
