/*
 * Writes one leaderboard entry into the widgets of a row, skipping a widget whose reference is
 * empty, then activates the row's object.
 */
#include "game/screens/data_row.h"

#include <utility>

#include "engine/core/game_object.h"

namespace aero {

void DataRow::Setup(int rank, const std::string& username, int score,
                    std::shared_ptr<const Sprite> flag, bool isPlayer) {
    if (Text* rankLabel = rankText.Get()) {
        rankLabel->text = std::to_string(rank + 1);
    }
    if (Text* name = nameText.Get()) {
        name->text = username;
    }
    if (Text* scoreLabel = scoreText.Get()) {
        scoreLabel->text = std::to_string(score);
    }
    if (Image* flagShown = flagImage.Get()) {
        // An image without a sprite draws a plain rect, so a missing flag hides the image instead.
        flagShown->SetEnabled(flag != nullptr);
        if (flag != nullptr) {
            // The move empties flag, so both null tests have to come before it.
            flagShown->sprite = std::move(flag);
        }
    }
    if (Image* background = bgImage.Get(); background != nullptr && isPlayer) {
        background->sprite = playerRankBg;
    }
    if (Image* medal = medalImage.Get()) {
        const std::shared_ptr<const Sprite> medals[] = {goldMedal, silverMedal, bronzeMedal};
        // The bounds protect the array index: rank 2 takes bronzeMedal, while 3 or a negative rank
        // deactivates the medal's object and leaves its sprite as it was.
        const bool medalled = rank >= 0 && rank < 3;
        if (medalled) {
            medal->sprite = medals[rank];
        }
        medal->gameObject().SetActive(medalled);
    }
    gameObject().SetActive(true);
}

}  // namespace aero
