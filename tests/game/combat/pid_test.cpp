/*
 * Feeds error sequences to a controller and compares its outputs with hand-worked sums of the
 * proportional, integral and derivative terms. The controller keeps an error sum and the previous
 * error between calls, so the order of the errors matters and each table row starts with a fresh
 * instance.
 */
#include "game/combat/pid.h"

#include <gtest/gtest.h>

#include <vector>

namespace aero::test {
namespace {

TEST(PID, OutputsFollowTheGainsOverAKnownErrorSequence) {
    struct Case {
        const char* what;
        float kp, ki, kd;
        float deltaTime;
        std::vector<float> errors;
        // One expected output per entry in `errors`; the loop is bounded by `errors` alone, so
        // both lists must have the same length.
        std::vector<float> outputs;
    };
    const std::vector<Case> cases = {
        {"proportional only returns the error", 1.f, 0.f, 0.f, 0.1f, {3.f, -1.5f}, {3.f, -1.5f}},
        {"integral sums error times step", 0.f, 1.f, 0.f, 0.5f, {2.f, 2.f}, {1.f, 2.f}},
        {"integral is never clamped nor decayed",
         0.f,
         1.f,
         0.f,
         1.f,
         {10.f, 10.f, 10.f, -30.f},
         {10.f, 20.f, 30.f, 0.f}},
        {"derivative starts from a previous error of 0",
         0.f,
         0.f,
         1.f,
         0.5f,
         {1.f, 3.f, 2.f},
         {2.f, 4.f, -2.f}},
        // P 2, 6, 4; I 0.25, 1, 1.5; D 0.2, 0.4, -0.2.
        {"all three", 2.f, 0.5f, 0.1f, 0.5f, {1.f, 3.f, 2.f}, {2.45f, 7.4f, 5.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PID pid(c.kp, c.ki, c.kd);
        for (std::size_t i = 0; i < c.errors.size(); ++i) {
            EXPECT_NEAR(pid.GetOutput(c.errors[i], c.deltaTime), c.outputs[i], 1e-5f)
                << "call " << i << ", error " << c.errors[i];
        }
    }
}

TEST(PID, ChangedGainsApplyToTheStateGatheredSoFar) {
    PID pid(0.f, 1.f, 0.f);
    EXPECT_FLOAT_EQ(pid.GetOutput(2.f, 0.5f), 1.f);
    pid.SetKp(1.f);
    pid.SetKd(0.5f);
    EXPECT_FLOAT_EQ(pid.Kp(), 1.f);
    EXPECT_FLOAT_EQ(pid.Ki(), 1.f);
    EXPECT_FLOAT_EQ(pid.Kd(), 0.5f);
    // P 4; I 1 + 4 × 0.5 = 3; D (4 − 2) ÷ 0.5 = 4, halved.
    EXPECT_FLOAT_EQ(pid.GetOutput(4.f, 0.5f), 4.f + 3.f + 2.f);
    // The error repeats, so the derivative is 0, and a zero Ki silences the sum gathered so far:
    // only P, 1 × 4, is left.
    pid.SetKi(0.f);
    EXPECT_FLOAT_EQ(pid.GetOutput(4.f, 0.5f), 4.f);
}

}  // namespace
}  // namespace aero::test
