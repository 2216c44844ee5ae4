/*
 * Rasterizes glyphs with FreeType into one growing square atlas and lays text out as textured
 * quads. LayOut takes line widths from AdvanceEm and bitmaps from GlyphAt, which caches each glyph
 * and asks Place for a spot on the current shelf, a row of glyphs side by side. When there is no
 * room the atlas grows up to maxSize_, and after that it is wiped and refilled. Both change
 * generation_, which tells LayOut and holders of older layouts that their uvs are stale.
 */
#include "desktop/fonts/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/ui/utf8.h"

#ifndef AERO_FONT_DIR
#define AERO_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace aero {
namespace detail {

// The empty pixel between neighbours keeps filtered sampling of one glyph from picking up the
// next.
constexpr int kGlyphPadding = 1;

// Bold takes bit 63, the size the bits from 32 up and the code point the low 32, so the parts
// cannot overlap. Bold 'A' at 16 pixels gives 0x8000001000000041.
std::uint64_t GlyphKey(char32_t code, bool bold, int pixelSize) {
    return (static_cast<std::uint64_t>(bold) << 63) |
           (static_cast<std::uint64_t>(pixelSize) << 32) | static_cast<std::uint64_t>(code);
}

// There is always at least one line, and a trailing newline adds an empty one: "A\n" gives two.
// Carriage returns are dropped, so "\r\n" counts as one break.
std::vector<std::vector<char32_t>> SplitLines(std::string_view text) {
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t code : DecodeUtf8(text)) {
        if (code == U'\n') {
            lines.emplace_back();
        } else if (code != U'\r') {
            lines.back().push_back(code);
        }
    }
    return lines;
}

}  // namespace detail

struct FontAtlas::Faces {
    FT_Library library = nullptr;
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;

    // Faces go before the library, because FT_Done_FreeType also frees any faces still open and
    // would leave these handles dangling.
    ~Faces() {
        if (regular) {
            FT_Done_Face(regular);
        }
        if (bold) {
            FT_Done_Face(bold);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }

    FT_Face Of(bool isBold) const { return isBold ? bold : regular; }
};

std::string FontAtlas::DefaultFontDir() {
    if (const char* dir = std::getenv("AEROLANCET_FONT_DIR"); dir && *dir) {
        return dir;
    }
    return AERO_FONT_DIR;
}

// The atlas is at least 64 pixels wide and maxSize_ is never below it. The initializers rely on
// the member order: atlasSize_ must be set before maxSize_ and pixels_ read it.
FontAtlas::FontAtlas(const std::string& fontDir, int initialSize, int maxSize)
    : faces_(std::make_unique<Faces>()),
      atlasSize_(std::max(initialSize, 64)),
      maxSize_(std::max(maxSize, atlasSize_)),
      pixels_(static_cast<std::size_t>(atlasSize_) * static_cast<std::size_t>(atlasSize_), 0) {
    if (FT_Init_FreeType(&faces_->library) != 0) {
        throw std::runtime_error("FontAtlas: FreeType failed to initialise");
    }
    auto load = [&](const char* file, FT_Face& face) {
        const std::string path = fontDir + "/" + file;
        if (FT_New_Face(faces_->library, path.c_str(), 0, &face) != 0) {
            // The throw still destroys faces_, so the failed handle must be null for ~Faces to
            // skip it.
            face = nullptr;
            throw std::runtime_error("FontAtlas: cannot load font '" + path +
                                     "' (set AEROLANCET_FONT_DIR to a folder holding it)");
        }
    };
    load("DejaVuSans.ttf", faces_->regular);
    load("DejaVuSans-Bold.ttf", faces_->bold);
}

FontAtlas::~FontAtlas() = default;

float FontAtlas::AdvanceEm(char32_t code, bool bold) {
    // Size 0 stands for no particular size, as the advance is in design units: 1024 units in a
    // 2048-unit em give 0.5 at every pixel size. A failed lookup is cached as 0.
    const std::uint64_t key = detail::GlyphKey(code, bold, 0);
    if (auto it = advances_.find(key); it != advances_.end()) {
        return it->second;
    }
    FT_Face face = faces_->Of(bold);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_SCALE, &advance) != 0) {
        advance = 0;
    }
    const float em = static_cast<float>(advance) / static_cast<float>(face->units_per_EM);
    advances_.emplace(key, em);
    return em;
}

