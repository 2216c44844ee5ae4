/*
 * Collects the visible canvases of a frame into one array of triangles in pixels, then draws it
 * with one call for each run of triangles that share a texture. Render sorts the root canvases and
 * has Walk go down each hierarchy; images, texts and carets leave triangles in rect space in a
 * scratch list, which Emit places on the screen and adds to the vertices and batches. Nothing is
 * drawn until the walk is over, because laying out text can change the font atlas, which is
 * uploaded in between. Depth testing is off, so the order of emission alone decides what covers
 * what.
 */
#include "desktop/gl/gl_ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "desktop/fonts/font_atlas.h"
#include "desktop/gl/gl_program.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/ui_geometry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace aero {
namespace detail {

// Positions arrive in pixels and are mapped to -1..1: on a screen 800 wide, x = 600 becomes 600 /
// 800 * 2 - 1 = 0.5. The y axis is not flipped, so pixel y counts up from the bottom edge.
constexpr const char* kUiVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Straight alpha throughout: mode 0 tints an RGBA texture, mode 1 takes the font atlas's single
// channel as coverage.
constexpr const char* kUiFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = vMode > 0.5 ? vec4(vColor.rgb, vColor.a * texel.r) : texel * vColor;
}
)";

// Two floats of position, two of uv, four of colour and one of mode. The attribute layout set in
// the constructor and the values appended in Emit must keep this count and order.
constexpr int kFloatsPerVertex = 9;

GLuint NewTexture(GLint internalFormat, int width, int height, GLenum format, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default minifying filter reads mipmaps, and none are supplied here, so without this the
    // texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed. With the default alignment of 4, GL would expect padding after
    // single-channel rows whose width is not a multiple of 4 and read them skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    return texture;
}

/// How one graphic's local rect reaches the screen.
struct UiPlacement {
    UiGeometry::Placement local;  // rect space → canvas units
    Vector2 screenOrigin;         // canvas units → pixels: origin + p × scale
    float scale = 1.f;
};

// Finds the origin and axes that carry a point of the rect's local space into canvas units.
UiGeometry::Placement PlacementOf(const RectTransform& rect) {
    UiGeometry::Placement placement;
    if (!UiGeometry::Placement::FromCorners(rect.Rect(), rect.WorldCorners(), placement)) {
        // A rect without area still places text that overflows it.
        placement.origin = rect.TransformPoint(Vector3::Zero()).ToVector2();
        // Subtracting the origin leaves the bare axis: if (0, 0) lands on (10, 20) and (1, 0) on
        // (12, 20), the x axis is (2, 0), a scale of 2.
        placement.xAxis =
            rect.TransformPoint(Vector3(1.f, 0.f, 0.f)).ToVector2() - placement.origin;
        placement.yAxis =
            rect.TransformPoint(Vector3(0.f, 1.f, 0.f)).ToVector2() - placement.origin;
    }
    return placement;
}

}  // namespace detail

// The GL objects and the working lists of the renderer. The lists are members so that their
// storage is reused from frame to frame.
struct GlUiRenderer::State {
    struct SpriteTexture {
        // Held weakly so that the cache does not keep a sprite alive; it also tells whether the
        // address used as the key still belongs to the same sprite.
        std::weak_ptr<const Sprite> sprite;
        GLuint texture = 0;
    };
    struct Batch {
        GLuint texture = 0;
        GLint first = 0;
        GLsizei count = 0;
    };

    FontAtlas font;
    GLuint program = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLint screenLocation = -1;
    // One white pixel. Multiplying by it leaves the vertex colour unchanged, so plain rectangles
    // share the shader and the batches with images.
    GLuint white = 0;
    GLuint atlas = 0;
    // The side length the GPU copy was last allocated with, which UploadAtlas compares to choose
    // between new storage and an overwrite.
    int atlasSize = 0;
    std::uint64_t atlasRevision = 0;
    std::unordered_map<const Sprite*, SpriteTexture> sprites;

