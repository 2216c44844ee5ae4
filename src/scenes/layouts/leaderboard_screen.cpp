#include <memory>

#include "assets/sprites/ui_sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/backend/backend_assets.h"
#include "game/screens/data_row.h"
#include "game/screens/leaderboard_ui.h"
#include "game/screens/orientation_layout.h"
#include "scenes/layouts/screen_heading.h"
#include "scenes/layouts/screens.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {
namespace {

using UiBuilder::AddButton;
using UiBuilder::AddImage;
using UiBuilder::AddLabel;
using UiBuilder::Place;

constexpr Color kPanelColour = UiBuilder::kPanel;
constexpr Color kNameColour{0.55f, 0.4f, 0.85f};
constexpr Color kUpdateColour = UiBuilder::kPrimary;
constexpr Color kShadeColour{0.05f, 0.07f, 0.12f, 0.45f};
constexpr Color kPlaceholderColour{0.16f, 0.18f, 0.24f, 0.4f};

/// The board's column is this wide on every window shape: it fits the narrowest (a portrait
/// phone, about 980 canvas units) with a margin.
constexpr float kBoardWidth = 900.f;
/// Room above and below the board for the heading and the name button. In landscape the heading
/// sits at the top left, beside the stats header; a portrait screen is too narrow for both, so
/// there the heading and the board move down below the header.
constexpr float kBoardTop = UiBuilder::kStatsHeaderClearance + 8.f;
constexpr float kPortraitBoardTop = kBoardTop + UiBuilder::kStatsHeaderClearance;
constexpr float kBoardBottom = 140.f;
constexpr float kRowFont = 28.f;
/// The display-name limit the backend enforces.
constexpr int kNameLimit = 25;

void Stretch(GameObject& object, Vector2 inset) {
    Place(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * inset.x, -2 * inset.y}, {0, 0});
}

Text* RowLabel(Transform& row, const char* name, Text::Alignment alignment) {
    return AddLabel(row, name, "", kRowFont, alignment);
}

/// One row widget: background, rank, medal, flag, name and score, left to right.
void BuildDataRow(GameObject& root) {
    Image* background = AddImage(root.transform(), "Background", "Leaderboard/Row", Color::White());
    Stretch(background->gameObject(), {0, 0});
    Transform& row = background->transform();

    Text* rank = RowLabel(row, "Rank", Text::Alignment::MiddleCenter);
    // Wide enough for a position of five digits.
    Place(rank->gameObject(), {0, 0.5f}, {0, 0.5f}, {120, 40}, {10, 0});
    Image* medal = AddImage(row, "Medal", "Leaderboard/GoldMedal", Color::White());
    medal->preserveAspect = true;
    Place(medal->gameObject(), {0, 0.5f}, {0, 0.5f}, {44, 44}, {136, 0});
    Image* flag = AddImage(row, "Flag", "Leaderboard/Row", Color::White());
    flag->preserveAspect = true;
    flag->SetEnabled(false);
    Place(flag->gameObject(), {0, 0.5f}, {0, 0.5f}, {57, 38}, {192, 0});
    Text* name = RowLabel(row, "Name", Text::Alignment::MiddleLeft);
    Place(name->gameObject(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {-(256 + 198), 40}, {256, 0});
    Text* score = RowLabel(row, "Score", Text::Alignment::MiddleRight);
    Place(score->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {170, 40}, {-18, 0});

    auto* widget = root.AddComponent<DataRow>();
    widget->bgImage = background;
    widget->rankText = rank;
    widget->medalImage = medal;
    widget->flagImage = flag;
    widget->nameText = name;
    widget->scoreText = score;
    widget->playerRankBg = UiSpriteLibrary::Find("Leaderboard/PlayerRow");
    widget->goldMedal = UiSpriteLibrary::Find("Leaderboard/GoldMedal");
    widget->silverMedal = UiSpriteLibrary::Find("Leaderboard/SilverMedal");
    widget->bronzeMedal = UiSpriteLibrary::Find("Leaderboard/BronzeMedal");
}

const ObjectTemplate& DataRowTemplate() {
    static const ObjectTemplate rowTemplate("DataRow", BuildDataRow,
                                            [] { return std::make_unique<RectTransform>(); });
    return rowTemplate;
}

/// The pill the waiting notice sits on.
GameObject& AddPill(Transform& parent, const char* name, const char* caption, float fontSize) {
    Image* face = AddImage(parent, name, "Menu/Panel", kPanelColour);
    Text* label =
        AddLabel(face->transform(), "Label", caption, fontSize, Text::Alignment::MiddleCenter);
    Stretch(label->gameObject(), {20, 12});
    return face->gameObject();
}

InputField* AddNameField(Transform& panel) {
    Image* face = AddImage(panel, "DisplayNameInput", "Leaderboard/Field", Color::White(), true);
    Place(face->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {720, 100}, {0, -10});
    Text* text = AddLabel(face->transform(), "Text", "", 40, Text::Alignment::MiddleLeft);
    text->bold = false;
    Stretch(text->gameObject(), {26, 14});
    Text* hint =
        AddLabel(face->transform(), "Placeholder", "Type a name", 40, Text::Alignment::MiddleLeft);
    hint->bold = false;
    hint->color = kPlaceholderColour;
    Stretch(hint->gameObject(), {26, 14});
    auto* field = face->gameObject().AddComponent<InputField>();
    field->textComponent = text;
    field->placeholder = hint;
    field->characterLimit = kNameLimit;
    return field;
}

/// The board's column between the title above it and the buttons below.
RectPlacement BoardPlacement(float top) {
    return {{0.5f, 0},
            {0.5f, 0.5f},
            {0, (kBoardBottom - top) * 0.5f},
            Vector2{0.5f, 1},
            Vector2{kBoardWidth, -(top + kBoardBottom)}};
}

}  // namespace

