/*
 * Checks FontAtlas from three sides: the sizes it measures, the quads it lays out, and the glyph
 * bitmaps those quads point at. Measure supplies the expected block size, LayOut places that block
 * in a rect, and HasInk follows a quad's uvs back into the atlas pixels. The measuring and
 * alignment tests share one atlas, so glyphs from an earlier test may already be in it; the
 * overflow test builds small atlases of its own.
 */
#include "desktop/fonts/font_atlas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace aero::test {
namespace {

using Alignment = Text::Alignment;

class FontAtlasTest : public ::testing::Test {
  protected:
    // Built once for the suite instead of once per test, and reset at its end so the atlas does
    // not wait for static destruction.
    static void SetUpTestSuite() { font = std::make_unique<FontAtlas>(); }
    static void TearDownTestSuite() { font.reset(); }

    /// Whether the atlas holds any ink under a quad's uvs: the glyph really was rasterized there.
    static bool HasInk(const FontAtlas& atlas, const FontAtlas::Quad& quad) {
        // Uvs are fractions of the atlas size, so multiplying by the current size gives pixels: u
        // 0.25 in a 128 atlas is column 32. The right and bottom edges are exclusive, and a quad
        // of no area counts as having no ink.
        const int size = atlas.AtlasSize();
        const int x0 = static_cast<int>(quad.uvTopLeft.x * size);
        const int y0 = static_cast<int>(quad.uvTopLeft.y * size);
        const int x1 = static_cast<int>(quad.uvBottomRight.x * size);
        const int y1 = static_cast<int>(quad.uvBottomRight.y * size);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (atlas.Pixels()[static_cast<std::size_t>(y) * size + x] > 0) {
                    return true;
                }
            }
        }
        return false;
    }

    static inline std::unique_ptr<FontAtlas> font;
};

TEST_F(FontAtlasTest, MeasureGrowsWithTextAndLinesAndScalesWithSize) {
    const Vector2 one = font->Measure("A", 20.f, false);
    const Vector2 two = font->Measure("AB", 20.f, false);
    const Vector2 three = font->Measure("ABC", 20.f, false);
    EXPECT_GT(one.x, 0.f);
    EXPECT_GT(two.x, one.x);
    EXPECT_GT(three.x, two.x);
    EXPECT_FLOAT_EQ(one.y, 20.f * FontAtlas::kLineHeightEm);

    const Vector2 lines = font->Measure("ABC\nA", 20.f, false);
    EXPECT_FLOAT_EQ(lines.y, 2.f * one.y);
    EXPECT_FLOAT_EQ(lines.x, three.x);  // the widest line

    // Width has to scale exactly with the size, which rounding advances to whole pixels at each
    // size would break.
    const Vector2 doubled = font->Measure("ABC", 40.f, false);
    EXPECT_FLOAT_EQ(doubled.x, 2.f * three.x);
    // Empty text has no height either, although a single letter already takes a full line height.
    EXPECT_EQ(font->Measure("", 20.f, false), Vector2::Zero());
    EXPECT_EQ(font->Measure("", 20.f, true), Vector2::Zero());
}

TEST_F(FontAtlasTest, BoldIsAtLeastAsWideAsRegular) {
    for (const char* text : {"0", "100", "MISSILE", "Score: 12 345", "ÄÖÜ ß", "iiii"}) {
        EXPECT_GE(font->Measure(text, 32.f, true).x, font->Measure(text, 32.f, false).x) << text;
    }
}

TEST_F(FontAtlasTest, MissingFontDirNamesThePath) {
    const std::string dir = "/nonexistent/aero-fonts";
    // The constructor itself must throw, so it runs inside a lambda. The message has to hold the
    // path of the font file, not just the folder.
    EXPECT_THAT([&] { FontAtlas missing(dir); },
                ::testing::ThrowsMessage<std::runtime_error>(
                    ::testing::HasSubstr(dir + "/DejaVuSans.ttf")));
}

TEST_F(FontAtlasTest, EnvironmentOverridesTheFontDir) {
    const char* old = std::getenv("AEROLANCET_FONT_DIR");
    // Copied because the pointer from getenv may stop being valid once setenv changes the
    // variable. Afterwards old just tells whether the variable was set, so that an unset one stays
    // unset.
    const std::string saved = old ? old : "";
    setenv("AEROLANCET_FONT_DIR", "/tmp/elsewhere", 1);
    EXPECT_EQ(FontAtlas::DefaultFontDir(), "/tmp/elsewhere");
    unsetenv("AEROLANCET_FONT_DIR");
    EXPECT_NE(FontAtlas::DefaultFontDir(), "/tmp/elsewhere");
    if (old) {
        setenv("AEROLANCET_FONT_DIR", saved.c_str(), 1);
    }
}

