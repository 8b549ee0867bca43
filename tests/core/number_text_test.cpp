/*
 * Tests leadingNumber and formatResult from number_text.h. Each ParseCase pairs an input text with
 * the double that leadingNumber must return, and each FormatCase pairs a double with the text
 * formatResult must produce using "." as separator. The parse cases cover leading-number reading,
 * whitespace skipping, radix prefixes, and correctly rounded edge values. A separate test expects
 * overflowing inputs to throw ArithmeticError tagged as a conversion overflow. Further tests check
 * the separator argument, the full digits of the largest double, and the rejection of non-finite
 * values with std::domain_error.
 */
#include "arith.h"
#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vorniscale {
namespace {

// One parse expectation: the raw text handed to leadingNumber and the exact double it must yield,
// compared bit-for-bit in sign as well as value.
struct ParseCase {
    const char* text;
    double expected;
};

class LeadingNumber : public testing::TestWithParam<ParseCase> {};

TEST_P(LeadingNumber, ReadsTheLeadingNumber) {
    const auto& c = GetParam();
    const double value = leadingNumber(c.text);
    EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    // EXPECT_EQ treats 0.0 and -0.0 as equal, so without this signbit check the "-0" and "-1e-400"
    // cases would pass even if the sign were lost.
    EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << '"' << c.text << '"';
}

// These cases pin down the rules: a text with no readable number gives 0, blanks, tabs and line
// feeds are skipped but "\r1" gives 0, and a sign before a radix prefix ("-&H1") gives 0. For
// example, "&H1F" reads as 1*16 + 15 = 31, and "1 2\t3\n4" reads as 1234.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumber,
    testing::Values(
        // plain decimals
        ParseCase{"0", 0}, ParseCase{"1", 1}, ParseCase{"-1", -1}, ParseCase{"+2.5", 2.5},
        ParseCase{"0.0001", 0.0001}, ParseCase{"123.456", 123.456}, ParseCase{".5", 0.5},
        ParseCase{"5.", 5}, ParseCase{"-.25", -0.25}, ParseCase{"8589934592", 8589934592.0},
        // no number at the start
        ParseCase{"", 0}, ParseCase{"-", 0}, ParseCase{".", 0}, ParseCase{"abc", 0},
        ParseCase{"+-1", 0}, ParseCase{"--1", 0}, ParseCase{"-.", 0}, ParseCase{"e5", 0},
        // reading stops at the first character that cannot continue
        ParseCase{"1,5", 1}, ParseCase{"1.2.3", 1.2}, ParseCase{"3-", 3}, ParseCase{"12abc", 12},
        ParseCase{"2e", 2}, ParseCase{"2e+", 2}, ParseCase{"2E3x", 2000}, ParseCase{"1e-2", 0.01},
        ParseCase{"1.5e+1", 15},
        // blanks, tabs and line feeds are ignored wherever they stand
        ParseCase{"  7", 7}, ParseCase{"0. 5", 0.5}, ParseCase{"1 2\t3\n4", 1234},
        ParseCase{"- 3", -3}, ParseCase{"1 e 2", 100}, ParseCase{"\r1", 0},
        // radix prefixes
        ParseCase{"&H1F", 31}, ParseCase{"&hff", 255}, ParseCase{"&O17", 15},
        ParseCase{"&o777", 511}, ParseCase{"&H", 0}, ParseCase{"&O8", 0}, ParseCase{"&X1", 0},
        ParseCase{"&HFFFFFFFFFFFFFFFFF", 295147905179352825855.0}, ParseCase{"-&H1", 0},
        // correctly rounded conversion, signed zero, underflow to subnormal or zero
        ParseCase{"0.1", 0.1}, ParseCase{"-0", -0.0},
        ParseCase{"2.2250738585072011e-308", 2.2250738585072011e-308},
        ParseCase{"4.9406564584124654e-324", 4.9406564584124654e-324},
        ParseCase{"1e-400", 0}, ParseCase{"-1e-400", -0.0},
        ParseCase{"1.7976931348623157e308", 1.7976931348623157e308}));

