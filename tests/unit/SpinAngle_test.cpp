// The spin keeps turning the cube by the same step however long the saver runs.
#include <gtest/gtest.h>

#include <cmath>

#include "glform/GLFormSCR.h"

namespace {

// Step of one tick: interval 10 ms x speed x 0.01 degrees.
double Step(float speed) { return 10 * static_cast<double>(speed) * 0.01; }

double TurnedBy(float before, float after) {
    double d = std::fmod(static_cast<double>(after) - before + 360.0, 360.0);
    return d;
}

TEST(SpinAngle, AWeekOfTicksStillTurnsByTheSameStep) {
    const long ticksPerWeek = 100L * 60 * 60 * 24 * 7;  // 100 ticks a second
    float phi = 0, theta = 0;
    for (long i = 0; i < ticksPerWeek; ++i) {
        phi = TGLForm::AdvanceAngle(phi, Step(10));
        theta = TGLForm::AdvanceAngle(theta, Step(1));
    }
    ASSERT_GE(phi, 0.0f);
    ASSERT_LT(phi, 360.0f);
    ASSERT_GE(theta, 0.0f);
    ASSERT_LT(theta, 360.0f);
    float nextPhi = TGLForm::AdvanceAngle(phi, Step(10));
    float nextTheta = TGLForm::AdvanceAngle(theta, Step(1));
    EXPECT_NEAR(TurnedBy(phi, nextPhi), 1.0, 1e-4);
    EXPECT_NEAR(TurnedBy(theta, nextTheta), 0.1, 1e-4);
}

TEST(SpinAngle, StaysWithinAFullTurnBothWays) {
    struct Case {
        float angle;
        double step;
        float expected;
    } cases[] = {
        {359.5f, 1.0, 0.5f}, {0.5f, -1.0, 359.5f}, {0, 0.1, 0.1f}, {1, 0.5, 1.5f}, {0, -360.0, 0}, {359.99997f, 0.00002, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TGLForm::AdvanceAngle(c.angle, c.step), c.expected) << c.angle << " + " << c.step;
}

}  // namespace