TEST_F(FontAtlasTest, LayoutAlignsTheMeasuredBlockInTheRect) {
    const Rect rect{100.f, 50.f, 400.f, 200.f};
    // Ten characters, but the space and the newline yield no quad, which leaves eight.
    const std::string text = "Wave 3\nGo!";
    const Vector2 size = font->Measure(text, 30.f, true);
    struct Case {
        Alignment alignment;
        Vector2 expectedMin;
    };
    // Y grows upwards: the upper alignments end at YMax, so their minimum is YMax less the block
    // height, while the lower ones start at YMin.
    const float left = rect.XMin();
    const float centre = rect.Center().x - size.x * 0.5f;
    const float right = rect.XMax() - size.x;
    const float top = rect.YMax() - size.y;
    const float middle = rect.Center().y - size.y * 0.5f;
    const float bottom = rect.YMin();
    const Case cases[] = {
        {Alignment::UpperLeft, {left, top}},         {Alignment::UpperCenter, {centre, top}},
        {Alignment::UpperRight, {right, top}},       {Alignment::MiddleLeft, {left, middle}},
        {Alignment::MiddleCenter, {centre, middle}}, {Alignment::MiddleRight, {right, middle}},
        {Alignment::LowerLeft, {left, bottom}},      {Alignment::LowerCenter, {centre, bottom}},
        {Alignment::LowerRight, {right, bottom}},
    };
    for (const Case& c : cases) {
        const int which = static_cast<int>(c.alignment);
        const FontAtlas::Layout layout = font->LayOut(text, 30.f, true, c.alignment, rect, 30);
        EXPECT_NEAR(layout.bounds.x, c.expectedMin.x, 1e-3f) << "alignment " << which;
        EXPECT_NEAR(layout.bounds.y, c.expectedMin.y, 1e-3f) << "alignment " << which;
        EXPECT_NEAR(layout.bounds.width, size.x, 1e-3f) << "alignment " << which;
        EXPECT_NEAR(layout.bounds.height, size.y, 1e-3f) << "alignment " << which;
        // Every visible glyph of "Wave3Go!" is drawn, inside its line box (give or take a
        // glyph's overhang past its advance).
        EXPECT_EQ(layout.quads.size(), 8u) << "alignment " << which;
        for (const FontAtlas::Quad& quad : layout.quads) {
            EXPECT_GE(quad.rect.XMin(), layout.bounds.XMin() - 3.f) << "alignment " << which;
            EXPECT_LE(quad.rect.XMax(), layout.bounds.XMax() + 3.f) << "alignment " << which;
            EXPECT_GE(quad.rect.YMin(), layout.bounds.YMin()) << "alignment " << which;
            EXPECT_LE(quad.rect.YMax(), layout.bounds.YMax()) << "alignment " << which;
        }
    }
}

TEST_F(FontAtlasTest, GlyphSizeFollowsTheEmAtAnyPixelSize) {
    const Rect rect{0.f, 0.f, 300.f, 100.f};
    // The same 40-unit H is rasterized at 12 and at 80 pixels, which may change the bitmap but not
    // the text block. A pixel of the small one spans 40 / 12, about 3.3 canvas units, so the
    // tolerance below is about 6.7.
    const FontAtlas::Layout small =
        font->LayOut("H", 40.f, false, Alignment::MiddleCenter, rect, 12);
    const FontAtlas::Layout large =
        font->LayOut("H", 40.f, false, Alignment::MiddleCenter, rect, 80);
    ASSERT_EQ(small.quads.size(), 1u);
    ASSERT_EQ(large.quads.size(), 1u);
    EXPECT_EQ(small.bounds, large.bounds);
    // Bitmaps differ by rounding only: within two source pixels of each other in canvas units.
    EXPECT_NEAR(small.quads[0].rect.height, large.quads[0].rect.height, 2.f * 40.f / 12.f);
    EXPECT_NEAR(large.quads[0].rect.height, 40.f * 0.73f, 2.f);  // DejaVu's cap height
    EXPECT_TRUE(HasInk(*font, large.quads[0]));
}

TEST_F(FontAtlasTest, FullAtlasGrowsThenResetsKeepingTheLatestLayoutValid) {
    struct Case {
        int initial;
        int max;
    };
    // Three sizes of the alphabet overflow 64²: one atlas may grow to 128², the other must reset.
    for (const Case c : {Case{64, 128}, Case{64, 64}}) {
        FontAtlas atlas(FontAtlas::DefaultFontDir(), c.initial, c.max);
        // Read after construction, so the later comparison sees just what the layouts caused.
        const std::uint64_t before = atlas.Generation();
        const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        FontAtlas::Layout layout;
        // Each pixel size needs its own bitmaps: 26 letters at three sizes make 78 glyphs. The
        // layout is overwritten on each pass, so the checks below concern the 12-pixel one.
        for (int pixels : {10, 11, 12}) {
            layout = atlas.LayOut(text, 10.f, false, Alignment::UpperLeft, {0, 0, 500, 50}, pixels);
        }
        const std::string which =
            "atlas " + std::to_string(c.initial) + ".." + std::to_string(c.max);
        EXPECT_GT(atlas.Generation(), before) << which;
        EXPECT_EQ(atlas.AtlasSize(), c.max) << which;
        // Equal generations mean the layout's uvs refer to the atlas as it is now. Uvs from before
        // a growth would miss their glyphs: column 32 is 0.5 of a 64 atlas but 0.25 of a 128 one.
        EXPECT_EQ(layout.generation, atlas.Generation()) << which;
        ASSERT_EQ(layout.quads.size(), text.size()) << which;
        for (const FontAtlas::Quad& quad : layout.quads) {
            EXPECT_LE(quad.uvBottomRight.x, 1.f) << which;
            EXPECT_LE(quad.uvBottomRight.y, 1.f) << which;
            EXPECT_TRUE(HasInk(atlas, quad)) << which;
        }
    }
}

}  // namespace
}  // namespace aero::test