void BuildLeaderboardScreen(const ScreenSite& site) {
    // Held inactive until the screen manager shows it, so nothing asks for the board at load.
    site.screen.gameObject().SetActive(false);
    GameObject* root = CreateUIObject("LeaderboardUI", &site.screen);
    root->SetActive(false);
    Stretch(*root, {0, 0});
    Transform& area = root->transform();

    GameObject& loading = AddPill(area, "Loading", "LOADING...", 40);
    Place(loading, {0.5f, 0.5f}, {0.5f, 0.5f}, {480, 110}, {0, 0});

    Image* board = AddImage(area, "LeaderBoardPanel", "Menu/Panel", kPanelColour);
    Place(board->gameObject(), {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f},
          {kBoardWidth, -(kBoardTop + kBoardBottom)}, {0, (kBoardBottom - kBoardTop) * 0.5f});
    GameObject* rows = CreateUIObject("DataRowContainer", &board->transform());
    Stretch(*rows, {20, 20});
    board->gameObject().SetActive(false);
    auto* layout = root->AddComponent<OrientationLayout>();
    layout->entries.push_back({RectTransform::Of(board->gameObject()), BoardPlacement(kBoardTop),
                               BoardPlacement(kPortraitBoardTop)});

    // Over the board, but under the buttons, which stay usable while it is open.
    Image* shade = AddImage(area, "NamePanelShade", "Leaderboard/Shade", kShadeColour);
    Stretch(shade->gameObject(), {0, 0});
    Image* panelFace =
        AddImage(shade->transform(), "AddDisplayNamePanel", "Menu/Panel", kPanelColour, true);
    Place(panelFace->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 440}, {0, 40});
    Transform& panel = panelFace->transform();
    Text* heading =
        AddLabel(panel, "Heading", "YOUR PILOT NAME", 44, Text::Alignment::MiddleCenter);
    Place(heading->gameObject(), {0.5f, 1}, {0.5f, 1}, {560, 70}, {0, -24});
    Text* rule = AddLabel(panel, "Hint", "3 to 25 letters, shown on the board", 26,
                          Text::Alignment::MiddleCenter);
    rule->bold = false;
    Place(rule->gameObject(), {0.5f, 1}, {0.5f, 1}, {620, 40}, {0, -96});
    InputField* input = AddNameField(panel);
    Button* update = AddButton(panel, "UpdateButton", "UPDATE", kUpdateColour, {0.5f, 0}, {320, 96},
                               {0, 76}, 36);
    Button* close =
        AddButton(panel, "CloseButton", "X", kUpdateColour, {1, 1}, {80, 80}, {-56, -56}, 40);
    // The panel and the shade behind it open and close together.
    GameObject& namePanel = shade->gameObject();
    namePanel.SetActive(false);

    // After the shade, so that the way back and the name button stay bright over it.
    Button* back = ScreenHeading::Add(*root, "LEADERBOARD");
    Button* name = AddButton(area, "AddOrEditNameButton", "EDIT NAME", kNameColour, {0.5f, 0},
                             {400, 96}, {0, 68}, 36);

    auto* ui = root->AddComponent<LeaderboardUI>();
    ui->backendData = &site.backend.backendData;
    ui->loadingAnimation = &loading;
    ui->leaderBoardPanel = &board->gameObject();
    ui->backButton = back;
    ui->dataRowContainer = rows;
    ui->dataRowTemplate = &DataRowTemplate();
    ui->addDisplayNamePanel = &namePanel;
    ui->displayNameInput = input;
    ui->updateButton = update;
    ui->closeButton = close;
    ui->addOrEditNameButton = name;
    root->SetActive(true);
}

}  // namespace aero
