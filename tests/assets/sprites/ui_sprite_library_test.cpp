/*
 * Checks that the painted UI sprites can be drawn correctly, both where scenes use them and on
 * their own. Two helpers describe the first fault of a sprite or image as text, with an empty
 * string meaning none, and the scene tests run them over the images found in the game and the
 * splash. The library tests then go through the sprites by name and read their pixels for caching,
 * clean nine-slicing, clear corners and colouring.
 */
#include "assets/sprites/ui_sprite_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object_template.h"
#include "engine/ui/image.h"
#include "engine/ui/resources.h"
#include "game/flow/game_flow_fixture.h"
#include "scenes/layouts/splash_scene.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

// Pixels are stored row by row, four bytes each with alpha last: in a sprite 10 wide, (3, 2)
// starts at byte (2·10 + 3)·4 = 92. Nothing is range checked, so x and y have to lie inside the
// sprite.
const std::uint8_t* PixelAt(const Sprite& sprite, int x, int y) {
    return &sprite.pixels[(static_cast<std::size_t>(y) * sprite.width + x) * 4];
}

// Summing works because negative borders are reported as a fault by SpriteFaults, which
// ImageFaults runs first.
bool HasBorders(const Sprite& sprite) {
    return sprite.borderLeft + sprite.borderRight + sprite.borderTop + sprite.borderBottom > 0;
}

/// What keeps a sprite from drawing right; empty when nothing does.
std::string SpriteFaults(const Sprite* sprite) {
    if (sprite == nullptr) {
        return "no sprite";
    }
    if (!sprite->HasPixels()) {
        return sprite->name + " has no pixels";
    }
    const float borders[] = {sprite->borderLeft, sprite->borderRight, sprite->borderTop,
                             sprite->borderBottom};
    // Opposite borders may add up to exactly the full size, leaving no middle to stretch, but they
    // may not overlap.
    if (*std::min_element(std::begin(borders), std::end(borders)) < 0 ||
        sprite->borderLeft + sprite->borderRight > sprite->width ||
        sprite->borderBottom + sprite->borderTop > sprite->height) {
        return sprite->name + " has borders outside its size";
    }
    if (sprite->shadow != nullptr) {
        // A shadow is a sprite too, so it goes through the same checks, and its fault is reported
        // with the owner's name in front. The recursion ends at a sprite that has no shadow.
        if (std::string shadow = SpriteFaults(sprite->shadow.get()); !shadow.empty()) {
            return sprite->name + "'s shadow: " + shadow;
        }
        if (sprite->shadowSpread <= 0) {
            return sprite->name + "'s shadow has no spread";
        }
    }
    if (sprite->name.find("Panel") != std::string::npos && sprite->shadow == nullptr) {
        return sprite->name + " is a panel without a shadow";
    }
    return {};
}

std::string ImageFaults(const Image& image) {
    const std::string faults = SpriteFaults(image.sprite.get());
    if (!faults.empty()) {
        return faults;
    }
    // Drawn as Simple, the whole sprite would be scaled, corners included, and its borders would
    // have no effect.
    if (HasBorders(*image.sprite) && image.type == Image::Type::Simple) {
        return image.sprite->name + " has borders but is not sliced";
    }
    return {};
}

// The minimum count keeps the loop from passing on an empty scene. Comparing with an empty string
// makes a failure print the fault itself beside the object's name.
void ExpectEveryImageDrawable(const Engine& engine, std::size_t atLeast) {
    const std::vector<Image*> images = engine.FindObjectsOfType<Image>(true);
    EXPECT_GE(images.size(), atLeast);
    for (const Image* image : images) {
        EXPECT_EQ(ImageFaults(*image), "") << image->gameObject().Name();
    }
}

using UiSpriteLibraryGameTest = GameFlowTest;

TEST_F(UiSpriteLibraryGameTest, EveryImageOfTheGameAndItsNotificationsShowsAPaintedSprite) {
    for (const char* name : {"SnackbarCanvas", "ToastCanvas"}) {
        const ObjectTemplate* notification = Resources::LoadTemplate(name);
        ASSERT_NE(notification, nullptr) << name;
        // The notifications have to be instantiated by hand here so that the search below finds
        // their images as well.
        notification->Instantiate();
    }
    // HUD, menu, settings, goal panel and score card, on-screen controls, notifications.
    ExpectEveryImageDrawable(engine, 30);
}

TEST(UiSpriteLibrarySplashTest, EveryImageOfTheSplashShowsAPaintedSprite) {
    Engine engine;
    FrameClock clock{engine};
    engine.Scenes().Register(SplashSceneDefinition());
    engine.Scenes().LoadScene(kSplashSceneName);
    clock.Frames(1);
    ExpectEveryImageDrawable(engine, 4);
}