    std::vector<float> vertices;
    std::vector<Batch> batches;
    // Triangles in rect space waiting for Emit, which gives them all one texture and mode and
    // empties the list. It must therefore be emitted before triangles with another texture are
    // appended.
    std::vector<UiGeometry::Vertex> scratch;

    // Finds the sprite's texture, uploading the pixels on first use. Later calls return the cached
    // copy, so changing the pixels of a living sprite does not reach the screen.
    GLuint TextureOf(const std::shared_ptr<const Sprite>& sprite) {
        if (!sprite || !sprite->HasPixels()) {
            return white;
        }
        SpriteTexture& entry = sprites[sprite.get()];
        if (entry.texture != 0 && entry.sprite.lock() == sprite) {
            return entry.texture;
        }
        if (entry.texture != 0) {
            glDeleteTextures(1, &entry.texture);  // a new sprite reusing a freed one's address
        }
        entry.sprite = sprite;
        entry.texture = detail::NewTexture(GL_RGBA8, sprite->width, sprite->height, GL_RGBA,
                                           sprite->pixels.data());
        return entry.texture;
    }

    // Render calls this before it collects anything, so no batch of the current frame can name a
    // texture deleted here.
    void DropExpiredSprites() {
        for (auto it = sprites.begin(); it != sprites.end();) {
            if (it->second.sprite.expired()) {
                glDeleteTextures(1, &it->second.texture);
                it = sprites.erase(it);
            } else {
                ++it;
            }
        }
    }

    /// Moves `scratch` to the frame's vertices in pixels, joining the last batch when it uses
    /// the same texture.
    void Emit(GLuint texture, float mode, const detail::UiPlacement& placement) {
        if (scratch.empty()) {
            return;
        }
        // Counted in vertices, as glDrawArrays expects, and taken before the new ones are
        // appended: 54 floats already stored make the first index 54 / 9 = 6.
        const auto first = static_cast<GLint>(vertices.size() / detail::kFloatsPerVertex);
        for (const UiGeometry::Vertex& v : scratch) {
            const Vector2 canvas = placement.local.Apply(v.position);
            const Vector2 pixel = placement.screenOrigin + canvas * placement.scale;
            vertices.insert(vertices.end(), {pixel.x, pixel.y, v.uv.x, v.uv.y, v.color.r, v.color.g,
                                             v.color.b, v.color.a, mode});
        }
        const auto count = static_cast<GLsizei>(scratch.size());
        // Only the last batch may grow, since joining an earlier one would change what is painted
        // over what. Quads using white, white, atlas and white again give three batches.
        if (!batches.empty() && batches.back().texture == texture) {
            batches.back().count += count;
        } else {
            batches.push_back({texture, first, count});
        }
        scratch.clear();
    }

    void DrawImage(const Image& image, const RectTransform& rect,
                   const detail::UiPlacement& placement) {
        const Rect local = rect.Rect();
        // The shadow goes first so that the image covers it. It has a texture of its own, hence
        // the separate Emit.
        if (image.sprite && image.sprite->shadow) {
            const Sprite& shadow = *image.sprite->shadow;
            UiGeometry::AppendImage(UiGeometry::ImageShape::ShadowOf(shadow),
                                    UiGeometry::ShadowRect(local, *image.sprite),
                                    UiGeometry::ShadowColor(image.color), scratch);
            Emit(TextureOf(image.sprite->shadow), 0.f, placement);
        }
        UiGeometry::AppendImage(UiGeometry::ImageShape::Of(image), local, image.color, scratch);
        Emit(TextureOf(image.sprite), 0.f, placement);
    }

