/*
 * Tests the fixed-step integration from box texts to the shown result. It covers how many grid
 * points a range yields, the exact value of each integrand, the order in which an integrand's
 * operations fail and the point they name, the sum's overflow, and the refusal of grids that would
 * stop advancing near 2^34. Grids start startOffset (0.0001) above z1 and move by 0.000001 per
 * point, and the counts below rely on both.
 */
#include "integration.h"
#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace vorniscale {
namespace {

using K = IntegrandKind;

IntegrationInput input(double z1, double z2, double n, double a) { return {z1, z2, n, a}; }

// The sum of `count` terms of stepSize, added one by one: what the fixed-step
// sum must give when the integrand is 1 at every grid point.
double repeatedStep(long count) {
    // Adds the step once per point in sequence, so the rounding builds up as it does in the
    // summing loop; count * gridStep need not give the same bits.
    double sum = 0;
    for (long i = 0; i < count; ++i) sum = gridStep + sum;
    return sum;
}

// A range and the number of grid points it must give.
struct GridCase {
    const char* name;
    double z1, z2;
    long points;
};

class GridPoints : public testing::TestWithParam<GridCase> {};

// With a = 0 and n = 0 the second integrand is 1 at every point, so the sum
// is exactly that of `points` terms of the step.
TEST_P(GridPoints, SumHasOneTermPerGridPoint) {
    const auto& c = GetParam();
    StepSumState state;
    const double sum = fixedStepSum(K::PowerTimesExponential, input(c.z1, c.z2, 0, 0), state);
    EXPECT_EQ(sum, repeatedStep(c.points)) << c.name;
    EXPECT_EQ(state.sumOfTerms, sum);
    EXPECT_EQ(state.stepSize, 0.000001);
}

// The last point depends on how the accumulated z rounds near z2: 0 to 1 gives 999900 points, but
// 1 to 2 gives 999901. A z2 equal to the first point, 0.0001 above z1, still counts it. Near 2^33
// one step of 0.000001 rounds up to one spacing, 2^-19, so an interval of 1 holds about 2^19
// points, less those skipped by the offset.
INSTANTIATE_TEST_SUITE_P(
    Counts, GridPoints,
    testing::Values(GridCase{"0 to 1", 0, 1, 999900}, GridCase{"1 to 2", 1, 2, 999901},
                    GridCase{"0 to 2", 0, 2, 1999901}, GridCase{"-1 to 1", -1, 1, 1999900},
                    GridCase{"empty interval", 1, 1, 0}, GridCase{"z2 below z1", 2, 1, 0},
                    GridCase{"just short of one point", 0, 0.0000999, 0},
                    GridCase{"one point at 0.0001", 0, 0.0001, 1},
                    GridCase{"one point at 1.0001", 1, 1.0001, 1},
                    GridCase{"advance 2^-19 at 2^33", 8589934592.0, 8589934593.0, 524237}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes "_".
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(FixedStepSum, FirstPointFromMinusOffsetIsExactlyZero) {
    // Kind 3 with n > 0 divides by 0^n = 0 at the first point, which must be 0.
    StepSumState state;
    try {
        // -0.0001 + 0.0001 is exactly 0, so the first grid point is z = 0 and the divisor z^1 is
        // 0.
        fixedStepSum(K::ExponentialOverPower, input(-0.0001, 1, 1, 1), state);
        FAIL() << "no failure";
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(error.condition(), ArithCondition::DivisionByZero);
        EXPECT_EQ(error.operation(), ArithOperation::Quotient);
        EXPECT_EQ(*error.gridPoint(), 0.0);
    }
}

// Four box texts as typed, the integrand kind, and the text the result label must show.
struct ResultCase {
    const char* name;
    K kind;
    const char *z1, *z2, *n, *a;
    const char* shown;
};

class ShownResult : public testing::TestWithParam<ResultCase> {};

// From the four box texts to the result label's text.
TEST_P(ShownResult, BoxesToResultText) {
    const auto& c = GetParam();
    // Each box goes through leadingNumber as the window reads it, so an empty or non-numeric text
    // is 0.
    const IntegrationInput in{leadingNumber(c.z1), leadingNumber(c.z2), leadingNumber(c.n),
                              leadingNumber(c.a)};
    StepSumState state;
    EXPECT_EQ(formatResult(fixedStepSum(c.kind, in, state), "."), c.shown) << c.name;
    // A second run from a used state gives the same bits.
    const double first = state.sumOfTerms;
    // fixedStepSum must reset the state it is given, or the earlier sum would leak into the second
    // result.
    EXPECT_EQ(fixedStepSum(c.kind, in, state), first) << c.name;
}

// The row at 2^33 shows 0.52424: 524237 points times 0.000001 is about 0.524237, rounded to five
// decimals. "abc" and the empty boxes read as 0, so z1 = z2 = 0 and no point is summed.
INSTANTIATE_TEST_SUITE_P(
    Results, ShownResult,
    testing::Values(
        ResultCase{"kind 1", K::Exponential, "0", "1", "", "1", "1.71818"},
        ResultCase{"kind 1 ignores n", K::Exponential, "0", "1", "-7.5", "1", "1.71818"},
        ResultCase{"kind 2", K::PowerTimesExponential, "0", "1", "1", "1", "1"},
        ResultCase{"kind 3", K::ExponentialOverPower, "1", "2", "1", "1", "3.05885"},
        ResultCase{"grid at 2^33", K::PowerTimesExponential, "8589934592", "8589934593", "0",
                   "0", "0.52424"},
        ResultCase{"no grid point", K::Exponential, "1", "1", "", "1", "0"},
        ResultCase{"texts that are not numbers", K::Exponential, "abc", "", "", "", "0"}));

// Kind 2 with n = 1 and a = 1 sums z e^z over 0 to 1, whose integral is 1, and the fixed-step sum
// falls just short at 0.9999986.
TEST(FixedStepSum, KindOneSumToSevenDigits) {
    StepSumState state;
    EXPECT_NEAR(fixedStepSum(K::Exponential, input(0, 1, 0, 1), state), 1.718181, 5e-7);
    EXPECT_NEAR(fixedStepSum(K::PowerTimesExponential, input(0, 1, 1, 1), state), 0.9999986,
                5e-8);
    EXPECT_NEAR(fixedStepSum(K::ExponentialOverPower, input(1, 2, 1, 1), state), 3.058848, 5e-7);
}

// A single evaluation at z with n and a; z1 and z2 play no part.
struct ValueCase {
    const char* name;
    K kind;
    double z, n, a;
    double expected;
};

class IntegrandValue : public testing::TestWithParam<ValueCase> {};

TEST_P(IntegrandValue, ExactToTheLastBit) {
    const auto& c = GetParam();
    EXPECT_EQ(integrandValue(c.kind, c.z, input(0, 0, c.n, c.a)), c.expected) << c.name;
}

// The expected values show kind 1 as a·e^z with n unused, kind 2 as z^n·e^(a z) and kind 3 as e^(a
// z)/z^n. For kind 2 at z = 0.5, n = 2 and a = 1, that is 0.25·e^0.5 = 0.41218...; for kind 3 near
// 0, e^0.000001 / 10^-12 gives 1000001000000.5. With a = 0, kind 1 gives 0 even at the edge of
// e^z's range.
INSTANTIATE_TEST_SUITE_P(
    Values, IntegrandValue,
    testing::Values(
        ValueCase{"kind 1 is a times e^z", K::Exponential, 1, 99, 2, 5.43656365691809},
        ValueCase{"kind 1 with a = 0", K::Exponential, 709.782712893384, 0, 0, 0},
        ValueCase{"kind 1 underflow", K::Exponential, -800, 0, 5, 0},
        ValueCase{"kind 2", K::PowerTimesExponential, 0.5, 2, 1, 0.41218031767503205},
        ValueCase{"kind 3", K::ExponentialOverPower, 2, 1, -1, 0.06766764161830635},
        ValueCase{"kind 2, n = 0", K::PowerTimesExponential, -1.5, 0, 1, 0.22313016014842982},
        ValueCase{"kind 3, n = 0", K::ExponentialOverPower, -1.5, 0, 1, 0.22313016014842982},
        ValueCase{"kind 2, 0^0", K::PowerTimesExponential, 0, 0, 1, 1},
        ValueCase{"kind 2, a = 0", K::PowerTimesExponential, 2, 3, 0, 8},
        ValueCase{"kind 3, a = 0", K::ExponentialOverPower, 2, 3, 0, 0.125},
        ValueCase{"kind 2, negative z", K::PowerTimesExponential, -2, 3, 0, -8},
        ValueCase{"kind 2, odd n", K::PowerTimesExponential, -0.5, 3, 2, -0.04598493014643029},
        ValueCase{"kind 3, odd n", K::ExponentialOverPower, -0.5, 3, 2, -2.9430355293715387},
        ValueCase{"kind 2, n = -2", K::PowerTimesExponential, -0.5, -2, 2, 1.4715177646857693},
        ValueCase{"kind 2, n = 0.5", K::PowerTimesExponential, 0.5, 0.5, 2, 1.9221155140795585},
        ValueCase{"kind 2 at z = 0", K::PowerTimesExponential, 0, 2, 1, 0},
        ValueCase{"kind 3 near 0", K::ExponentialOverPower, 0.000001, 2, 1, 1000001000000.5},
        ValueCase{"kind 2 just below overflow", K::PowerTimesExponential, 10, 300, 1,
                  2.2026465794806717e304}));

// An input that must fail, with the condition and operation the error must name.
struct IntegrandFailure {
    const char* name;
    K kind;
    double z, n, a;
    ArithCondition condition;
    ArithOperation operation;
};

class IntegrandFails : public testing::TestWithParam<IntegrandFailure> {};

// Each failure must be found both by the single evaluation and by the loop,
// with the same condition, operation and grid point.
TEST_P(IntegrandFails, SameErrorAloneAndInTheLoop) {
    const auto& c = GetParam();
    // Both paths must tag the error with z itself.
    const auto check = [&](const ArithmeticError& error) {
        EXPECT_EQ(error.condition(), c.condition) << c.name;
        EXPECT_EQ(error.operation(), c.operation) << c.name;
        ASSERT_TRUE(error.gridPoint().has_value()) << c.name;
        EXPECT_EQ(*error.gridPoint(), c.z) << c.name;
    };
    try {
        integrandValue(c.kind, c.z, input(0, 0, c.n, c.a));
        ADD_FAILURE() << c.name << ": no failure";
    } catch (const ArithmeticError& error) {
        check(error);
    }
    // A grid whose only point is z: z1 + 0.0001 == z.
    const double z1 = c.z - startOffset;
    ASSERT_EQ(z1 + startOffset, c.z) << c.name;
    StepSumState state;
    try {
        fixedStepSum(c.kind, input(z1, c.z, c.n, c.a), state);
        ADD_FAILURE() << c.name << ": loop did not fail";
    } catch (const ArithmeticError& error) {
        check(error);
    }
}

using C = ArithCondition;
using O = ArithOperation;

// The rows fix the order of operations: in kinds 2 and 3 a·z comes first, then the exponential,
// then the power, then the final product or quotient, and the first failure is the one named. So
// e^1000 fails before 1000^-200 would underflow, and with a = -100 the power 10^400 is reported
// although e^-1000 is 0. In kind 3, 0.001^200 underflows to a zero divisor, with a = -1e9 the
// dividend is 0 too, and 0.5^1070 is a nonzero subnormal whose quotient overflows.
INSTANTIATE_TEST_SUITE_P(
    Failures, IntegrandFails,
    testing::Values(
        IntegrandFailure{"kind 1 exponential overflows although a = 0", K::Exponential, 710, 0,
                         0, C::Overflow, O::Exponential},
        IntegrandFailure{"kind 1 product", K::Exponential, 30, 0, 1e300, C::Overflow,
                         O::Product},
        IntegrandFailure{"kind 2 product a*z", K::PowerTimesExponential, 10, 1, 1e308,
                         C::Overflow, O::Product},
        IntegrandFailure{"kind 3 product a*z, negative a", K::ExponentialOverPower, 10, 1,
                         -1e308, C::Overflow, O::Product},
        IntegrandFailure{"kind 2 exponential before power", K::PowerTimesExponential, 1000,
                         -200, 1, C::Overflow, O::Exponential},
        IntegrandFailure{"kind 3 exponential before power", K::ExponentialOverPower, 1000, 200,
                         1, C::Overflow, O::Exponential},
        IntegrandFailure{"kind 2 negative base, fractional n", K::PowerTimesExponential, -0.5,
                         0.5, 1, C::InvalidOperation, O::Power},
        IntegrandFailure{"kind 3 negative base, fractional n", K::ExponentialOverPower, -0.5,
                         0.5, 1, C::InvalidOperation, O::Power},
        IntegrandFailure{"kind 2 zero to a negative n", K::PowerTimesExponential, 0, -1, 1,
                         C::DivisionByZero, O::Power},
        IntegrandFailure{"kind 3 zero to a negative n", K::ExponentialOverPower, 0, -2, 1,
                         C::DivisionByZero, O::Power},
        IntegrandFailure{"kind 2 power overflow", K::PowerTimesExponential, 10, 400, 1,
                         C::Overflow, O::Power},
        IntegrandFailure{"kind 3 power overflow hidden by e = 0", K::ExponentialOverPower, 10,
                         400, -100, C::Overflow, O::Power},
        IntegrandFailure{"kind 2 final product", K::PowerTimesExponential, 10, 300, 2,
                         C::Overflow, O::Product},
        IntegrandFailure{"kind 3 zero divisor at z = 0", K::ExponentialOverPower, 0, 1, 1,
                         C::DivisionByZero, O::Quotient},
        IntegrandFailure{"kind 3 divisor underflows to 0", K::ExponentialOverPower, 0.001, 200,
                         1, C::DivisionByZero, O::Quotient},
        IntegrandFailure{"kind 3 zero over zero", K::ExponentialOverPower, 0.001, 200, -1e9,
                         C::InvalidOperation, O::Quotient},
        IntegrandFailure{"kind 3 quotient overflow", K::ExponentialOverPower, 0.5, 1070, 1,
                         C::Overflow, O::Quotient}),
    [](const auto& info) { return "row" + std::to_string(info.index); });

TEST(FixedStepSum, SumOverflowNamesThePointWhereTheSumPassesTheLargestDouble) {
    // Near z = 1e9, z^34.231 is about 1.2e308 and nearly constant, so the
    // sum of its terms passes the largest double after about 1.5 million
    // points while every term stays finite. There the grid advances by 2^-20
    // per point, not by the step of 1e-6.
    const IntegrationInput in = input(1e9, 1e9 + 2, 34.231, 0);
    const double f = std::pow(1e9, 34.231);
    StepSumState state;
    try {
        fixedStepSum(K::PowerTimesExponential, in, state);
        FAIL() << "no overflow";
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(error.condition(), ArithCondition::Overflow);
        EXPECT_EQ(error.operation(), ArithOperation::Sum);
        ASSERT_TRUE(error.gridPoint().has_value());
        const double z = *error.gridPoint();
        // Each term is about f times the step, so the sum passes the largest double after max / f
        // / 0.000001 points, and each point lies 2^-20 further along.
        EXPECT_NEAR(z - 1e9, 1.7976931348623157e308 / f / 0.000001 * std::ldexp(1.0, -20), 0.001);
        // The sum up to the point before is kept, and this point's term is
        // what passes the largest double.
        EXPECT_TRUE(std::isfinite(state.sumOfTerms));
        // The same product and sum, done unchecked, show that adding this point's term is the step
        // that leaves the finite range.
        EXPECT_FALSE(std::isfinite(std::pow(z, 34.231) * 0.000001 + state.sumOfTerms));
    }
}

TEST(FixedStepSum, FailureNamesTheFirstFailingGridPoint) {
    // n = 0.5: the power fails at the first grid point below 0.
    StepSumState state;
    try {
        // After rounding, the first point z1 + 0.0001 is only about -0.000003, hence bounds rather
        // than an exact value.
        fixedStepSum(K::PowerTimesExponential, input(-0.0001 - 0.000003, 1, 0.5, 1), state);
        FAIL() << "no failure";
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(error.operation(), ArithOperation::Power);
        EXPECT_LT(*error.gridPoint(), 0);
        EXPECT_GT(*error.gridPoint(), -0.0000031);
    }
}

// A range, and whether fixedStepSum must refuse it as a grid that stops advancing.
struct StuckCase {
    const char* name;
    double z1, z2;
    bool refused;
};

class StuckGrid : public testing::TestWithParam<StuckCase> {};

TEST_P(StuckGrid, RefusedBeforeTheLoop) {
    const auto& c = GetParam();
    StepSumState state;
    const IntegrationInput in = input(c.z1, c.z2, 0, 0);
    // A refused grid throws before any term is added, leaving the reset sum at 0; an accepted one
    // is only put through the check.
    if (c.refused) {
        EXPECT_THROW(fixedStepSum(K::PowerTimesExponential, in, state), StuckGridError) << c.name;
        EXPECT_EQ(state.sumOfTerms, 0) << c.name;
    } else {
        EXPECT_NO_THROW(checkGridAdvances(in)) << c.name;
    }
}

// Beyond 2^34 in magnitude, adjacent doubles are 2^-18 apart, more than twice the step, so z +
// 0.000001 rounds back to z.
constexpr double two34 = 17179869184.0;

// Empty grids are accepted wherever they lie, since a z2 below z1 gives no point to get stuck on.
// A first point at exactly -2^34 advances, because moving toward zero enters the finer spacing of
// 2^-19.
INSTANTIATE_TEST_SUITE_P(
    Bounds, StuckGrid,
    testing::Values(StuckCase{"z2 at 2^34", two34 - 1, two34, true},
                    StuckCase{"whole grid beyond 2^34", 1e12, 1e12 + 1, true},
                    StuckCase{"first point below -2^34", -two34 - 1, -two34, true},
                    StuckCase{"huge z2", 0, 1e300, true},
                    StuckCase{"z2 just below 2^34", two34 - 1, two34 - 0.5, false},
                    StuckCase{"first point at -2^34 still advances", -two34 - startOffset,
                              -two34 + 0.5, false},
                    StuckCase{"empty grid beyond the bound", 1e12, 1e11, false},
                    StuckCase{"empty grid at -2^34", -1e12, -1e13, false}),
    [](const auto& info) { return "row" + std::to_string(info.index); });

TEST(StuckGrid, GridFromMinusTwo34Ends) {
    // At exactly -2^34 the grid still advances by 2^-19: this one ends.
    StepSumState state;
    // Adding the offset back must land exactly on -2^34, as the assertion checks, or the grid
    // would start from another point.
    const double z1 = -two34 - startOffset;
    ASSERT_EQ(z1 + startOffset, -two34);
    EXPECT_NO_THROW(fixedStepSum(K::PowerTimesExponential, input(z1, -two34 + 0.01, 0, 0), state));
    // About 0.01 / 2^-19 points, some 5,200, each adding 0.000001.
    EXPECT_GT(state.sumOfTerms, 0);
}

}  // namespace
}  // namespace vorniscale
