/*
 * Lays out the two goal displays and hands their parts to one GoalManager. BuildGoalUI creates the
 * manager first, then BuildGoalPanel and BuildScoreCard each build images and labels under the
 * screen they are given, store pointers to the parts in the manager and leave their own panel
 * inactive. AddScoreRow supplies the card's three matching rows. GameGoals stands apart: it fills
 * the engine's shared goal list on demand.
 */
#include "scenes/layouts/goal_ui.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/director/goal_list.h"
#include "game/director/goal_list_file.h"
#include "game/director/goal_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"
#include "scenes/config/game_data.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {
namespace {

using UiBuilder::AddImage;
using UiBuilder::AddLabel;
using UiBuilder::Place;

constexpr Color kPanelColour = UiBuilder::kPanel;
constexpr Color kBadgeColour{1.f, 0.76f, 0.18f};
constexpr Color kBarBackColour = UiBuilder::kTrack;
constexpr Color kKillColour = UiBuilder::kRed;
constexpr Color kTimeColour = UiBuilder::kSecondary;
constexpr Color kScoreColour = UiBuilder::kGold;
constexpr Color kButtonColour = UiBuilder::kPrimary;

constexpr Color kTargetColour{0.42f, 0.44f, 0.5f};
// Wide enough for a caption, a seven-digit score and its target on one line, narrow enough for a
// portrait phone's 1080 units.
constexpr float kCardWidth = 680.f;
// Low enough for the card and the stats header above it on a 2560 × 1080 screen (935 units).
constexpr float kCardHeight = 740.f;
constexpr float kRowWidth = kCardWidth - 60.f;
// The room right of the value: a 10-unit gap and a 200-unit label. Caption 170, value 240 and this
// 210 add up to the 620 of kRowWidth, so widening one means narrowing another or the texts
// overlap.
constexpr float kTargetWidth = 210.f;

// Pointers to the parts the manager needs; the objects themselves live in the card's tree. The
// caption is left out because its text stays as built.
struct ScoreRow {
    Text* value = nullptr;
    Text* target = nullptr;
    Image* bar = nullptr;
    Image* background = nullptr;
};

/// A caption, its value and the value's target on one line, the bar below; the value pops from
/// its centre and carries the target with it.
ScoreRow AddScoreRow(Transform& card, const char* name, const char* caption, float y,
                     Color barColour) {
    GameObject* row = CreateUIObject(name, &card);
    RectTransform& rowRect =
        Place(*row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kRowWidth, 130}, {0, y});

    Text* label = AddLabel(rowRect, "Caption", caption, 30, Text::Alignment::MiddleLeft);
    Place(label->gameObject(), {0, 1}, {0, 1}, {0, 1}, {170, 56}, {0, 0});

    ScoreRow made;
    made.value = AddLabel(rowRect, "Value", "0", 44, Text::Alignment::MiddleRight);
    // Placed by its middle, 620 - 210 - 120 = 290 from the row's left, so the 240-wide box runs
    // from 170, where the caption ends, to 410.
    Place(made.value->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {240, 56},
          {-kTargetWidth - 120, -28});
    made.target = AddLabel(made.value->transform(), "Target", "", 30, Text::Alignment::MiddleLeft);
    made.target->color = kTargetColour;
    // Hung from the value's right edge, it starts at 410 + 10 = 420 and ends at 620, flush with
    // the row.
    Place(made.target->gameObject(), {1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {kTargetWidth - 10, 56},
          {10, 0});

    // Close under its own caption and well clear of the next row's, so each bar reads as its
    // caption's.
    made.background = AddImage(rowRect, "BarBG", "Goal/BarTrack", kBarBackColour);
    // The track's centre is 50 above the row's bottom, so it covers 32 to 68 of the 130. Its
    // caption's box starts 6 above it, at 74, while the next row's lies 42 below: 32 here plus the
    // 10 between rows.
    RectTransform& back =
        Place(made.background->gameObject(), {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 36}, {0, 50});
    made.bar = AddImage(back, "Bar", "Goal/BarFill", barColour);
    // Filled mode reveals a fraction of the sprite without resizing its rectangle, so progress is
    // one number from 0 to 1. For a horizontal fill, origin 0 is the left end.
    made.bar->type = Image::Type::Filled;
    made.bar->fillMethod = Image::FillMethod::Horizontal;
    made.bar->fillOrigin = 0;
    made.bar->SetFillAmount(0.f);
    Place(made.bar->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-8, -8}, {0, 0});
    return made;
}