    void DrawText(const Text& text, const RectTransform& rect,
                  const detail::UiPlacement& placement) {
        // Rasterize at the size the text shows: em in canvas units × the rect's world scale ×
        // canvas-to-pixel scale.
        const float worldScale =
            std::sqrt(Vector2::Dot(placement.local.yAxis, placement.local.yAxis));
        const int pixelSize =
            static_cast<int>(std::lround(text.fontSize * worldScale * placement.scale));
        if (pixelSize <= 0) {
            return;
        }
        // The layout stays in the rect's own units, and pixelSize sets only how finely glyphs are
        // rasterized. This call can change the atlas, which is why Render compares generations
        // around the walk.
        const FontAtlas::Layout layout = font.LayOut(text.text, text.fontSize, text.bold,
                                                     text.alignment, rect.Rect(), pixelSize);
        for (const FontAtlas::Quad& quad : layout.quads) {
            // The v coordinates trade places so that the bottom left corner comes first: a top
            // left of (0.1, 0.2) and a bottom right of (0.3, 0.4) are passed as (0.1, 0.4) and
            // (0.3, 0.2).
            UiGeometry::AppendQuad(quad.rect, {quad.uvTopLeft.x, quad.uvBottomRight.y},
                                   {quad.uvBottomRight.x, quad.uvTopLeft.y}, text.color, scratch);
        }
        Emit(atlas, 1.f, placement);
    }

    // Draws an object before its children, so children appear on top and later siblings cover
    // earlier ones. An inactive or destroyed object ends the descent, leaving out its whole
    // subtree.
    void Walk(const Transform& transform, const Canvas& canvas, std::vector<std::string>& texts) {
        const GameObject& object = transform.gameObject();
        if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
            return;
        }
        if (const RectTransform* rect = RectTransform::Of(object)) {
            bool placed = false;
            detail::UiPlacement placement;
            for (const auto& component : object.Components()) {
                const auto* graphic = dynamic_cast<const Graphic*>(component.get());
                if (!graphic || !graphic->IsActiveAndEnabled() || graphic->IsDestroyed()) {
                    continue;
                }
                // Worked out at the first graphic to be drawn and shared by the others on the
                // object, so objects that draw nothing skip the work.
                if (!placed) {
                    placement.local = detail::PlacementOf(*rect);
                    placement.screenOrigin = canvas.CanvasToScreen(Vector2::Zero());
                    placement.scale = canvas.ScaleFactor();
                    placed = true;
                }
                if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                    DrawImage(*image, *rect, placement);
                } else if (const auto* text = dynamic_cast<const Text*>(graphic);
                           text && !text->text.empty()) {
                    DrawText(*text, *rect, placement);
                    texts.push_back(text->text);
                }
            }
        }
        for (const Transform* child : transform.Children()) {
            Walk(*child, canvas, texts);
        }
        // Over the field's text, which its children drew.
        if (const auto* field = object.GetComponent<InputField>()) {
            DrawCaret(*field, canvas);
        }
    }

    // Draws the caret as a plain quad in the label's colour. The caret's rect is placed through
    // the label's transform, not the field's, so it follows the text.
    void DrawCaret(const InputField& field, const Canvas& canvas) {
        const Text* label = field.textComponent.Get();
        if (!field.CaretVisible() || label == nullptr || !label->IsActiveAndEnabled()) {
            return;
        }
        const std::optional<Rect> caret = field.CaretRect();
        const RectTransform* rect = RectTransform::Of(label->gameObject());
        if (!caret || rect == nullptr) {
            return;
        }
        detail::UiPlacement placement;
        placement.local = detail::PlacementOf(*rect);
        placement.screenOrigin = canvas.CanvasToScreen(Vector2::Zero());
        placement.scale = canvas.ScaleFactor();
        UiGeometry::AppendQuad(*caret, {0.f, 0.f}, {1.f, 1.f}, label->color, scratch);
        Emit(white, 0.f, placement);
    }

    // Brings the GPU copy up to date with the font's pixels and does nothing when neither size nor
    // revision has changed. A new size needs new storage; otherwise the existing storage is
    // overwritten whole.
    void UploadAtlas() {
        if (atlasRevision == font.Revision() && atlasSize == font.AtlasSize()) {
            return;
        }
        glBindTexture(GL_TEXTURE_2D, atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (atlasSize != font.AtlasSize()) {
            atlasSize = font.AtlasSize();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize, atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                         font.Pixels().data());
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlasSize, atlasSize, GL_RED, GL_UNSIGNED_BYTE,
                            font.Pixels().data());
        }
        atlasRevision = font.Revision();
    }
};

