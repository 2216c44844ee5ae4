/*
 * Lays out the screen shared by the plane shop and the inventory, and wires its widgets into a
 * browser and a detail panel that the caller's callbacks create. Build works downwards: heading,
 * then the fixed-size body with its browse buttons, then the panel with the model stand, the
 * plaque and the info card, whose stat rows come from one table. Widgets are handed over as
 * pointers or Refs stored in the two behaviours. The returned footer is empty, and the caller
 * fills it, for instance through AddFooterButton.
 */
#include "scenes/layouts/plane_detail_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/item_browser.h"
#include "game/screens/model_stand.h"
#include "game/screens/plane_detail_ui.h"
#include "scenes/layouts/screen_heading.h"
#include "scenes/layouts/ui_builder.h"

namespace aero::PlaneDetailLayout {
namespace {

using UiBuilder::AddImage;
using UiBuilder::AddLabel;
using UiBuilder::Place;

constexpr Color kCardColour = UiBuilder::kPanel;
constexpr Color kPlaqueColour{1.f, 0.76f, 0.18f};
// Less than half opaque, so what lies behind the plinth shows through.
constexpr Color kPlinthColour{1.f, 1.f, 1.f, 0.45f};
constexpr Color kTrackColour = UiBuilder::kTrack;
constexpr Color kPrimaryColour = UiBuilder::kPrimary;
constexpr Color kSecondaryColour = UiBuilder::kSecondary;

// The body fits the smallest canvas either way round below the screen's heading: 978 units
// across (a tall phone) and 935 high (an ultra-wide window).
constexpr Vector2 kBodySize{940.f, 780.f};
// Stand and card share the body's width: 420 + 500 = 920 of 940, which leaves a gap of 20 between
// them.
constexpr float kStandWidth = 420.f;
constexpr float kCardWidth = 500.f;
constexpr float kInset = 20.f;  // from the card's edges to its content
constexpr float kRowHeight = 52.f;
// Six rows of 52 from 270 end at 582. The body is 780 high and the footer takes its lowest 190, so
// it starts at 590: only 8 units are spare, and a seventh row or taller rows would run into it.
constexpr float kFirstRowTop = 270.f;  // below the card's top edge

// One line of the card. The two pointers to members say which of the panel's fields receive the
// row's label and bar, so one function can wire every row.
struct StatRow {
    const char* name;
    const char* caption;
    Color bar;
    Ref<Text> PlaneDetailUI::*text;
    Ref<Image> PlaneDetailUI::*slider;
};

constexpr StatRow kRows[] = {
    {"SpeedRow",
     "SPEED",
     {0.98f, 0.55f, 0.12f},
     &PlaneDetailUI::maxSpeedText,
     &PlaneDetailUI::maxSpeedSlider},
    {"TurnRow",
     "TURN",
     {0.1f, 0.66f, 0.7f},
     &PlaneDetailUI::rotationSpeedText,
     &PlaneDetailUI::rotationSpeedSlider},
    {"HealthRow",
     "HEALTH",
     {0.86f, 0.24f, 0.2f},
     &PlaneDetailUI::maxHealthText,
     &PlaneDetailUI::maxHealthSlider},
    {"AccelerationRow",
     "BOOST",
     {1.f, 0.7f, 0.1f},
     &PlaneDetailUI::accelarationText,
     &PlaneDetailUI::accelarationSlider},
    {"GunRow",
     "GUNS",
     {0.55f, 0.36f, 0.85f},
     &PlaneDetailUI::fireRateText,
     &PlaneDetailUI::fireRateSlider},
    {"MissileRow",
     "MISSILES",
     {0.2f, 0.5f, 0.92f},
     &PlaneDetailUI::missileRateText,
     &PlaneDetailUI::missileRateSlider},
};

// `top` is the distance down from the card's upper edge, negated because y grows upwards. The row
// spans the card less an inset on each side: 500 - 40 = 460 units, shared by the caption (0 to
// 128), the value (130 to 290) and the bar (304 to 460).
void AddStatRow(PlaneDetailUI& panel, Transform& card, const StatRow& row, float top) {
    GameObject* line = CreateUIObject(row.name, &card);
    RectTransform& rect =
        Place(*line, {0, 1}, {1, 1}, {0.5f, 1}, {-2 * kInset, kRowHeight}, {0, -top});
    Text* caption = AddLabel(rect, "Caption", row.caption, 22, Text::Alignment::MiddleLeft);
    Place(caption->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {128, 44}, {0, 0});
    // Wide enough for the longest figure, "300 Kmph".
    Text* value = AddLabel(rect, "Value", "", 24, Text::Alignment::MiddleRight);
    Place(value->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {160, 44}, {130, 0});

    Image* track = AddImage(rect, "BarTrack", "Goal/BarTrack", kTrackColour);
    RectTransform& trackRect =
        Place(track->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {156, 28}, {0, 0});
    Image* fill = AddImage(trackRect, "Bar", "Goal/BarFill", row.bar);
    // Filled horizontally from origin 0, the bar shows a fraction of its sprite instead of being
    // resized. It starts empty, as the value label starts blank, until the panel has a plane to
    // show.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->SetFillAmount(0.f);
    // The size is relative to the stretched anchors, so -6 leaves a rim of 3 units of track on
    // every side.
    Place(fill->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-6, -6}, {0, 0});

