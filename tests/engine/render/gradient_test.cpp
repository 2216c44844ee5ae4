/*
 * Checks that a gradient gives the right colour at a given time. Colour keys and alpha keys are
 * separate lists, each evaluated on its own, and the tests cover blending, stepping, times beyond
 * the outer keys and empty lists.
 */
#include "engine/render/gradient.h"

#include <gtest/gtest.h>

namespace aero::test {
namespace {

// Channels are compared one by one, so a failure names the channel's expression; what identifies
// the row of the table.
void ExpectColorNear(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what << ": " << actual;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what << ": " << actual;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what << ": " << actual;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what << ": " << actual;
}

TEST(Gradient, EvaluatesBetweenKeysAndHoldsBeyondThem) {
    // Given out of order on purpose; alpha keys deliberately at other times than colour keys.
    Gradient gradient({{Color(0, 0, 1), 0.75f}, {Color(1, 0, 0), 0.25f}, {Color(0, 1, 0), 0.5f}},
                      {{1.0f, 0.0f}, {0.0f, 1.0f}});
    struct Case {
        float t;
        Color expected;
    };
    // Sorted, the colours are red at 0.25, green at 0.5 and blue at 0.75, while alpha falls as 1 -
    // t. At 0.375 the colour is halfway from red to green and alpha is 0.625; at 0.9 blue is held
    // but alpha still falls, to 0.1.
    const Case cases[] = {
        {-1.0f, Color(1, 0, 0, 1)},     {0.0f, Color(1, 0, 0, 1)},
        {0.25f, Color(1, 0, 0, 0.75f)}, {0.375f, Color(0.5f, 0.5f, 0, 0.625f)},
        {0.5f, Color(0, 1, 0, 0.5f)},   {0.625f, Color(0, 0.5f, 0.5f, 0.375f)},
        {0.9f, Color(0, 0, 1, 0.1f)},   {2.0f, Color(0, 0, 1, 0)},
    };
    for (const Case& c : cases) {
        ExpectColorNear(gradient.Evaluate(c.t), c.expected, "t = " + std::to_string(c.t));
    }
}

TEST(Gradient, FixedModeStepsAndEmptyKeysGiveWhite) {
    Gradient steps({{Color(1, 0, 0), 0.25f}, {Color(0, 0, 1), 0.75f}}, {});
    steps.mode = Gradient::Mode::Fixed;
    struct Case {
        float t;
        Color expected;
    };
    // In fixed mode a key's colour applies up to and including its own time: 0.25 is still red,
    // 0.3 already takes the blue of the key at 0.75, and blue holds after that.
    const Case cases[] = {{0.0f, Color(1, 0, 0)},
                          {0.25f, Color(1, 0, 0)},
                          {0.3f, Color(0, 0, 1)},
                          {1.0f, Color(0, 0, 1)}};
    for (const Case& c : cases) {
        ExpectColorNear(steps.Evaluate(c.t), c.expected, "fixed, t = " + std::to_string(c.t));
    }
    ExpectColorNear(Gradient().Evaluate(0.5f), Color::White(), "no keys");
    ExpectColorNear(Gradient::TwoColor(Color(0, 0, 0, 0), Color(1, 1, 1, 1)).Evaluate(0.25f),
                    Color(0.25f, 0.25f, 0.25f, 0.25f), "two colours");
}

}  // namespace
}  // namespace aero::test
