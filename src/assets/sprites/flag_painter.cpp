/*
 * Paints small flags from code: a table maps each country code to a function that layers shapes on
 * a Flag, later shapes covering earlier ones. Paint looks the code up, runs its function on a
 * fresh Flag and finishes it with a frame; RegisterFlags does so for each code in the table.
 * Shapes are placed by fractions of a current region, which Within swaps for a smaller one while a
 * callback runs, so one recipe serves for a whole flag or a canton. Each shape reaches the canvas
 * as a signed distance in pixels, negative inside, with y running up.
 */
#include "assets/sprites/flag_painter.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "assets/sprites/shape_field.h"
#include "assets/sprites/sprite_canvas.h"
#include "engine/ui/resources.h"

namespace aero::FlagPainter {
namespace detail {
namespace {

using namespace ShapeField;

// The shades flags share, a little brighter than the printed ones so they read on the panels.
constexpr Color kRed{0.85f, 0.12f, 0.16f};
constexpr Color kWhite{1.f, 1.f, 1.f};
constexpr Color kBlue{0.05f, 0.22f, 0.58f};
constexpr Color kSky{0.45f, 0.72f, 0.93f};
constexpr Color kNavy{0.0f, 0.14f, 0.4f};
constexpr Color kGreen{0.0f, 0.56f, 0.3f};
constexpr Color kDarkGreen{0.0f, 0.4f, 0.2f};
constexpr Color kYellow{1.f, 0.8f, 0.05f};
constexpr Color kGold{0.95f, 0.68f, 0.1f};
constexpr Color kOrange{1.f, 0.55f, 0.15f};
constexpr Color kBlack{0.08f, 0.08f, 0.08f};
constexpr Color kBrown{0.55f, 0.35f, 0.15f};

/// A flag being painted. Places are fractions of the current region, x from the hoist (left),
/// t from the top, since flags are described top down; the region is the whole flag unless a
/// canton is being painted.
class Flag {
  public:
    Flag() : canvas_(kFlagWidth, kFlagHeight) {}