TEST(UiSpriteLibraryTest, FindPaintsEachNameOnceAndKnowsNoOthers) {
    for (const std::string_view name : UiSpriteLibrary::Names()) {
        const auto sprite = UiSpriteLibrary::Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->name, name);
        // Looks the name up through a fresh copy of its text, so the cache has to match by content
        // and not by the address of the characters. Equal pointers show that nothing was painted a
        // second time.
        EXPECT_EQ(UiSpriteLibrary::Find(std::string(name)), sprite) << name << " is cached";
        EXPECT_LE(std::max(sprite->width, sprite->height), 256) << name;
    }
    EXPECT_EQ(UiSpriteLibrary::Find("Hud/NoSuchSprite"), nullptr);
}

// Nine-slicing stretches the rows and columns between the borders, so they must all be alike or
// a corner would smear across the middle.
TEST(UiSpriteLibraryTest, SlicedSpritesAreUniformBetweenTheirBorders) {
    std::vector<std::pair<std::string, const Sprite*>> sliced;
    for (const std::string_view name : UiSpriteLibrary::Names()) {
        // The raw pointer outlives the shared pointer returned here, so this relies on the library
        // keeping its sprites alive.
        const Sprite* sprite = UiSpriteLibrary::Find(name).get();
        if (HasBorders(*sprite)) {
            sliced.emplace_back(name, sprite);
        }
        if (sprite->shadow != nullptr && HasBorders(*sprite->shadow)) {
            sliced.emplace_back(std::string(name) + " shadow", sprite->shadow.get());
        }
    }
    ASSERT_GE(sliced.size(), 10u);
    for (const auto& [label, sprite] : sliced) {
        // The stretched middle is the half-open range from left to right and from bottom to top,
        // with row 0 at the bottom. A sprite 32 wide with side borders of 8 gives 8 and 24, so
        // columns 8 to 23 have to match column 8.
        const int left = static_cast<int>(sprite->borderLeft);
        const int bottom = static_cast<int>(sprite->borderBottom);
        const int right = sprite->width - static_cast<int>(sprite->borderRight);
        const int top = sprite->height - static_cast<int>(sprite->borderTop);
        int mismatches = 0;
        for (int y = 0; y < sprite->height; ++y) {
            for (int x = 0; x < sprite->width; ++x) {
                // Compare with the first stretched column, and the first stretched row.
                const int rx = (x >= left && x < right) ? left : x;
                const int ry = (y >= bottom && y < top) ? bottom : y;
                // Corner pixels map to themselves, edge pixels move along one axis and middle
                // pixels along both, so one comparison of four bytes covers all nine regions.
                mismatches += !std::equal(PixelAt(*sprite, x, y), PixelAt(*sprite, x, y) + 4,
                                          PixelAt(*sprite, rx, ry));
            }
        }
        EXPECT_EQ(mismatches, 0) << label;
    }
}

struct PictureCase {
    const char* name;
    bool coloured;  // painted in its own colours, else grey for the image colour to tint
};

TEST(UiSpriteLibraryTest, PicturesHaveSolidBodiesClearCornersAndTheRightColouring) {
    const PictureCase cases[] = {
        {"Hud/Coin", true},
        {"Hud/Heart", true},
        {"Hud/Gem", true},
        {"Hud/Star", true},
        {"Hud/Health", true},
        {"Splash/Plane", true},
        {"Goal/Shield", false},
        {"Hud/MissileRing", false},
        {"Hud/MissileFill", false},
        {"Menu/SliderHandle", false},
        {"MobileControls/Disc", false},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sprite = UiSpriteLibrary::Find(c.name);
        ASSERT_NE(sprite, nullptr);
        ASSERT_TRUE(sprite->HasPixels());
        const int w = sprite->width;
        const int h = sprite->height;
        for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
            EXPECT_EQ(PixelAt(*sprite, x, y)[3], 0) << "corner " << x << "," << y;
        }
        int solid = 0;
        int colourful = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = PixelAt(*sprite, x, y);
                // Soft edge pixels are skipped, so the solid and colour counts describe the body
                // of the picture alone.
                if (p[3] < 250) {
                    continue;
                }
                ++solid;
                const auto [low, high] = std::minmax({p[0], p[1], p[2]});
                // The gap between the strongest and weakest channel measures colour: (250, 200,
                // 60) gives 190 and counts, while a grey such as (200, 200, 200) gives 0. A faint
                // tint up to 60 still passes as grey.
                colourful += high - low > 60;
            }
        }
        const float area = static_cast<float>(w * h);
        // Dividing by a float avoids integer division, which would give 0 for any partly filled
        // sprite. At 64 × 64, 15% means at least 615 solid pixels.
        EXPECT_GT(solid / area, 0.15f) << "a readable body";
        if (c.coloured) {
            EXPECT_GT(colourful, solid / 2) << "mostly in colour";
        } else {
            // One strongly coloured solid pixel is enough to fail, because it would show through
            // whatever tint the image applies.
            EXPECT_EQ(colourful, 0) << "grey, so the tint decides the colour";
        }
    }
}

}  // namespace
}  // namespace aero::test
