// The result format of any double: an input of exactly eight bytes is the
// double's bits, any other input a box text read with the leading-number
// parse. The text must have the "0.#####" shape, read back to the value
// within half a unit of the fifth decimal, and agree with printf's exact
// rounding (ties away from zero).
#include "arith.h"
#include "check.h"
#include "number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace vorniscale;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only the odd multiples of 1/64 lie exactly halfway between two numbers
// of five decimals (10^5 = 2^5 * 5^5); printf rounds those to even.
bool isExactTie(double magnitude) {
    if (magnitude >= 0x1p47) return false;
    const double scaled = magnitude * 64;
    return scaled == std::floor(scaled) && std::fmod(scaled, 2) == 1;
}

// The expected text, with "," as separator.
std::string expectedText(double value) {
    const double magnitude = std::fabs(value);
    std::string digits;  // the rounded value times 10^5, as decimal digits
    if (isExactTie(magnitude)) {
        // magnitude = j/64, j odd: rounded away it is (3125 j + 1) / 2 units.
        unsigned __int128 units = (static_cast<unsigned __int128>(magnitude * 64) * 3125 + 1) / 2;
        do digits.insert(digits.begin(), char('0' + int(units % 10))); while ((units /= 10) != 0);
    } else {
        char buffer[400];
        const int length = std::snprintf(buffer, sizeof buffer, "%.5f", magnitude);
        FUZZ_REQUIRE(length > 6 && length < int(sizeof buffer), "printf gave %d chars", length);
        for (int i = 0; i < length; ++i)
            if (buffer[i] != '.') digits.push_back(buffer[i]);
    }
    while (digits.size() < 6) digits.insert(digits.begin(), '0');
    std::string integer = digits.substr(0, digits.size() - 5);
    std::string fraction = digits.substr(digits.size() - 5);
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    const bool zero = integer == "0" && fraction.empty();
    std::string text = value < 0 && !zero ? "-" : "";
    text += integer;
    if (!fraction.empty()) text += "," + fraction;
    return text;
}

void checkShape(const std::string& text, double value) {
    std::size_t i = 0;
    if (!text.empty() && text[0] == '-') ++i;
    FUZZ_REQUIRE((i == 1) == (value < 0) || text == "0", "sign of \"%s\" for %a", text.c_str(),
                 value);
    const std::size_t integerStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    const std::size_t integerDigits = i - integerStart;
    FUZZ_REQUIRE(integerDigits >= 1, "no digit before the separator in \"%s\"", text.c_str());
    FUZZ_REQUIRE(integerDigits == 1 || text[integerStart] != '0', "leading zero in \"%s\"",
                 text.c_str());
    if (i < text.size()) {
        FUZZ_REQUIRE(text[i] == ',', "unexpected character in \"%s\"", text.c_str());
        const std::size_t fractionStart = ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
        FUZZ_REQUIRE(i == text.size(), "unexpected character in \"%s\"", text.c_str());
        FUZZ_REQUIRE(i - fractionStart >= 1 && i - fractionStart <= 5,
                     "fraction length in \"%s\"", text.c_str());
        FUZZ_REQUIRE(text.back() != '0', "trailing zero in \"%s\"", text.c_str());
    }
    FUZZ_REQUIRE(text != "-0", "negative zero for %a", value);
}

void checkRereads(const std::string& text, double value) {
    std::string dotted = text;
    for (char& c : dotted)
        if (c == ',') c = '.';
    const double back = leadingNumber(dotted);
    // The decimal text is within half a unit of the fifth decimal; reading
    // it back rounds once more, by at most half the spacing of the doubles.
    const double magnitude = std::fabs(value);
    const double spacing = magnitude - std::nextafter(magnitude, 0.0);
    const double slack = 2 * spacing + (magnitude > 1e10 ? magnitude * 1e-15 : 0);
    FUZZ_REQUIRE(std::fabs(back - value) <= 0.5e-5 + slack, "\"%s\" reads back as %a, not %a",
                 text.c_str(), back, value);
}

void checkFormat(double value) {
    std::string text;
    try {
        text = formatResult(value, ",");
    } catch (const std::domain_error&) {
        FUZZ_REQUIRE(!std::isfinite(value), "finite %a refused", value);
        return;
    } catch (const std::exception& error) {
        FUZZ_REQUIRE(false, "format of %a threw %s", value, error.what());
    }
    FUZZ_REQUIRE(std::isfinite(value), "non-finite %a formatted as \"%s\"", value, text.c_str());
    checkShape(text, value);
    checkRereads(text, value);
    const std::string expected = expectedText(value);
    FUZZ_REQUIRE(text == expected, "%a formatted as \"%s\", expected \"%s\"", value,
                 text.c_str(), expected.c_str());
    FUZZ_REQUIRE(formatResult(value, "\xd9\xab") ==
                     (expected.find(',') == std::string::npos
                          ? expected
                          : expected.substr(0, expected.find(',')) + "\xd9\xab" +
                                expected.substr(expected.find(',') + 1)),
                 "separator of %a", value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double value = 0;
    if (size == sizeof value) {
        std::memcpy(&value, data, sizeof value);
    } else {
        try {
            value = leadingNumber(std::string_view(reinterpret_cast<const char*>(data), size));
        } catch (const ArithmeticError&) {
            return 0;  // beyond the doubles: the parse's own target checks this
        }
    }
    checkFormat(value);
    return 0;
}