// Each text must make leadingNumber throw ArithmeticError. Any other exception type escapes the
// try, and gtest reports it as a failure of this test.
TEST(LeadingNumberOverflow, NumberBeyondTheDoubleRangeIsAnOverflow) {
    for (const char* text : {"1e999", "-1e999", "1.8e308", "&H1" "0000000000000000000000000000000000000000"
                             "0000000000000000000000000000000000000000000000000000000000000000000000"
                             "0000000000000000000000000000000000000000000000000000000000000000000000"
                             "0000000000000000000000000000000000000000000000000000000000000000000000"
                             "0000000000000000000000000000000000000000000000000000000000000000000000"}) {
        try {
            leadingNumber(text);
            // Reached only when leadingNumber returned normally instead of throwing.
            ADD_FAILURE() << text << " was read";
        } catch (const ArithmeticError& error) {
            EXPECT_EQ(error.condition(), ArithCondition::Overflow) << text;
            EXPECT_EQ(error.operation(), ArithOperation::Conversion) << text;
        }
    }
}

struct FormatCase {
    double value;
    const char* expected;
};

class FormatResult : public testing::TestWithParam<FormatCase> {};

// The hexfloat form shows the exact binary value of a failing input, which a rounded decimal print
// could hide.
TEST_P(FormatResult, FiveDecimalsTiesAwayFromZero) {
    EXPECT_EQ(formatResult(GetParam().value, "."), GetParam().expected)
        << std::hexfloat << GetParam().value;
}

// The expected texts show the rounding rules. 0.9999986 rounds to 1.00000 and prints as "1"
// because trailing zeros are dropped. -0.000004 rounds to zero and prints without a minus sign.
// 0.015625 is exactly 1/64, so its fifth-decimal tie rounds away from zero to "0.01563". 1e20 is
// written out in full with no exponent.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatResult,
    testing::Values(FormatCase{0, "0"}, FormatCase{-0.0, "0"}, FormatCase{1, "1"},
                    FormatCase{-3, "-3"}, FormatCase{1.718181, "1.71818"},
                    FormatCase{0.9999986, "1"}, FormatCase{3.058848, "3.05885"},
                    FormatCase{0.5, "0.5"}, FormatCase{-0.25, "-0.25"},
                    FormatCase{0.000004, "0"}, FormatCase{-0.000004, "0"},
                    FormatCase{0.000005, "0.00001"}, FormatCase{-0.000005, "-0.00001"},
                    // exact ties: 1/64 = 0.015625 and 3/64 = 0.046875
                    FormatCase{0.015625, "0.01563"}, FormatCase{-0.015625, "-0.01563"},
                    FormatCase{0.046875, "0.04688"},
                    // just below a tie stays down
                    FormatCase{0.0156249999999999, "0.01562"},
                    FormatCase{9.999995, "10"}, FormatCase{99999.999999, "100000"},
                    FormatCase{1e20, "100000000000000000000"},
                    FormatCase{-1e20, "-100000000000000000000"},
                    FormatCase{4.9406564584124654e-324, "0"},
                    FormatCase{123456.789, "123456.789"}));

TEST(FormatResultSeparator, UsesTheGivenSeparator) {
    EXPECT_EQ(formatResult(1.718181, ","), "1,71818");
    // The separator is inserted as given, even when it is several bytes long. The literal is split
    // so that the 5 is not swallowed into the preceding \x hex escape.
    EXPECT_EQ(formatResult(-2.5, "\xd9\xab"), "-2\xd9\xab" "5");
    EXPECT_EQ(formatResult(2, ","), "2");
}

TEST(FormatResultSeparator, LargestDoubleHasAllItsDigits) {
    // The largest double is about 1.797e308, so it has 309 integer digits and no fraction or sign.
    // The result length is therefore 309.
    const std::string text = formatResult(std::numeric_limits<double>::max(), ".");
    EXPECT_EQ(text.size(), 309u);
    EXPECT_EQ(text.substr(0, 17), "17976931348623157");
}

TEST(FormatResultSeparator, NonFiniteIsRejected) {
    // Both infinity and NaN must throw std::domain_error rather than produce text.
    EXPECT_THROW(formatResult(std::numeric_limits<double>::infinity(), "."), std::domain_error);
    EXPECT_THROW(formatResult(std::nan(""), "."), std::domain_error);
}

}  // namespace
}  // namespace vorniscale
