/*
 * Tests the checked double operations. Each failing input must raise the expected condition and
 * operation without a grid point, finite results must equal the plain operator's, underflow must
 * give the subnormal or zero, and the developer text must name the point.
 */
#include "arith.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace vorniscale {
namespace {

constexpr double maxDouble = std::numeric_limits<double>::max();

// One call that must throw: its label, the call, and the condition and operation the error must
// carry.
struct FailureCase {
    const char* name;
    std::function<double()> operation;
    ArithCondition condition;
    ArithOperation op;
};

class CheckedFailure : public testing::TestWithParam<FailureCase> {};

// Reaching the line after the call means nothing was thrown, and the value it gave is reported. A
// plain call has no grid point to carry.
TEST_P(CheckedFailure, RaisesItsCondition) {
    const auto& c = GetParam();
    try {
        const double value = c.operation();
        ADD_FAILURE() << c.name << " gave " << value;
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(error.condition(), c.condition) << c.name;
        EXPECT_EQ(error.operation(), c.op) << c.name;
        EXPECT_FALSE(error.gridPoint().has_value());
    }
}

// Zero to a negative power counts as a division by zero even when the exponent is fractional, and
// 0.5^-2000 overflows as a power although the base is below one.
INSTANTIATE_TEST_SUITE_P(
    Conditions, CheckedFailure,
    testing::Values(
        FailureCase{"product overflow", [] { return checkedProduct(1e300, 1e10); },
                    ArithCondition::Overflow, ArithOperation::Product},
        FailureCase{"negative product overflow", [] { return checkedProduct(-1e300, 1e10); },
                    ArithCondition::Overflow, ArithOperation::Product},
        FailureCase{"quotient by zero", [] { return checkedQuotient(1, 0); },
                    ArithCondition::DivisionByZero, ArithOperation::Quotient},
        FailureCase{"zero by zero", [] { return checkedQuotient(0, 0); },
                    ArithCondition::InvalidOperation, ArithOperation::Quotient},
        FailureCase{"quotient overflow", [] { return checkedQuotient(1e300, 1e-10); },
                    ArithCondition::Overflow, ArithOperation::Quotient},
        FailureCase{"negative base, fractional exponent", [] { return checkedPower(-0.5, 0.5); },
                    ArithCondition::InvalidOperation, ArithOperation::Power},
        FailureCase{"zero to a negative power", [] { return checkedPower(0, -1); },
                    ArithCondition::DivisionByZero, ArithOperation::Power},
        FailureCase{"zero to a negative fractional power", [] { return checkedPower(0, -0.5); },
                    ArithCondition::DivisionByZero, ArithOperation::Power},
        FailureCase{"power overflow", [] { return checkedPower(10, 400); },
                    ArithCondition::Overflow, ArithOperation::Power},
        FailureCase{"small base, large negative exponent", [] { return checkedPower(0.5, -2000); },
                    ArithCondition::Overflow, ArithOperation::Power},
        FailureCase{"exponential overflow", [] { return checkedExp(709.79); },
                    ArithCondition::Overflow, ArithOperation::Exponential},
        FailureCase{"sum overflow", [] { return checkedSum(maxDouble, maxDouble); },
                    ArithCondition::Overflow, ArithOperation::Sum}));

// Equality with the unchecked operator shows that the checked result is the same rounded double. A
// negative base is allowed with a whole exponent, and any base to the power 0, zero included,
// gives 1.
TEST(CheckedArithmetic, FiniteResultsAreTheNearestDouble) {
    EXPECT_EQ(checkedProduct(0.1, 3), 0.1 * 3);
    EXPECT_EQ(checkedQuotient(1, 3), 1.0 / 3);
    EXPECT_EQ(checkedSum(0.1, 0.2), 0.1 + 0.2);
    EXPECT_EQ(checkedExp(709.782712893384), std::exp(709.782712893384));
    EXPECT_EQ(checkedExp(709), 8.218407461554972e307);
    EXPECT_EQ(checkedPower(-0.5, 3), -0.125);
    EXPECT_EQ(checkedPower(-0.5, -2), 4);
    EXPECT_EQ(checkedPower(0, 0), 1);
    EXPECT_EQ(checkedPower(-7, 0), 1);
    EXPECT_EQ(checkedPower(0, 3), 0);
}

// Results too small for a double come back as zero or subnormals: e^-745.13 is the smallest
// subnormal, and 1e-300 squared is 0.
TEST(CheckedArithmetic, UnderflowIsNoFailure) {
    EXPECT_EQ(checkedExp(-800), 0);
    EXPECT_EQ(checkedExp(-745.13), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(checkedProduct(1e-300, 1e-300), 0);
    EXPECT_EQ(checkedPower(0.001, 200), 0);
    EXPECT_TRUE(std::fpclassify(checkedQuotient(1e-300, 1e10)) == FP_SUBNORMAL);
}

TEST(CheckedArithmetic, ErrorTextNamesConditionOperationAndPoint) {
    const ArithmeticError error =
        ArithmeticError(ArithCondition::Overflow, ArithOperation::Exponential).at(709.7829);
    // what() prints z with 17 significant digits, unlike the user's report, which writes the
    // shortest form.
    EXPECT_STREQ(error.what(), "overflow in the exponential at z = 709.78290000000004");
    ASSERT_TRUE(error.gridPoint().has_value());
    EXPECT_EQ(*error.gridPoint(), 709.7829);
}

}  // namespace
}  // namespace vorniscale