Vector2 FontAtlas::Measure(std::string_view text, float fontSize, bool bold) {
    if (text.empty()) {
        return Vector2::Zero();
    }
    const auto lines = detail::SplitLines(text);
    float widest = 0.f;
    for (const auto& line : lines) {
        float width = 0.f;
        for (char32_t code : line) {
            width += AdvanceEm(code, bold) * fontSize;
        }
        widest = std::max(widest, width);
    }
    // Empty lines add height too: "A\n" at font size 10 measures 2 × 1.2 × 10 = 24 high.
    return {widest, static_cast<float>(lines.size()) * kLineHeightEm * fontSize};
}

// Reserves a spot for the glyph plus its padding, or returns false when the atlas has no room. In
// a 512 atlas with shelfX_ at 500, a 12-pixel glyph needs 13, which makes 513, so it starts a new
// shelf below the tallest glyph of the current one.
bool FontAtlas::Place(int width, int height, int& x, int& y) {
    const int w = width + detail::kGlyphPadding;
    const int h = height + detail::kGlyphPadding;
    if (shelfX_ + w > atlasSize_) {
        shelfY_ += shelfHeight_;
        shelfX_ = detail::kGlyphPadding;
        shelfHeight_ = 0;
    }
    if (shelfX_ + w > atlasSize_ || shelfY_ + h > atlasSize_) {
        return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void FontAtlas::Grow() {
    const int grown = std::min(atlasSize_ * 2, maxSize_);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(grown) * grown, 0);
    // Rows are copied one by one because the stride changes. Glyphs keep their pixel positions,
    // but their uvs shrink: x = 128 goes from 0.25 in a 512 atlas to 0.125 in a 1024 one, hence
    // the new generation.
    for (int row = 0; row < atlasSize_; ++row) {
        std::memcpy(&pixels[static_cast<std::size_t>(row) * grown],
                    &pixels_[static_cast<std::size_t>(row) * atlasSize_],
                    static_cast<std::size_t>(atlasSize_));
    }
    pixels_ = std::move(pixels);
    // Shelves may now run wider: the current one stays, the next ones use the new width.
    atlasSize_ = grown;
    ++generation_;
    ++revision_;
}

void FontAtlas::Reset() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    // This ends the life of every Glyph reference handed out so far. The advances stay, as they do
    // not depend on the atlas.
    glyphs_.clear();
    shelfX_ = shelfY_ = detail::kGlyphPadding;
    shelfHeight_ = 0;
    ++generation_;
    ++revision_;
}

const FontAtlas::Glyph& FontAtlas::GlyphAt(char32_t code, bool bold, int pixelSize) {
    const std::uint64_t key = detail::GlyphKey(code, bold, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    FT_Face face = faces_->Of(bold);
    Glyph glyph;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
        FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.left = face->glyph->bitmap_left;
        glyph.top = face->glyph->bitmap_top;
        // Blank glyphs such as the space take no atlas room; they are still cached, with zero
        // size.
        if (glyph.width > 0 && glyph.height > 0) {
            bool placed = Place(glyph.width, glyph.height, glyph.x, glyph.y);
            // Growing comes first because it keeps the glyphs already drawn; Reset throws them all
            // away and is left for an atlas already at maxSize_.
            while (!placed && atlasSize_ < maxSize_) {
                Grow();
                placed = Place(glyph.width, glyph.height, glyph.x, glyph.y);
            }
            if (!placed) {
                Reset();
                placed = Place(glyph.width, glyph.height, glyph.x, glyph.y);
            }
            if (!placed) {
                glyph.width = glyph.height = 0;  // larger than the whole atlas: drawn as nothing
            } else {
                for (int row = 0; row < glyph.height; ++row) {
                    // The bitmap's pitch can be wider than the glyph, so source and atlas each
                    // step by their own stride.
                    const std::uint8_t* src = bitmap.buffer + row * bitmap.pitch;
                    std::memcpy(&pixels_[static_cast<std::size_t>(glyph.y + row) * atlasSize_ +
                                         static_cast<std::size_t>(glyph.x)],
                                src, static_cast<std::size_t>(glyph.width));
                }
                ++revision_;
            }
        }
    }
    // Glyphs that failed to load or fit are stored as well, so they are not tried again until a
    // reset.
    return glyphs_.emplace(key, glyph).first->second;
}

