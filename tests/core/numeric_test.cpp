// SPDX-License-Identifier: GPL-3.0-or-later
// The shared numeric steps: a half-line bound on an interval, and non-finite values as none.
#include "numeric.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace kadrion {
namespace {

struct BoundCase {
    double alpha, beta;     // alpha + beta t <= 0
    double lo, hi;          // the interval after narrowing [0, 10]
};

TEST(NarrowToHalfPlane, KeepsThePartOfTheIntervalOnTheRightSide)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::vector<BoundCase> cases{
        {-4, 1, 0, 4},      // t <= 4
        {4, -1, 4, 10},     // t >= 4
        {-20, 1, 0, 10},    // t <= 20: all of it
        {1, -0.5, 2, 10},   // t >= 2
        {-1, 0, 0, 10},     // -1 <= 0 always: all of it
        {1, 0, 0, -inf},    // 1 <= 0 never: nothing
        {0, 0, 0, 10},      // 0 <= 0: all of it
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alpha << " + " << c.beta << " t <= 0");
        double lo = 0;
        double hi = 10;
        narrowToHalfPlane(c.alpha, c.beta, lo, hi);
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
    }
}

TEST(FiniteOrEmpty, OnlyFiniteValuesAreValues)
{
    EXPECT_EQ(finiteOrEmpty(2.5), 2.5);
    EXPECT_EQ(finiteOrEmpty(-0.0), 0.0);
    EXPECT_FALSE(finiteOrEmpty(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(finiteOrEmpty(-std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(finiteOrEmpty(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace kadrion