    panel.*row.text = value;
    panel.*row.slider = fill;
}

/// The world object the model copies go on, following `area` on the screen.
Transform& AddStand(const char* screenName, RectTransform& area) {
    // Created without a parent, so the stand is not part of the canvas and finds its place only
    // through `area`. Models hang on the child turntable, which keeps their parent's transform
    // apart from the stand's own.
    GameObject* stand = GameObject::Create(std::string(screenName) + "ModelStand");
    GameObject* table = GameObject::Create("Turntable", &stand->transform());
    auto* behaviour = stand->AddComponent<ModelStand>();
    behaviour->area = &area;
    behaviour->turntable = &table->transform();
    return table->transform();
}

}  // namespace

// `x` is the offset of the button's centre from the parent's middle. The button reaches from 20 to
// 110 above the parent's bottom edge, which leaves the upper 80 units of the 190-high footer for
// other content.
Button* AddFooterButton(Transform& parent, const char* name, const char* caption, float x,
                        float width, bool primary) {
    Button* button = UiBuilder::AddButton(
        parent, name, caption, primary ? kPrimaryColour : kSecondaryColour, primary ? 36.f : 28.f);
    Place(button->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {width, 90}, {x, kInset});
    return button;
}

RectTransform& Build(Transform& canvas, const char* name, const char* title,
                     const AddPanel& addPanel,
                     const std::function<ItemBrowser&(GameObject& root)>& addBrowser,
                     const PlaneDataList& planes) {
    // Hidden until first shown: the screen's behaviours wake, ask and subscribe on its first visit.
    canvas.gameObject().SetActive(false);
    GameObject* root = CreateUIObject(name, &canvas);
    Place(*root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Transform& screen = root->transform();
    // The browser has to exist before anything below, since the heading, the loading box and the
    // browse buttons are each stored in it as they are made.
    ItemBrowser& browser = addBrowser(*root);
    browser.backButton = ScreenHeading::Add(*root, title);

    GameObject* body = CreateUIObject("Body", &screen);
    // The body covers heights 20 to 800. On a canvas 935 high the landscape heading ends at 935 -
    // 24 - 88 = 823, so 23 units stay free between them.
    RectTransform& bodyRect = Place(*body, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, kBodySize, {0, 20});

    // A child of the body and not of the detail panel, so it can be shown while the panel is
    // hidden.
    Image* loading = AddImage(bodyRect, "Loading", "Menu/Button", kCardColour);
    Place(loading->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 90}, {0, 60});
    Text* loadingLabel =
        AddLabel(loading->transform(), "Label", "LOADING...", 36, Text::Alignment::MiddleCenter);
    Place(loadingLabel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-28, -16}, {0, 0});
    browser.loadingAnimation = &loading->gameObject();

    // The plaque between the browse buttons, under the stand.
    browser.lastButton = UiBuilder::AddButton(bodyRect, "LastButton", "<", kSecondaryColour, 48);
    Place(browser.lastButton->gameObject(), {0, 0}, {0, 0}, {0, 0}, {90, 90}, {0, kInset});
    browser.nextButton = UiBuilder::AddButton(bodyRect, "NextButton", ">", kSecondaryColour, 48);
    // The pivot is the lower right corner, so the button ends at the stand's right edge and covers
    // 330 to 420, mirroring the other one at 0 to 90.
    Place(browser.nextButton->gameObject(), {0, 0}, {0, 0}, {1, 0}, {90, 90},
          {kStandWidth, kInset});

    // Stretched over the whole body, so positions inside the panel line up with those of the
    // browse buttons, which sit on the body itself.
    GameObject* panelObject = CreateUIObject("DetailPanel", &bodyRect);
    Place(*panelObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    PlaneDetailUI& panel = addPanel(*panelObject);
    // Only the address is kept, so `planes` must outlive the panel.
    panel.planeDataList = &planes;
    Transform& panelRect = panelObject->transform();

    GameObject* area = CreateUIObject("ModelStandArea", &panelRect);
    RectTransform& areaRect = Place(*area, {0, 0}, {0, 0}, {0, 0}, {kStandWidth, 440}, {0, 190});
    panel.visualModelParent = &AddStand(name, areaRect);
    // The plinth spans heights 150 to 206 and the stand area starts at 190, so the two overlap by
    // 16 units and the model seems to rest on the disc.
    Image* plinth = AddImage(panelRect, "Plinth", "MobileControls/Disc", kPlinthColour);
    Place(plinth->gameObject(), {0, 0}, {0, 0}, {0.5f, 0}, {320, 56}, {kStandWidth / 2, 150});
    Image* plaque = AddImage(panelRect, "NamePlaque", "Menu/Button", kPlaqueColour);
    // 220 wide around 210, so it covers 100 to 320 and keeps 10 units clear of the button on
    // either side.
    RectTransform& plaqueRect = Place(plaque->gameObject(), {0, 0}, {0, 0}, {0.5f, 0},
                                      {kStandWidth - 200, 90}, {kStandWidth / 2, kInset});
    panel.bottomDisplayName =
        AddLabel(plaqueRect, "BottomDisplayName", "", 26, Text::Alignment::MiddleCenter);
    Place(panel.bottomDisplayName->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-24, -16}, {0, 0});

    Image* cardFace = AddImage(panelRect, "InfoCard", "Menu/Panel", kCardColour);
    // Fixed in width at the body's right edge and stretched over its full height.
    RectTransform& card =
        Place(cardFace->gameObject(), {1, 0}, {1, 1}, {1, 0.5f}, {kCardWidth, 0}, {0, 0});
    panel.displayNameText =
        AddLabel(card, "DisplayNameText", "", 44, Text::Alignment::MiddleCenter);
    Place(panel.displayNameText->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-2 * kInset, 64},
          {0, -24});
    Text* description = AddLabel(card, "DescriptionText", "", 21, Text::Alignment::UpperLeft);
    description->bold = false;
    // Runs from 100 to 260 below the card's top, ending 10 units above the first stat row.
    Place(description->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-2 * kInset - 10, 160}, {0, -100});
    panel.descriptionText = description;
    float top = kFirstRowTop;
    for (const StatRow& row : kRows) {
        AddStatRow(panel, card, row, top);
        top += kRowHeight;
    }

    GameObject* footer = CreateUIObject("Footer", &card);
    // Hidden only once its fields are wired. The caller still adds its own buttons to the footer
    // while the panel is inactive.
    panelObject->SetActive(false);
    return Place(*footer, {0, 0}, {1, 0}, {0.5f, 0}, {0, 190}, {0, 0});
}

}  // namespace aero::PlaneDetailLayout