void BuildGoalPanel(GoalManager& manager, Transform& menuScreen) {
    Image* panel = AddImage(menuScreen, "GoalPanel", "Goal/Panel", kPanelColour);
    RectTransform& rect =
        Place(panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {700, 300}, {-40, -170});
    Text* title = AddLabel(rect, "Title", "LEVEL GOAL", 30, Text::Alignment::MiddleCenter);
    Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 56}, {0, -12});

    Image* shield = AddImage(rect, "LevelShield", "Goal/Shield", kBadgeColour);
    RectTransform& badge =
        Place(shield->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {170, 170}, {109, -24});
    Text* level = AddLabel(badge, "CurrentLevelText", "1", 72, Text::Alignment::MiddleCenter);
    Place(level->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    // Sized for the longest goal line, "Destroy 100 enemy aircraft".
    Text* kills = AddLabel(rect, "EnemiesKillText", "", 28, Text::Alignment::MiddleLeft);
    // The badge is centred at 109 and 170 wide, so it ends at 194 and the lines start 20 further
    // on. Their width is 700 - 230 = 470, ending at 684, inside the panel. Heights 16 and -64 lie
    // 40 either side of the badge's centre at -24.
    Place(kills->gameObject(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {-230, 60}, {214, 16});
    Text* time = AddLabel(rect, "ExpectedTimeText", "", 28, Text::Alignment::MiddleLeft);
    Place(time->gameObject(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {-230, 60}, {214, -64});

    manager.goalPanel = &panel->gameObject();
    manager.levelShield = &shield->gameObject();
    manager.currentLevelText = level;
    manager.enemiesKillText = kills;
    manager.expectedTimeText = time;
    // Shown by the manager once it has a goal to show.
    panel->gameObject().SetActive(false);
}

void BuildScoreCard(GoalManager& manager, Transform& endScreen) {
    // Opaque; the end screen places it beside the run's own card, or under it in portrait.
    Image* panel = AddImage(endScreen, "GoalScoreCard", "Goal/Panel", kPanelColour);
    RectTransform& card = Place(panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                {kCardWidth, kCardHeight}, {0, 0});
    Text* title = AddLabel(card, "Title", "LEVEL GOAL", 30, Text::Alignment::MiddleCenter);
    Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-60, 48}, {0, -22});
    Text* headline = AddLabel(card, "Headline", "", 52, Text::Alignment::MiddleCenter);
    Place(headline->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-60, 70}, {0, -72});

    // Heights are measured from the card's centre, with rows 140 apart. The first row's top is at
    // 215, 13 under the headline's bottom at 228; the last row's bottom is at -195, 35 above the
    // button's top at -230. Another row needs a taller card.
    const ScoreRow kills = AddScoreRow(card, "KillRow", "Enemies", 150, kKillColour);
    const ScoreRow time = AddScoreRow(card, "TimeRow", "Time", 10, kTimeColour);
    const ScoreRow score = AddScoreRow(card, "ScoreRow", "Score", -130, kScoreColour);

    Image* buttonImage = AddImage(card, "NextGoalButton", "Goal/Button", kButtonColour);
    buttonImage->raycastTarget = true;
    Place(buttonImage->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {420, 100}, {0, 40});
    auto* button = buttonImage->gameObject().AddComponent<Button>();
    Text* label =
        AddLabel(buttonImage->transform(), "Label", "NEXT GOAL", 38, Text::Alignment::MiddleCenter);
    label->color = Color::White();
    Place(label->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-24, -16}, {0, 0});

    manager.verdict.headline = headline;
    manager.verdict.killTarget = kills.target;
    manager.verdict.timeTarget = time.target;
    manager.verdict.scoreTarget = score.target;
    manager.verdict.buttonCaption = label;
    manager.scoreCardPanel = &card;
    // The three rows return the same types, so a mix-up between kills, time and score here would
    // still compile.
    manager.playerEnemiedKillText = kills.value;
    manager.playerEnemyKillBar = kills.bar;
    manager.playerEnemyKillBarBG = kills.background;
    manager.playerTimeTaken = time.value;
    manager.playerTimeTakenBar = time.bar;
    manager.playerTimeTakenBarBG = time.background;
    manager.playerScoreText = score.value;
    manager.playerScoreBar = score.bar;
    manager.playerScoreBarBG = score.background;
    manager.nextGoalButton = button;
    panel->gameObject().SetActive(false);
}

}  // namespace

GoalList& GameGoals() {
    GoalList& goals = Engine::Current().Asset<GoalList>();
    // Filled in place, so references already handed out see the goals too. Emptiness is the only
    // sign that nothing is loaded: if the load throws or yields no goals, the next call reads the
    // file again.
    if (goals.LevelGoals.empty()) {
        goals = GoalListFile::Load(GameDataFile("goals.json"));
    }
    return goals;
}

GoalManager* BuildGoalUI(Transform& menuScreen, Transform& endScreen, GameEvents& events,
                         GameloopData& run, GoalList& goals) {
    // Nothing wakes until every reference is in place.
    Engine::ConstructionScope scope(Engine::Current());
    // Created inside the scope because its fields are filled only by the lines and builders that
    // follow.
    auto* manager = GameObject::Create("GoalManager")->AddComponent<GoalManager>();
    manager->gameEvents = &events;
    manager->gameloopData = &run;
    manager->goalList = &goals;
    BuildGoalPanel(*manager, menuScreen);
    BuildScoreCard(*manager, endScreen);
    return manager;
}

}  // namespace aero