    /// Equal horizontal stripes, top first; `weights` gives unequal ones.
    void Stripes(std::initializer_list<Color> colours, std::initializer_list<float> weights = {}) {
        // With no weights given, Bands counts each stripe as 1, which makes them equal.
        Bands(colours, weights, true);
    }
    /// Vertical stripes from the hoist.
    void Pales(std::initializer_list<Color> colours, std::initializer_list<float> weights = {}) {
        Bands(colours, weights, false);
    }
    void Box(float x0, float t0, float x1, float t1, Color colour) {
        // Since t runs down and y runs up, the lower left corner takes the larger t. That keeps b
        // - a, and so the box's half size, positive as long as x0 < x1 and t0 < t1.
        const Vector2 a = At(x0, t1);
        const Vector2 b = At(x1, t0);
        canvas_.Fill([=](Vector2 p) { return RoundedBox(p, (a + b) * 0.5f, (b - a) * 0.5f, 0); },
                     colour);
    }
    /// A disc whose radius is a fraction of the region's height.
    void Disc(float x, float t, float radius, Color colour) {
        const Vector2 c = At(x, t);
        // Scaling by the height alone keeps the disc round on a flag wider than tall: 0.3 of the
        // whole flag is 9.6 px in both directions.
        const float r = radius * Height();
        canvas_.Fill([=](Vector2 p) { return Circle(p, c, r); }, colour);
    }
    /// The half of a disc above its centre.
    void UpperHalfDisc(float x, float t, float radius, Color colour) {
        const Vector2 c = At(x, t);
        const float r = radius * Height();
        // The term c.y - p.y is negative above the centre, so it serves as the distance to the
        // upper half plane, and the overlap keeps what lies in both.
        canvas_.Fill([=](Vector2 p) { return Overlap(Circle(p, c, r), c.y - p.y); }, colour);
    }
    void Ring(float x, float t, float radius, float width, Color colour) {
        const Vector2 c = At(x, t);
        const float r = radius * Height();
        // Halved because the band lies on both sides of the radius: on the whole flag, radius 0.12
        // and width 0.05 paint from 3.04 to 4.64 px.
        const float w = width * Height() * 0.5f;
        canvas_.Fill([=](Vector2 p) { return std::abs(Circle(p, c, r)) - w; }, colour);
    }
    /// A crescent: a disc with a disc of the same size cut out, moved `shift` radii right.
    void Crescent(float x, float t, float radius, float shift, Color colour) {
        const Vector2 c = At(x, t);
        const float r = radius * Height();
        const Vector2 cut = c + Vector2{shift * r, 0};
        // The cutting disc has 0.82 of the radius. With a shift of 0.35 it spans -0.47 to 1.17
        // radii from the centre, so the left limb is 0.53 radii thick and the right side is open.
        // A shift below 0.18 would leave a closed ring instead.
        canvas_.Fill([=](Vector2 p) { return Cut(Circle(p, c, r), Circle(p, cut, r * 0.82f)); },
                     colour);
    }
    void Star(float x, float t, float radius, Color colour, int arms = 5) {
        const float r = radius * Height();
        // The notches lie at 0.42 of the outer radius whatever the number of arms, so more arms
        // give shorter-looking spikes on a fuller body.
        const std::vector<Vector2> points = StarPoints(At(x, t), r, r * 0.42f, arms);
        canvas_.Fill([points](Vector2 p) { return Polygon(p, points); }, colour);
    }
    /// A polygon through places given as (x, t) pairs.
    void Shape(std::initializer_list<std::pair<float, float>> places, Color colour) {
        // The places are joined in the order given, so they must follow the outline. At does not
        // clamp, so fractions below 0 or above 1 give corners off the flag.
        std::vector<Vector2> points;
        for (const auto& [x, t] : places) {
            points.push_back(At(x, t));
        }
        canvas_.Fill([points](Vector2 p) { return Polygon(p, points); }, colour);
    }
    /// An upright cross whose arms meet at `x` (the middle for a centred one, nearer the hoist
    /// for a Nordic one), `width` a fraction of the region's height.
    void Cross(float x, float width, Color colour, float armLength = 2.f) {
        const Vector2 c = At(x, 0.5f);
        const float half = width * Height() * 0.5f;
        // Like the width, armLength is in region heights and covers both arms together. On the
        // whole flag the default of 2 reaches 32 px each way, which takes a Nordic cross centred
        // at 17.28 px past the far edge at 48.
        const float reach = armLength * Height() * 0.5f;
        canvas_.Fill(
            [=](Vector2 p) {
                return Union(RoundedBox(p, c, {half, reach}, 0),
                             RoundedBox(p, c, {reach, half}, 0));
            },
            colour);
    }
    /// Both diagonals of the region.
    void Saltire(float width, Color colour) {
        // The line a to b rises from the bottom left corner to the top right, and c to d falls
        // from the top left to the bottom right. Their union goes down in one fill.
        const Vector2 a = At(0, 1);
        const Vector2 b = At(1, 0);
        const Vector2 c = At(0, 0);
        const Vector2 d = At(1, 1);
        const float r = width * Height() * 0.5f;
        canvas_.Fill([=](Vector2 p) { return Union(Capsule(p, a, b, r), Capsule(p, c, d, r)); },
                     colour);
    }
    /// The British union flag, simplified, over the current region.
    void UnionFlag() {
        // Each red stroke goes over a wider white one, which leaves the white borders: crosses of
        // 0.34 and 0.2 leave 0.07 of the height on either side. The upright cross comes after the
        // diagonals so that it covers their meeting point.
        Box(0, 0, 1, 1, kBlue);
        Saltire(0.2f, kWhite);
        Saltire(0.07f, kRed);
        Cross(0.5f, 0.34f, kWhite, 4.f);
        Cross(0.5f, 0.2f, kRed, 4.f);
    }
    /// Paints `paint` into the region of the flag from (x0, t0) to (x1, t1).
    void Within(float x0, float t0, float x1, float t1, const std::function<void()>& paint) {
        // Both corners are worked out in the current region before it is replaced, so a nested
        // call narrows the region further. The corner b has the lower y and gives the bottom: (0,
        // 0) to (0.5, 0.5) of the whole flag becomes left 0, bottom 16, 24 wide and 16 high.
        const Region saved = region_;
        const Vector2 a = At(x0, t0);
        const Vector2 b = At(x1, t1);
        region_ = {a.x, b.y, b.x - a.x, a.y - b.y};
        paint();
        // Shapes painted after the callback are placed in the outer region again, as the stars
        // that follow a canton need.
        region_ = saved;
    }

