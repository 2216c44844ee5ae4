#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace aero {

/// The interface's two faces (DejaVu Sans regular and bold) and a single-channel atlas of the
/// glyphs drawn so far, rasterized on demand per pixel size. Needs no GL: the renderer uploads
/// Pixels() whenever Revision() changes.
///
/// Layout and measure share one model in canvas units, where the em is fontSize: advances come
/// unhinted from the font's design units, so a text measures the same at every pixel size; lines
/// are 1.2 em apart. Only the glyph bitmaps depend on the pixel size.
class FontAtlas {
  public:
    static constexpr float kLineHeightEm = 1.2f;
    static constexpr int kMaxPixelSize = 256;

    /// A glyph's quad: where it goes (canvas units, in the layout rect's space) and its part of
    /// the atlas (uv 0..1, v down the atlas rows).
    struct Quad {
        Rect rect;
        Vector2 uvTopLeft;
        Vector2 uvBottomRight;
    };

    struct Layout {
        std::vector<Quad> quads;
        /// The box of the laid-out lines (advance widths, line heights), aligned in the rect.
        Rect bounds;
        /// The atlas generation the uvs belong to; once Generation() moves on they are stale.
        std::uint64_t generation = 0;
    };

    /// The folder from AEROLANCET_FONT_DIR when set, otherwise the build's font folder.
    static std::string DefaultFontDir();

    /// Loads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `fontDir`; throws std::runtime_error
    /// naming the missing or unreadable file.
    explicit FontAtlas(const std::string& fontDir = DefaultFontDir(), int initialSize = 512,
                       int maxSize = 4096);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Size in canvas units: the widest line's advance width × lines × 1.2 em; zero when empty.
    Vector2 Measure(std::string_view text, float fontSize, bool bold);

    /// Glyph quads for `text` aligned in `rect`, with bitmaps rasterized at `pixelSize` pixels
    /// per em (clamped to 1..kMaxPixelSize).
    Layout LayOut(std::string_view text, float fontSize, bool bold, Text::Alignment alignment,
                  const Rect& rect, int pixelSize);

    int AtlasSize() const { return atlasSize_; }
    /// AtlasSize()² bytes, row 0 first.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    /// Changes whenever pixels are added or glyphs move (the atlas grew or was reset).
    std::uint64_t Revision() const { return revision_; }
    /// Changes only when glyphs already handed out moved, making earlier uvs stale.
    std::uint64_t Generation() const { return generation_; }

  private:
    struct Faces;
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int left = 0, top = 0;
    };

    /// Advance of a code point in em units, unhinted.
    float AdvanceEm(char32_t code, bool bold);
    const Glyph& GlyphAt(char32_t code, bool bold, int pixelSize);
    bool Place(int width, int height, int& x, int& y);
    void Grow();
    void Reset();

    std::unique_ptr<Faces> faces_;
    int atlasSize_;
    int maxSize_;
    std::vector<std::uint8_t> pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    std::uint64_t revision_ = 1;
    std::uint64_t generation_ = 1;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> advances_;
};

}  // namespace aero