GlUiRenderer::GlUiRenderer() : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.program = LinkGlProgram(detail::kUiVertexShader, detail::kUiFragmentShader);
    s.screenLocation = glGetUniformLocation(s.program, "uScreen");

    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glBindVertexArray(s.vao);
    // Attribute setup records the buffer bound at that moment, so the vertex buffer must be bound
    // before the layout is set.
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    // Position, uv, colour and mode.
    SetInterleavedFloatLayout({2, 2, 4, 1});
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    s.white = detail::NewTexture(GL_RGBA8, 1, 1, GL_RGBA, white);
    // A one-pixel start that gives UploadAtlas a texture name and its sampling settings; only the
    // first byte of the array is read.
    s.atlas = detail::NewTexture(GL_R8, 1, 1, GL_RED, white);
    s.UploadAtlas();

    // The measurer keeps a bare pointer into the state, which stays at one address on the heap.
    // The destructor removes the measurer before the font goes away.
    FontAtlas* font = &s.font;
    Text::SetMeasurer([font](std::string_view text, float fontSize, bool bold) {
        return font->Measure(text, fontSize, bold);
    });
}

GlUiRenderer::~GlUiRenderer() {
    Text::SetMeasurer(nullptr);
    State& s = *state_;
    for (auto& [sprite, entry] : s.sprites) {
        glDeleteTextures(1, &entry.texture);
    }
    glDeleteTextures(1, &s.white);
    glDeleteTextures(1, &s.atlas);
    glDeleteBuffers(1, &s.vbo);
    glDeleteVertexArrays(1, &s.vao);
    glDeleteProgram(s.program);
}

void GlUiRenderer::Render(Engine& engine, int width, int height) {
    // Cleared ahead of the size check, so a frame without area reports no texts instead of those
    // of the frame before.
    drawnTexts_.clear();
    if (width <= 0 || height <= 0) {
        return;
    }
    State& s = *state_;
    s.DropExpiredSprites();

    std::vector<Canvas*> roots;
    for (Canvas* canvas : engine.Service<EventSystem>().Canvases()) {
        if (canvas->IsActiveAndEnabled() && !canvas->IsDestroyed() && canvas->IsRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    // Stable, so canvases with equal sort orders keep the order in which the event system lists
    // them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

    // Texts laid out early in the frame hold stale uvs once the atlas grows or resets later in
    // it, so such a frame is built again; the atlas settles within a pass or two.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // If the first pass moves the generation from 4 to 5, its vertices are thrown away and the
        // second pass starts at 5; still finding 5 at its end, it is kept. The third pass is kept
        // in either case.
        const std::uint64_t generation = s.font.Generation();
        s.vertices.clear();
        s.batches.clear();
        drawnTexts_.clear();
        for (const Canvas* canvas : roots) {
            s.Walk(canvas->transform(), *canvas, drawnTexts_);
        }
        if (generation == s.font.Generation()) {
            break;
        }
    }
    // Must follow the last walk and precede drawing, so that the texture holds the glyphs the
    // collected uvs point to.
    s.UploadAtlas();
    if (s.batches.empty()) {
        return;
    }

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    // A rect that is mirrored or turned around shows its back, which culling could remove.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha accumulates too, so a screenshot's alpha channel stays meaningful over the frame.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.program);
    glUniform2f(s.screenLocation, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(s.program, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(float)),
                 s.vertices.data(), GL_STREAM_DRAW);
    for (const State::Batch& batch : s.batches) {
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    // Blending is switched off again, but depth testing and culling stay off, so a later pass that
    // needs them has to enable them.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}

}  // namespace aero