    std::shared_ptr<Sprite> Finish(std::string name) {
        const float w = kFlagWidth;
        const float h = kFlagHeight;
        // The frame goes on last, over whatever the recipe painted, and uses the full flag size
        // rather than the region. Its centre line runs half a pixel inside the edge and is half a
        // pixel thick each way, so it darkens just the outermost pixel.
        canvas_.Fill(
            [=](Vector2 p) {
                return std::abs(RoundedBox(p, {w * 0.5f, h * 0.5f},
                                           {w * 0.5f - 0.5f, h * 0.5f - 0.5f}, 0)) -
                       0.5f;
            },
            Color(0, 0, 0, 0.3f));
        return canvas_.ToSprite(std::move(name));
    }

  private:
    struct Region {
        float left, bottom, width, height;  // pixels
    };

    float Height() const { return region_.height; }
    Vector2 At(float x, float t) const {
        // Turns t over, since the region is kept from its bottom: on the whole flag (0.5, 0.25) is
        // x 24, y 24.
        return {region_.left + x * region_.width, region_.bottom + (1.f - t) * region_.height};
    }

    void Bands(std::initializer_list<Color> colours, std::initializer_list<float> weights,
               bool horizontal) {
        std::vector<float> w(weights);
        // Evens out the lengths: missing weights become 1 and surplus ones are dropped, so w[i]
        // exists for each colour.
        w.resize(colours.size(), 1.f);
        float total = 0.f;
        for (float v : w) {
            total += v;
        }
        // Each band runs on to the far edge and the next paints over it, so no seam between two
        // half-covered pixels lets the background through.
        float from = 0.f;
        std::size_t i = 0;
        for (const Color& colour : colours) {
            // The start of a band is the sum of the weights before it over the total: weights 1,
            // 2, 1 start at 0, 0.25 and 0.75. Colours must therefore be painted in order, as each
            // box covers the rest of the region.
            horizontal ? Box(0, from, 1, 1, colour) : Box(from, 0, 1, 1, colour);
            from += w[i++] / total;
        }
    }

