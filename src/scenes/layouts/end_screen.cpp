/*
 * Builds the card that sums up a finished run, with four stat rows, a closing banner and a home
 * button, under the screen it is given. AddRow makes each row and hands back the three widgets
 * that EndGameUI is wired to; an OrientationLayout then holds the positions of this card and of
 * the goal card found through GoalManager. The root stays inactive until the last statement, so
 * its components are added and wired first. A GoalManager with its card set must already exist for
 * the pairing to take in both cards.
 */
#include <array>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/director/goal_manager.h"
#include "game/screens/end_game_ui.h"
#include "game/screens/orientation_layout.h"
#include "scenes/layouts/screens.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {
namespace {

using UiBuilder::AddImage;
using UiBuilder::AddLabel;
using UiBuilder::Place;

constexpr Color kPanelColour = UiBuilder::kPanel;
constexpr Color kRowColour{0.95f, 0.9f, 0.8f};
constexpr Color kBarBackColour = UiBuilder::kTrack;
constexpr Color kKillColour = UiBuilder::kRed;
constexpr Color kTimeColour = UiBuilder::kSecondary;
constexpr Color kCoinColour = UiBuilder::kGold;
constexpr Color kXpColour{0.3f, 0.72f, 0.3f};
constexpr Color kClosingColour{1.f, 0.76f, 0.18f};
constexpr Color kButtonColour = UiBuilder::kSecondary;

// The size of the goal's score card, so the two read as a pair side by side or stacked.
constexpr Vector2 kCardSize{680.f, 740.f};
constexpr Vector2 kRowSize{620.f, 100.f};
// Row centres, 110 apart, so rows 100 high leave gaps of 10. On the 740 high card, whose top edge
// is at 370, the first row's top is at 290, just under the title's foot at 300; the last row's
// foot is at -140, above the closing row's top at -158.
constexpr std::array<float, 4> kRowY = {240.f, 130.f, 20.f, -90.f};
// The cards share the room below the stats header strip (112 units from the top).
constexpr float kBelowHeader = -56.f;
// Half the distance between the card centres: 720 apart, less a card width of 680, leaves 40
// between them.
constexpr float kSideBySide = 360.f;
// Likewise 770 apart, less 740 of height, leaves 30, with the centres at 329 and -441 once
// kBelowHeader is added.
constexpr float kStacked = 385.f;

struct Row {
    Image* background = nullptr;
    Image* bar = nullptr;
    Text* value = nullptr;
};

/// A caption left and its value right on the row's face, the row's bar along its foot.
Row AddRow(Transform& card, const char* name, const char* caption, float y, Color barColour) {
    Row made;
    made.background = AddImage(card, name, "Hud/Panel", kRowColour);
    RectTransform& row =
        Place(made.background->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, kRowSize, {0, y});
    Text* label = AddLabel(row, "Caption", caption, 32, Text::Alignment::MiddleLeft);
    Place(label->gameObject(), {0, 1}, {0, 1}, {260, 48}, {20, -12});
    made.value = AddLabel(row, "Value", "0", 36, Text::Alignment::MiddleRight);
    Place(made.value->gameObject(), {1, 1}, {1, 1}, {300, 48}, {-20, -12});

    // The track runs from 10 to 36 above the row's foot, clear of the texts, which end 40 above
    // it.
    Image* back = AddImage(row, "BarBG", "Goal/BarTrack", kBarBackColour);
    Place(back->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-40, 26}, {0, 10});
    made.bar = AddImage(back->transform(), "Bar", "Goal/BarFill", barColour);
    made.bar->type = Image::Type::Filled;
    made.bar->fillMethod = Image::FillMethod::Horizontal;
    made.bar->fillOrigin = 0;
    made.bar->SetFillAmount(0.f);
    // Three units in from the track on each side, so 574 by 20; progress shows through the fill
    // amount, not by resizing this rectangle.
    Place(made.bar->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-6, -6}, {0, 0});
    return made;
}

/// Side by side in landscape (this card left), stacked in portrait (this card on top).
void PairWithGoalCard(GameObject& layoutOwner, RectTransform& card) {
    auto* layout = layoutOwner.AddComponent<OrientationLayout>();
    layout->entries.push_back({&card,
                               {{0.5f, 0.5f}, {0.5f, 0.5f}, {-kSideBySide, kBelowHeader}},
                               {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, kBelowHeader + kStacked}}});
    // Inactive objects are searched too, as the goal screen may be hidden now. Without a manager
    // or its card, the layout holds just this card's entry.
    const auto* goals = Engine::Current().FindObjectOfType<GoalManager>(true);
    if (RectTransform* goalCard = goals ? goals->scoreCardPanel.Get() : nullptr) {
        layout->entries.push_back({goalCard,
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {kSideBySide, kBelowHeader}},
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, kBelowHeader - kStacked}}});
    }
}

}  // namespace

void BuildEndScreen(const ScreenSite& site) {
    GameObject* root = CreateUIObject("EndGameUI", &site.screen);
    // Held inactive until wired: the card scores the run each time it becomes active.
    root->SetActive(false);
    Place(*root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    Image* panel = AddImage(root->transform(), "RunScoreCard", "Goal/Panel", kPanelColour);
    // Centred only for now; the layout entry holds the card's position for each orientation.
    RectTransform& card = Place(panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, kCardSize, {0, 0});
    Text* title = AddLabel(card, "Title", "THIS RUN", 30, Text::Alignment::MiddleCenter);
    Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-60, 48}, {0, -22});

    const Row kills = AddRow(card, "KillRow", "Enemies", kRowY[0], kKillColour);
    const Row time = AddRow(card, "TimeRow", "Time", kRowY[1], kTimeColour);
    const Row coins = AddRow(card, "CoinRow", "Coins", kRowY[2], kCoinColour);
    const Row xp = AddRow(card, "XpRow", "XP", kRowY[3], kXpColour);

    Image* closing = AddImage(card, "ClosingRow", "Hud/Panel", kClosingColour);
    Place(closing->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {460, 64}, {0, -190});
    Text* cheer =
        AddLabel(closing->transform(), "Label", "WELL FLOWN!", 34, Text::Alignment::MiddleCenter);
    Place(cheer->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-24, -8}, {0, 0});

    Image* face = AddImage(card, "BackToHomeButton", "Goal/Button", kButtonColour, true);
    Place(face->gameObject(), {0.5f, 0}, {0.5f, 0}, {420, 100}, {0, 30});
    auto* home = face->gameObject().AddComponent<Button>();
    Text* caption = AddLabel(face->transform(), "Label", "HOME", 38, Text::Alignment::MiddleCenter);
    caption->color = Color::White();
    Place(caption->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-24, -16}, {0, 0});

    auto* ui = root->AddComponent<EndGameUI>();
    ui->gameEvents = &site.events;
    ui->gameloopData = &site.run;
    ui->playerEnemiedKillText = kills.value;
    ui->playerTimeTaken = time.value;
    ui->playerCoinCollectedText = coins.value;
    ui->playerXPText = xp.value;
    ui->backToHomeButton = home;
    // Rows and bars are numbered from top to bottom in the same order; the closing row is the
    // fifth image and has no bar.
    ui->rowImage_1 = kills.background;
    ui->rowImage_2 = time.background;
    ui->rowImage_3 = coins.background;
    ui->rowImage_4 = xp.background;
    ui->rowImage_5 = closing;
    ui->fill_1 = kills.bar;
    ui->fill_2 = time.bar;
    ui->fill_3 = coins.bar;
    ui->fill_4 = xp.bar;
    PairWithGoalCard(*root, card);
    root->SetActive(true);
}

}  // namespace aero
