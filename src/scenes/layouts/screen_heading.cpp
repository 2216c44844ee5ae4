/*
 * Builds the heading row shared by the menu screens: a back button, then the title on a plaque.
 * The row is one object, so moving it carries both children along, and an OrientationLayout on it
 * holds its two positions. The back button is returned unwired for the caller to hook up.
 */
#include "scenes/layouts/screen_heading.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/orientation_layout.h"
#include "scenes/layouts/ui_builder.h"

namespace aero::ScreenHeading {

Button* Add(GameObject& root, const char* title) {
    using UiBuilder::Place;
    GameObject* row = CreateUIObject("Heading", &root.transform());
    // 200 + 16 + 460 = 676 units wide.
    RectTransform& rect = Place(*row, {0, 1}, {0, 1}, {kBackWidth + kGap + kTitleWidth, kHeight},
                                {kMargin, -kMargin});

    Button* back = UiBuilder::AddButton(rect, "BackButton", "BACK", UiBuilder::kSecondary, 32);
    Place(back->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kBackWidth, kHeight}, {0, 0});
    Image* plaque = UiBuilder::AddImage(rect, "TitlePlaque", "Menu/Button", UiBuilder::kPrimary);
    Place(plaque->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kTitleWidth, kHeight},
          {kBackWidth + kGap, 0});
    Text* caption =
        UiBuilder::AddLabel(plaque->transform(), "Title", title, 44, Text::Alignment::MiddleCenter);
    caption->color = UiBuilder::kCaption;
    Place(caption->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -16}, {0, 0});

    auto* layout = row->AddComponent<OrientationLayout>();
    // The first placement is for landscape, the second for portrait. Both hang from the top-left
    // corner and differ only in height, the portrait one dropping below the stats header with half
    // a margin to spare.
    layout->entries.push_back(
        {&rect,
         {{0, 1}, {0, 1}, {kMargin, -kMargin}},
         {{0, 1}, {0, 1}, {kMargin, -(UiBuilder::kStatsHeaderClearance + kMargin / 2)}}});
    return back;
}

}  // namespace aero::ScreenHeading