    SpriteCanvas canvas_;
    Region region_{0, 0, static_cast<float>(kFlagWidth), static_cast<float>(kFlagHeight)};
};

/// The x where a square-armed Nordic cross meets, as on the Scandinavian flags.
constexpr float kNordic = 0.36f;

using Painting = void (*)(Flag&);

// The table is built on the first call and lives until the program ends, which keeps the views
// handed out by Codes valid. Its transparent std::less<> lets Paint search with a string_view
// without making a string. The recipes capture nothing, so they convert to plain function
// pointers, and two entries with one key would leave just one of them.
const std::map<std::string, Painting, std::less<>>& Paintings() {
    static const std::map<std::string, Painting, std::less<>> paintings{
        {"ae",
         [](Flag& f) {
             f.Stripes({kGreen, kWhite, kBlack});
             f.Box(0, 0, 0.26f, 1, kRed);
         }},
        {"ar",
         [](Flag& f) {
             f.Stripes({kSky, kWhite, kSky});
             f.Disc(0.5f, 0.5f, 0.12f, kGold);
         }},
        {"at",
         [](Flag& f) {
             f.Stripes({kRed, kWhite, kRed});
         }},
        {"au",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kBlue);
             // The inner lambda may hold f by reference because Within runs it before returning.
             f.Within(0, 0, 0.5f, 0.5f, [&f] { f.UnionFlag(); });
             f.Star(0.25f, 0.76f, 0.13f, kWhite, 7);
             f.Star(0.75f, 0.22f, 0.07f, kWhite, 7);
             f.Star(0.64f, 0.45f, 0.07f, kWhite, 7);
             f.Star(0.86f, 0.4f, 0.07f, kWhite, 7);
             f.Star(0.75f, 0.8f, 0.07f, kWhite, 7);
         }},
        {"be",
         [](Flag& f) {
             f.Pales({kBlack, kYellow, kRed});
         }},
        {"br",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kGreen);
             f.Shape({{0.08f, 0.5f}, {0.5f, 0.1f}, {0.92f, 0.5f}, {0.5f, 0.9f}}, kYellow);
             f.Disc(0.5f, 0.5f, 0.22f, kNavy);
         }},
        {"ca",
         [](Flag& f) {
             // The weights put the seams at a quarter and three quarters of the width, so the
             // white pale is as wide as both red ones together.
             f.Pales({kRed, kWhite, kRed}, {1, 2, 1});
             f.Star(0.5f, 0.5f, 0.3f, kRed, 11);
         }},
        {"ch",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kRed);
             // The short arm length keeps this cross clear of the edges: it spans 19.2 px and is
             // 5.76 px thick.
             f.Cross(0.5f, 0.18f, kWhite, 0.6f);
         }},
        {"cl",
         [](Flag& f) {
             f.Stripes({kWhite, kRed});
             // On the whole flag this is 16.32 by 16 px, so nearly square, and the star sits at
             // its middle.
             f.Box(0, 0, 0.34f, 0.5f, kBlue);
             f.Star(0.17f, 0.25f, 0.14f, kWhite);
         }},
        {"cn",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kRed);
             f.Star(0.17f, 0.27f, 0.16f, kYellow);
             f.Star(0.34f, 0.1f, 0.05f, kYellow);
             f.Star(0.4f, 0.22f, 0.05f, kYellow);
             f.Star(0.4f, 0.38f, 0.05f, kYellow);
             f.Star(0.34f, 0.5f, 0.05f, kYellow);
         }},
        {"co",
         [](Flag& f) {
             // The first stripe has half of the total weight and fills the upper half.
             f.Stripes({kYellow, kBlue, kRed}, {2, 1, 1});
         }},
        {"cz",
         [](Flag& f) {
             f.Stripes({kWhite, kRed});
             // The triangle must follow the stripes, as its point covers their seam as far as the
             // middle.
             f.Shape({{0, 0}, {0.5f, 0.5f}, {0, 1}}, kBlue);
         }},
        {"de",
         [](Flag& f) {
             f.Stripes({kBlack, kRed, kGold});
         }},
        {"dk",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kRed);
             f.Cross(kNordic, 0.2f, kWhite);
         }},
        {"eg",
         [](Flag& f) {
             f.Stripes({kRed, kWhite, kBlack});
             f.Disc(0.5f, 0.5f, 0.1f, kGold);
         }},
        {"es",
         [](Flag& f) {
             f.Stripes({kRed, kYellow, kRed}, {1, 2, 1});
             f.Box(0.24f, 0.38f, 0.34f, 0.62f, kRed);
         }},
        {"fi",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kWhite);
             f.Cross(kNordic, 0.24f, kBlue);
         }},
        {"fr",
         [](Flag& f) {
             f.Pales({kBlue, kWhite, kRed});
         }},
        {"gb", [](Flag& f) { f.UnionFlag(); }},
        {"gr",
         [](Flag& f) {
             f.Stripes({kBlue, kWhite, kBlue, kWhite, kBlue, kWhite, kBlue, kWhite, kBlue});
             // Five ninths of the height ends the box exactly on the seam below the fifth of nine
             // stripes.
             f.Box(0, 0, 0.37f, 5.f / 9.f, kBlue);
             f.Within(0, 0, 0.37f, 5.f / 9.f, [&f] { f.Cross(0.5f, 0.2f, kWhite); });
         }},
        {"hu",
         [](Flag& f) {
             f.Stripes({kRed, kWhite, kGreen});
         }},
        {"id",
         [](Flag& f) {
             f.Stripes({kRed, kWhite});
         }},
        {"ie",
         [](Flag& f) {
             f.Pales({kGreen, kWhite, kOrange});
         }},
        {"il",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kWhite);
             f.Box(0, 0.1f, 1, 0.22f, kBlue);
             f.Box(0, 0.78f, 1, 0.9f, kBlue);
             f.Star(0.5f, 0.5f, 0.2f, kBlue, 6);
             // A smaller white star on the same centre hollows out the blue one, leaving just its
             // outline.
             f.Star(0.5f, 0.5f, 0.11f, kWhite, 6);
         }},
        {"in",
         [](Flag& f) {
             f.Stripes({kOrange, kWhite, kGreen});
             f.Ring(0.5f, 0.5f, 0.12f, 0.05f, kNavy);
             f.Disc(0.5f, 0.5f, 0.035f, kNavy);
         }},
        {"it",
         [](Flag& f) {
             f.Pales({kGreen, kWhite, kRed});
         }},
        {"jp",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kWhite);
             f.Disc(0.5f, 0.5f, 0.3f, kRed);
         }},
        {"kr",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kWhite);
             f.Disc(0.5f, 0.5f, 0.25f, kBlue);
             // The red half covers the upper part of the full blue disc, so the two meet on the
             // centre line without a gap.
             f.UpperHalfDisc(0.5f, 0.5f, 0.25f, kRed);
             f.Shape({{0.14f, 0.22f}, {0.22f, 0.1f}, {0.27f, 0.14f}, {0.19f, 0.26f}}, kBlack);
             f.Shape({{0.86f, 0.22f}, {0.78f, 0.1f}, {0.73f, 0.14f}, {0.81f, 0.26f}}, kBlack);
             f.Shape({{0.14f, 0.78f}, {0.22f, 0.9f}, {0.27f, 0.86f}, {0.19f, 0.74f}}, kBlack);
             f.Shape({{0.86f, 0.78f}, {0.78f, 0.9f}, {0.73f, 0.86f}, {0.81f, 0.74f}}, kBlack);
         }},
        {"mx",
         [](Flag& f) {
             f.Pales({kDarkGreen, kWhite, kRed});
             f.Disc(0.5f, 0.5f, 0.12f, kBrown);
         }},
        {"my",
         [](Flag& f) {
             f.Stripes({kRed, kWhite, kRed, kWhite, kRed, kWhite, kRed, kWhite, kRed, kWhite, kRed,
                        kWhite, kRed, kWhite});
             // A height of 0.57 is close to 8/14, the seam below the eighth stripe.
             f.Box(0, 0, 0.5f, 0.57f, kNavy);
             f.Crescent(0.2f, 0.28f, 0.19f, 0.35f, kYellow);
             f.Star(0.36f, 0.28f, 0.12f, kYellow, 7);
         }},
        {"ng",
         [](Flag& f) {
             f.Pales({kGreen, kWhite, kGreen});
         }},
        {"nl",
         [](Flag& f) {
             f.Stripes({kRed, kWhite, kBlue});
         }},
        {"no",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kRed);
             f.Cross(kNordic, 0.28f, kWhite);
             // Narrower than the white cross by 0.14, which leaves 2.24 px of white on each side.
             f.Cross(kNordic, 0.14f, kNavy);
         }},
        {"nz",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kBlue);
             f.Within(0, 0, 0.5f, 0.5f, [&f] { f.UnionFlag(); });
             f.Star(0.75f, 0.25f, 0.08f, kRed);
             f.Star(0.65f, 0.5f, 0.08f, kRed);
             f.Star(0.86f, 0.45f, 0.08f, kRed);
             f.Star(0.75f, 0.8f, 0.09f, kRed);
         }},
        {"pe",
         [](Flag& f) {
             f.Pales({kRed, kWhite, kRed});
         }},
        {"ph",
         [](Flag& f) {
             f.Stripes({kBlue, kRed});
             f.Shape({{0, 0}, {0.45f, 0.5f}, {0, 1}}, kWhite);
             f.Disc(0.14f, 0.5f, 0.09f, kYellow);
         }},
        {"pk",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kDarkGreen);
             f.Box(0, 0, 0.25f, 1, kWhite);
             f.Crescent(0.6f, 0.52f, 0.3f, 0.35f, kWhite);
             f.Star(0.72f, 0.4f, 0.1f, kWhite);
         }},
        {"pl",
         [](Flag& f) {
             f.Stripes({kWhite, kRed});
         }},
        {"pt",
         [](Flag& f) {
             f.Pales({kDarkGreen, kRed}, {2, 3});
             // The 2 to 3 weights put the seam at 0.4 of the width, so the ring and the shapes
             // within it are centred on that seam. Changing the weights means moving them too.
             f.Ring(0.4f, 0.5f, 0.2f, 0.08f, kYellow);
             f.Disc(0.4f, 0.5f, 0.13f, kRed);
             f.Box(0.34f, 0.4f, 0.46f, 0.62f, kWhite);
         }},
        {"ro",
         [](Flag& f) {
             f.Pales({kBlue, kYellow, kRed});
         }},
        {"ru",
         [](Flag& f) {
             f.Stripes({kWhite, kBlue, kRed});
         }},
        {"sa",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kDarkGreen);
             f.Box(0.25f, 0.3f, 0.75f, 0.4f, kWhite);
             f.Box(0.22f, 0.62f, 0.78f, 0.68f, kWhite);
         }},
        {"se",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kBlue);
             f.Cross(kNordic, 0.2f, kYellow);
         }},
        {"sg",
         [](Flag& f) {
             f.Stripes({kRed, kWhite});
             f.Crescent(0.17f, 0.25f, 0.17f, 0.35f, kWhite);
             f.Star(0.3f, 0.25f, 0.06f, kWhite);
         }},
        {"th",
         [](Flag& f) {
             // The middle stripe weighs 2 of 6, so it takes the third of the height from 1/3 to
             // 2/3.
             f.Stripes({kRed, kWhite, kNavy, kWhite, kRed}, {1, 1, 2, 1, 1});
         }},
        {"tr",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kRed);
             f.Crescent(0.38f, 0.5f, 0.26f, 0.3f, kWhite);
             f.Star(0.58f, 0.5f, 0.12f, kWhite);
         }},
        {"ua",
         [](Flag& f) {
             f.Stripes({kBlue, kYellow});
         }},
        {"us",
         [](Flag& f) {
             f.Stripes({kRed, kWhite, kRed, kWhite, kRed, kWhite, kRed, kWhite, kRed, kWhite, kRed,
                        kWhite, kRed});
             // Seven thirteenths of the height ends the box on the seam below the seventh stripe.
             f.Box(0, 0, 0.42f, 7.f / 13.f, kNavy);
             for (int row = 0; row < 3; ++row) {
                 for (int column = 0; column < 4; ++column) {
                     // Twelve dots stand for the stars. The odd row moves right by 0.047, about
                     // half the column step of 0.095, which staggers the rows.
                     f.Disc(0.07f + 0.095f * static_cast<float>(column) + 0.047f * (row % 2),
                            0.1f + 0.16f * static_cast<float>(row), 0.035f, kWhite);
                 }
             }
         }},
        {"vn",
         [](Flag& f) {
             f.Box(0, 0, 1, 1, kRed);
             f.Star(0.5f, 0.5f, 0.3f, kYellow);
         }},
        {"za",
         [](Flag& f) {
             f.Stripes({kRed, kBlue});
             // The four shapes go from widest to narrowest, each leaving a border of the one
             // beneath. Along the horizontal arm white spans 0.36 to 0.64 and green 0.42 to 0.58,
             // so 1.92 px of white shows on each side. The white corners at t -0.05 and 1.05 lie
             // off the flag, which carries its border out through the edge.
             f.Shape(
                 {{0, -0.05f}, {0.5f, 0.36f}, {1, 0.36f}, {1, 0.64f}, {0.5f, 0.64f}, {0, 1.05f}},
                 kWhite);
             f.Shape(
                 {{0, 0.08f}, {0.45f, 0.42f}, {1, 0.42f}, {1, 0.58f}, {0.45f, 0.58f}, {0, 0.92f}},
                 kGreen);
             f.Shape({{0, 0.2f}, {0.33f, 0.5f}, {0, 0.8f}}, kGold);
             f.Shape({{0, 0.27f}, {0.26f, 0.5f}, {0, 0.73f}}, kBlack);
         }},
    };
    return paintings;
}

}  // namespace
}  // namespace detail

std::vector<std::string_view> Codes() {
    std::vector<std::string_view> codes;
    for (const auto& entry : detail::Paintings()) {
        // The views point into the keys of the static table, so callers may keep them. The map's
        // ordering makes the codes come out sorted.
        codes.push_back(entry.first);
    }
    return codes;
}

std::shared_ptr<Sprite> Paint(std::string_view code) {
    const auto& paintings = detail::Paintings();
    // The search is exact, so an upper-case code is not found and gives null.
    const auto found = paintings.find(code);
    if (found == paintings.end()) {
        return nullptr;
    }
    detail::Flag flag;
    // The recipe needs a fresh Flag, since it starts from an empty canvas and the whole flag as
    // its region.
    found->second(flag);
    return flag.Finish("Flags/" + std::string(code));
}

void RegisterFlags() {
    for (std::string_view code : Codes()) {
        // All flags are painted here, up front. The codes come from the table itself, so Paint
        // does not return null for them, and the resource name matches the name Paint gives the
        // sprite.
        Resources::RegisterSprite("Flags/" + std::string(code), Paint(code));
    }
}

}  // namespace aero::FlagPainter
