/*
 * These tests check how an image stores its fill amount and takes its sprite's size, and how a
 * text measures itself with and without an installed measure function. The widgets are called
 * directly, so no frame has to run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_test_scene.h"

namespace aero::test {
namespace {

class GraphicTest : public UiTest {};

// NaN needs a rule of its own because it compares false with both bounds. It is stored as 0, while
// infinity is clamped to 1.
TEST_F(GraphicTest, FillAmountIsClampedToTheUnitRange) {
    auto* image = Panel("Fill", 0, 0, 10, 10)->GetComponent<Image>();
    const struct {
        float given;
        float stored;
    } cases[] = {{-0.5f, 0.f},
                 {0.f, 0.f},
                 {0.25f, 0.25f},
                 {1.f, 1.f},
                 {1.7f, 1.f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.f},
                 {std::numeric_limits<float>::infinity(), 1.f}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.given);
        EXPECT_EQ(image->FillAmount(), c.stored) << "given " << c.given;
    }
}

TEST_F(GraphicTest, NativeSizeTakesTheSpritePixels) {
    auto* image = Panel("Icon", 0, 0, 10, 10)->GetComponent<Image>();
    image->sprite = MakeSprite("coin", 64, 32);
    image->SetNativeSize();
    EXPECT_EQ(RectTransform::Of(image->gameObject())->Size(), Vector2(64, 32));
    EXPECT_EQ(image->GetCanvas(), canvas);
}

TEST_F(GraphicTest, TextIsMeasuredInCodePointsAndLinesUntilAFontMeasureIsInstalled) {
    GameObject* object = CreateUIObject("Label", &canvasObject->transform());
    auto* text = object->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "h\xC3\xA9llo\nab";  // "héllo": six bytes, five characters
    const Vector2 approximate = text->PreferredSize();
    text->text = "hallo\nab";
    EXPECT_EQ(text->PreferredSize(), approximate);
    // The text has two lines, so its height is twice that of a single line.
    EXPECT_FLOAT_EQ(approximate.y, 2 * Text::Measure("x", 20, false).y);
    EXPECT_GT(Text::Measure("hallo", 20, true).x, approximate.x) << "bold is wider";

    Text::SetMeasurer([](std::string_view s, float size, bool) {
        return Vector2(static_cast<float>(s.size()) * size, size);
    });
    // The whole string goes to the measurer in one call, line break included: eight bytes at size
    // 20 give 160 by 20.
    EXPECT_EQ(text->PreferredSize(), Vector2(160, 20));
    // The measurer is static and serves every Text, so it is removed here, which brings the
    // approximation back.
    Text::SetMeasurer(nullptr);
    EXPECT_EQ(text->PreferredSize(), approximate);
}

}  // namespace
}  // namespace aero::test