FontAtlas::Layout FontAtlas::LayOut(std::string_view text, float fontSize, bool bold,
                                    Text::Alignment alignment, const Rect& rect, int pixelSize) {
    Layout layout;
    if (text.empty()) {
        return layout;
    }
    // The lower bound also keeps unitsPerPixel below from dividing by zero.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const auto lines = detail::SplitLines(text);
    const FT_Face face = faces_->Of(bold);
    const float unitsPerEm = static_cast<float>(face->units_per_EM);
    const float ascent = static_cast<float>(face->ascender) / unitsPerEm * fontSize;
    // FreeType gives the descender as a negative number below the baseline, so it is negated into
    // a height.
    const float descent = static_cast<float>(-face->descender) / unitsPerEm * fontSize;
    const float lineHeight = kLineHeightEm * fontSize;
    // The face's ascent-to-descent band sits centred in each line.
    const float baselineDrop = (lineHeight - ascent - descent) * 0.5f + ascent;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());

    // The alignment value counts row by row through a 3 by 3 grid: 5 gives column 2 and row 1,
    // right-aligned and vertically centred.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float blockTop = rect.YMax();
    if (row == 1) {
        blockTop = rect.Center().y + blockHeight * 0.5f;
    } else if (row == 2) {
        blockTop = rect.YMin() + blockHeight;
    }
    // Scales bitmap pixels to canvas units: font size 20 rasterized at 40 pixels gives 0.5, so a
    // bitmap 30 pixels wide covers 15 units.
    const float unitsPerPixel = fontSize / static_cast<float>(pixelSize);

    // A glyph that overflows the atlas resets it, moving glyphs placed earlier for this text;
    // one more pass then finds them all in the fresh atlas.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::uint64_t generation = generation_;
        layout.quads.clear();
        // The bounds start inside out, so the first line sets both edges.
        float boundsLeft = rect.XMax();
        float boundsRight = rect.XMin();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            float width = 0.f;
            for (char32_t code : lines[i]) {
                width += AdvanceEm(code, bold) * fontSize;
            }
            float pen = rect.XMin();
            if (column == 1) {
                pen = rect.Center().x - width * 0.5f;
            } else if (column == 2) {
                pen = rect.XMax() - width;
            }
            boundsLeft = std::min(boundsLeft, pen);
            boundsRight = std::max(boundsRight, pen + width);
            const float baseline = blockTop - lineHeight * static_cast<float>(i) - baselineDrop;
            for (char32_t code : lines[i]) {
                const Glyph& glyph = GlyphAt(code, bold, pixelSize);
                if (glyph.width > 0) {
                    const float w = static_cast<float>(glyph.width) * unitsPerPixel;
                    const float h = static_cast<float>(glyph.height) * unitsPerPixel;
                    const float x = pen + static_cast<float>(glyph.left) * unitsPerPixel;
                    const float top = baseline + static_cast<float>(glyph.top) * unitsPerPixel;
                    // Read after GlyphAt, which may just have grown the atlas.
                    const float size = static_cast<float>(atlasSize_);
                    layout.quads.push_back(
                        {{x, top - h, w, h},
                         {static_cast<float>(glyph.x) / size, static_cast<float>(glyph.y) / size},
                         {static_cast<float>(glyph.x + glyph.width) / size,
                          static_cast<float>(glyph.y + glyph.height) / size}});
                }
                pen += AdvanceEm(code, bold) * fontSize;
            }
        }
        layout.bounds = {boundsLeft, blockTop - blockHeight,
                         std::max(0.f, boundsRight - boundsLeft), blockHeight};
        layout.generation = generation_;
        // An unchanged generation means that no glyph moved and the atlas kept its size during
        // this pass, so all uvs agree. Growth forces another pass just as a reset does.
        if (generation == generation_) {
            break;
        }
    }
    return layout;
}

}  // namespace aero
