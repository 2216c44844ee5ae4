#include "assets/sprites/ui_sprite_library.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "assets/sprites/cue_painter.h"
#include "assets/sprites/icon_painter.h"
#include "assets/sprites/shape_field.h"
#include "assets/sprites/sprite_canvas.h"

namespace aero {
namespace detail {
namespace {

using namespace ShapeField;

constexpr float kPanelShadowSpread = 12;
constexpr Vector2 kPanelShadowOffset{0, -6};
constexpr float kShadowAlpha = 0.38f;

void SetBorders(Sprite& sprite, float border) {
    sprite.borderLeft = sprite.borderRight = sprite.borderTop = sprite.borderBottom = border;
}

/// A blurred rounded rect whose shape edge lies `spread` inside the sprite's edge, matching an
/// image rect grown by `spread`; sliced so its corners keep the image's radius at any size.
std::shared_ptr<const Sprite> RoundedShadow(float radius, float spread) {
    const int border = static_cast<int>(std::ceil(radius + spread));
    const int size = border * 2 + 8;
    SpriteCanvas canvas(size, size);
    const Vector2 c = canvas.Centre();
    const float half = size * 0.5f - spread;
    canvas.FillSoft(
        [=](Vector2 p) {
            return RoundedBox(p, c, {half, half}, radius);
        },
        Color(0, 0, 0, kShadowAlpha), spread * 0.4f);
    auto shadow = canvas.ToSprite("Shadow");
    SetBorders(*shadow, static_cast<float>(border));
    return shadow;
}

/// A white rounded rect, nine-sliced so its corners stay round at any size. With `lip`, a
/// grey band along the bottom edge makes it read as a pressable button.
std::shared_ptr<Sprite> RoundedRect(std::string name, float radius, float lip) {
    const int border = static_cast<int>(std::ceil(radius + lip));
    const int size = border * 2 + 8;
    SpriteCanvas canvas(size, size);
    const Vector2 c = canvas.Centre();
    const float half = size * 0.5f;
    if (lip > 0) {
        canvas.Fill(
            [=](Vector2 p) {
                return RoundedBox(p, c, {half, half}, radius);
            },
            Color(0.72f, 0.72f, 0.72f));
        canvas.Fill(
            [=](Vector2 p) {
                return RoundedBox(p, c + Vector2{0, lip * 0.5f}, {half, half - lip * 0.5f}, radius);
            },
            Color::White());
    } else {
        canvas.Fill(
            [=](Vector2 p) {
                return RoundedBox(p, c, {half, half}, radius);
            },
            Color::White());
    }
    auto sprite = canvas.ToSprite(std::move(name));
    SetBorders(*sprite, static_cast<float>(border));
    return sprite;
}

std::shared_ptr<Sprite> Panel(std::string name, float radius) {
    auto sprite = RoundedRect(std::move(name), radius, 0);
    sprite->shadow = RoundedShadow(radius, kPanelShadowSpread);
    sprite->shadowSpread = kPanelShadowSpread;
    sprite->shadowOffset = kPanelShadowOffset;
    return sprite;
}

std::shared_ptr<Sprite> Button(std::string name, float radius) {
    auto sprite = RoundedRect(std::move(name), radius, 6);
    sprite->shadow = RoundedShadow(radius, 8);
    sprite->shadowSpread = 8;
    sprite->shadowOffset = {0, -5};
    return sprite;
}

/// A white disc filling a square of `size`, with a faint grey rim when `rim` is set.
std::shared_ptr<Sprite> Disc(std::string name, int size, float radius, bool rim) {
    SpriteCanvas canvas(size, size);
    const Vector2 c = canvas.Centre();
    if (rim) {
        canvas.Fill([=](Vector2 p) { return Circle(p, c, radius); }, Color(0.8f, 0.8f, 0.82f));
        canvas.Fill([=](Vector2 p) { return Circle(p, c, radius - size * 0.06f); }, Color::White());
    } else {
        canvas.Fill([=](Vector2 p) { return Circle(p, c, radius); }, Color::White());
    }
    return canvas.ToSprite(std::move(name));
}

std::shared_ptr<Sprite> Handle(std::string name) {
    auto sprite = Disc(std::move(name), 64, 30, false);
    SpriteCanvas canvas(80, 80);
    const Vector2 c = canvas.Centre();
    canvas.FillSoft([=](Vector2 p) { return Circle(p, c, 30); }, Color(0, 0, 0, 0.45f), 3.5f);
    sprite->shadow = canvas.ToSprite("Shadow");
    sprite->shadowSpread = 6;
    sprite->shadowOffset = {0, -3};
    return sprite;
}

/// A horizontal capsule as wide as the sprite, unsliced, for images shown whole.
std::shared_ptr<Sprite> Capsule(std::string name, int width, int height, float radius) {
    SpriteCanvas canvas(width, height);
    const Vector2 c = canvas.Centre();
    canvas.Fill(
        [=](Vector2 p) {
            return RoundedBox(p, c, {width * 0.5f, height * 0.5f}, radius);
        },
        Color::White());
    return canvas.ToSprite(std::move(name));
}

/// The missile gauge's dial: a ring around a faint face.
std::shared_ptr<Sprite> Ring(std::string name) {
    SpriteCanvas canvas(128, 128);
    const Vector2 c = canvas.Centre();
    canvas.Fill([=](Vector2 p) { return Circle(p, c, 52); }, Color(1, 1, 1, 0.35f));
    canvas.Fill([=](Vector2 p) { return std::abs(Circle(p, c, 57)) - 5; }, Color::White());
    return canvas.ToSprite(std::move(name));
}

/// A heraldic shield for the level badge: flat top with round corners, sides curving to a
/// point, a bevel inside.
std::shared_ptr<Sprite> Shield(std::string name) {
    SpriteCanvas canvas(128, 128);
    const Vector2 c = canvas.Centre();
    const std::vector<Vector2> corners{
        {c.x - 44, c.y + 50}, {c.x + 44, c.y + 50}, {c.x + 44, c.y + 6}, {c.x + 24, c.y - 32},
        {c.x, c.y - 48},      {c.x - 24, c.y - 32}, {c.x - 44, c.y + 6}};
    // Growing the polygon rounds its corners; the insets below stay parallel to its edges.
    const auto outline = [&corners](Vector2 p, float inset) {
        return Polygon(p, corners) - 8 + inset;
    };
    canvas.Fill([&](Vector2 p) { return outline(p, -4); }, Color(0.78f, 0.78f, 0.78f));
    canvas.Fill([&](Vector2 p) { return outline(p, 2); }, Color::White());
    canvas.Fill([&](Vector2 p) { return std::abs(outline(p, 12)) - 2; },
                Color(0.86f, 0.86f, 0.86f));
    auto sprite = canvas.ToSprite(std::move(name));
    SpriteCanvas shade(128, 128);
    shade.FillSoft([&](Vector2 p) { return outline(p, 0); }, Color(0, 0, 0, kShadowAlpha), 4);
    sprite->shadow = shade.ToSprite("Shadow");
    sprite->shadowSpread = 6;
    sprite->shadowOffset = {0, -5};
    return sprite;
}

/// A rounded rect painted in its own colours: `fill` inside a `rim` three pixels wide, sliced.
/// Shown with a white tint, so two of them can stand for two states of one image.
std::shared_ptr<Sprite> PaintedRect(std::string name, float radius, Color fill, Color rim) {
    const int border = static_cast<int>(std::ceil(radius + 4));
    const int size = border * 2 + 8;
    SpriteCanvas canvas(size, size);
    const Vector2 c = canvas.Centre();
    const float half = size * 0.5f;
    canvas.Fill([=](Vector2 p) { return RoundedBox(p, c, {half, half}, radius); }, rim);
    canvas.Fill(
        [=](Vector2 p) {
            return RoundedBox(p, c, {half - 3, half - 3}, radius - 3);
        },
        fill);
    auto sprite = canvas.ToSprite(std::move(name));
    SetBorders(*sprite, static_cast<float>(border));
    return sprite;
}

/// A warm sky from a clear blue top through peach to a golden horizon.
std::shared_ptr<Sprite> SkyGradient(std::string name) {
    SpriteCanvas canvas(8, 256);
    const Color top{0.45f, 0.7f, 0.95f};
    const Color middle{0.98f, 0.86f, 0.68f};
    const Color bottom{1.f, 0.66f, 0.4f};
    canvas.Fill([](Vector2) { return -1.f; },
                [=](Vector2 p) {
                    const float t = p.y / 256.f;
                    return t < 0.45f ? Color::Lerp(bottom, middle, t / 0.45f)
                                     : Color::Lerp(middle, top, (t - 0.45f) / 0.55f);
                });
    return canvas.ToSprite(std::move(name));
}

/// A bank of cloud over the whole view, thick at the edges and thin in the middle, so what lies at
/// the centre (the plane) shows through from the first moment. Stretched to the screen.
std::shared_ptr<Sprite> CloudVeil(std::string name) {
    constexpr int kSize = 128;
    SpriteCanvas canvas(kSize, kSize);
    canvas.Fill([](Vector2) { return -1.f; },
                [](Vector2 p) {
                    const Vector2 d{(p.x - kSize * 0.5f) / (kSize * 0.5f),
                                    (p.y - kSize * 0.5f) / (kSize * 0.5f)};
                    const float r = std::min(std::sqrt(d.x * d.x + d.y * d.y) / 1.2f, 1.f);
                    // Puffs along the rim break up the plain vignette.
                    const float puffs = 0.08f * std::sin(std::atan2(d.y, d.x) * 7.f);
                    const float density = std::clamp(0.35f + 0.65f * r * r + puffs * r, 0.f, 1.f);
                    return Color(1.f, 1.f, 1.f, density);
                });
    return canvas.ToSprite(std::move(name));
}

/// A shade over the whole view behind a question, darker towards the edges so the panel in the
/// middle stands out. Stretched to the screen.
std::shared_ptr<Sprite> Shade(std::string name) {
    constexpr int kSize = 64;
    SpriteCanvas canvas(kSize, kSize);
    canvas.Fill([](Vector2) { return -1.f; },
                [](Vector2 p) {
                    const Vector2 d{(p.x - kSize * 0.5f) / (kSize * 0.5f),
                                    (p.y - kSize * 0.5f) / (kSize * 0.5f)};
                    const float r = std::min(std::sqrt(d.x * d.x + d.y * d.y) / 1.42f, 1.f);
                    return Color(0.f, 0.f, 0.f, 0.5f + 0.3f * r * r);
                });
    return canvas.ToSprite(std::move(name));
}

using Painter = std::function<std::shared_ptr<Sprite>(std::string)>;

const std::map<std::string, Painter, std::less<>>& Painters() {
    static const std::map<std::string, Painter, std::less<>> painters{
        {"Hud/Panel", [](std::string n) { return Panel(std::move(n), 26); }},
        {"Hud/Coin", IconPainter::Coin},
        {"Hud/Heart", IconPainter::Heart},
        {"Hud/Gem", IconPainter::Gem},
        {"Hud/Star", IconPainter::Star},
        {"Hud/Health", IconPainter::Health},
        {"Hud/MissileRing", Ring},
        {"Hud/MissileFill", [](std::string n) { return Disc(std::move(n), 128, 58, false); }},
        {"Hud/EnemyMarker", CuePainter::Marker},
        {"Hud/EdgeGlowLeft", [](std::string n) { return CuePainter::EdgeGlow(std::move(n), 0); }},
        {"Hud/EdgeGlowRight", [](std::string n) { return CuePainter::EdgeGlow(std::move(n), 1); }},
        {"Hud/EdgeGlowBottom", [](std::string n) { return CuePainter::EdgeGlow(std::move(n), 2); }},
        {"Hud/EdgeGlowTop", [](std::string n) { return CuePainter::EdgeGlow(std::move(n), 3); }},
        {"Menu/Panel", [](std::string n) { return Panel(std::move(n), 40); }},
        {"Menu/Button", [](std::string n) { return Button(std::move(n), 24); }},
        {"Menu/SliderTrack", [](std::string n) { return RoundedRect(std::move(n), 18, 0); }},
        {"Menu/SliderFill", [](std::string n) { return RoundedRect(std::move(n), 18, 0); }},
        {"Menu/SliderHandle", Handle},
        {"Splash/Background", SkyGradient},
        {"Shop/Shade", Shade},
        {"Camera/CloudVeil", CloudVeil},
        // A square of white, tinted and stretched over the whole screen behind an ad.
        {"Ad/Backdrop", [](std::string n) { return RoundedRect(std::move(n), 0, 0); }},
        {"Splash/Plane", IconPainter::Plane},
        {"Splash/BarTrack", [](std::string n) { return RoundedRect(std::move(n), 18, 0); }},
        {"Splash/BarFill", [](std::string n) { return RoundedRect(std::move(n), 18, 0); }},
        {"Goal/Panel", [](std::string n) { return Panel(std::move(n), 36); }},
        {"Goal/Shield", Shield},
        {"Goal/Button", [](std::string n) { return Button(std::move(n), 28); }},
        {"Goal/BarTrack", [](std::string n) { return RoundedRect(std::move(n), 22, 0); }},
        // Filled bars stretch the whole sprite, so it is wide and its corners small.
        {"Goal/BarFill", [](std::string n) { return Capsule(std::move(n), 256, 36, 14); }},
        {"Leaderboard/Row",
         [](std::string n) {
             return PaintedRect(std::move(n), 18, Color(1.f, 1.f, 1.f), Color(0.85f, 0.83f, 0.78f));
         }},
        {"Leaderboard/PlayerRow",
         [](std::string n) {
             return PaintedRect(std::move(n), 18, Color(1.f, 0.86f, 0.45f),
                                Color(0.96f, 0.6f, 0.1f));
         }},
        {"Leaderboard/GoldMedal",
         [](std::string n) { return IconPainter::Medal(std::move(n), Color(0.98f, 0.74f, 0.1f)); }},
        {"Leaderboard/SilverMedal",
         [](std::string n) { return IconPainter::Medal(std::move(n), Color(0.72f, 0.75f, 0.8f)); }},
        {"Leaderboard/BronzeMedal",
         [](std::string n) { return IconPainter::Medal(std::move(n), Color(0.8f, 0.5f, 0.25f)); }},
        // Stretched over the whole screen behind a modal panel.
        {"Leaderboard/Shade", [](std::string n) { return Capsule(std::move(n), 8, 8, 0); }},
        {"Leaderboard/Field",
         [](std::string n) {
             return PaintedRect(std::move(n), 16, Color(1.f, 1.f, 1.f), Color(0.1f, 0.66f, 0.7f));
         }},
        {"Notice/Panel", [](std::string n) { return Panel(std::move(n), 30); }},
        {"Notice/Button", [](std::string n) { return Button(std::move(n), 24); }},
        {"MobileControls/Disc", [](std::string n) { return Disc(std::move(n), 128, 63, true); }},
        {"MobileControls/Track", [](std::string n) { return Capsule(std::move(n), 256, 80, 40); }},
    };
    return painters;
}

}  // namespace
}  // namespace detail

std::shared_ptr<const Sprite> UiSpriteLibrary::Find(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> cache;
    const auto& painters = detail::Painters();
    const auto painter = painters.find(name);
    if (painter == painters.end()) {
        return nullptr;
    }
    const std::lock_guard lock(mutex);
    if (const auto found = cache.find(name); found != cache.end()) {
        return found->second;
    }
    std::shared_ptr<const Sprite> sprite = painter->second(std::string(name));
    cache.emplace(std::string(name), sprite);
    return sprite;
}

std::vector<std::string_view> UiSpriteLibrary::Names() {
    std::vector<std::string_view> names;
    for (const auto& entry : detail::Painters()) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace aero
