// Any text read from a box gives a finite double or an overflow in the
// conversion, and nothing else; where an independent reading with strtod is
// possible, the parse gives the same bits.
#include "arith.h"
#include "check.h"
#include "number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace vorniscale;

// The value a text must give; `overflow` when the number is beyond the
// doubles, `known` false when this reading cannot tell (long octal numbers).
struct Expected {
    // When the text holds no readable number, the empty braces elsewhere leave this true with
    // `value` 0, so the parse must then give +0.0 exactly.
    bool known = true;
    bool overflow = false;
    double value = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

Expected fromStrtod(const std::string& number) {
    // Built once per process, this C locale makes strtod_l take '.' as the decimal point whatever
    // locale the fuzzer's environment sets.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    char* end = nullptr;
    const double value = strtod_l(number.c_str(), &end, cLocale);
    // The number string is built only from characters strtod accepts, so stopping early means this
    // reading and strtod disagree on the grammar.
    FUZZ_REQUIRE(end == number.c_str() + number.size(), "strtod stopped early in \"%s\"",
                 number.c_str());
    // Overflow is judged by strtod returning an infinity; an underflow gives zero or a subnormal,
    // which counts as an ordinary finite value.
    return {true, std::isinf(value), value};
}

// Handles text that begins with '&'. "&H" digits go to strtod as a C hex literal, so "&H1F"
// becomes "0x1F" and reads 31; any other letter after '&', or none, reads as zero.
Expected radixReading(const std::string& s) {
    if (s.size() < 2) return {};
    std::size_t end = 2;
    if (s[1] == 'h' || s[1] == 'H') {
        while (end < s.size() && isHexDigit(s[end])) ++end;
        if (end == 2) return {};
        return fromStrtod("0x" + s.substr(2, end - 2));
    }
    if (s[1] == 'o' || s[1] == 'O') {
        while (end < s.size() && s[end] >= '0' && s[end] <= '7') ++end;
        if (end == 2) return {};
        // Leading zeros are skipped, but the last digit is always kept: "&O0007" leaves one digit
        // '7', and "&O000" leaves one '0'.
        std::size_t first = 2;
        while (first + 1 < end && s[first] == '0') ++first;
        // Up to 21 octal digits fit in 63 bits, whose conversion to double
        // the hardware rounds correctly.
        if (end - first > 21) return {false};
        std::uint64_t value = 0;
        // With at most 21 digits the value stays below 8^21 = 2^63, so this cannot wrap.
        for (std::size_t i = first; i < end; ++i) value = value * 8 + (s[i] - '0');
        return {true, false, static_cast<double>(value)};
    }
    return {};
}

Expected reading(std::string_view text) {
    // Spaces, tabs and newlines are dropped anywhere in the text, not only at its ends: "- 1 . 5e
    // 2" reads as "-1.5e2", which is -150.
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
    if (!s.empty() && s[0] == '&') return radixReading(s);

    std::size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) number.push_back(s[i++]), ++digits;
    if (i < s.size() && s[i] == '.') {
        number.push_back(s[i++]);
        while (i < s.size() && isDigit(s[i])) number.push_back(s[i++]), ++digits;
    }
    // Without any digit ("+", ".", "e5") the text reads as zero.
    if (digits == 0) return {};
    // The exponent counts only when a digit follows 'e' and its optional sign. "1e" and "1e+" read
    // as 1, because the mantissa is passed on alone. The `i + 1` test keeps `s[j]` inside the
    // string.
    if (i + 1 < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (s[j] == '+' || s[j] == '-') ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            number += s.substr(i, j - i);
        }
    }
    return fromStrtod(number);
}

// Comparing the bytes tells -0.0 from +0.0, which `==` would call equal.
bool sameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

}  // namespace

// The expected reading is worked out first. The parse may then only return a finite value or throw
// a conversion overflow, and any other outcome stops the fuzzer through FUZZ_REQUIRE.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Expected expected = reading(text);
    try {
        const double value = leadingNumber(text);
        // When `known` is false, as for octal numbers of more than 21 digits, only finiteness is
        // checked.
        FUZZ_REQUIRE(std::isfinite(value), "parse gave %a", value);
        FUZZ_REQUIRE(!expected.known || !expected.overflow, "parse gave %a for an overflow",
                     value);
        FUZZ_REQUIRE(!expected.known || sameBits(value, expected.value),
                     "parse gave %a, strtod %a", value, expected.value);
    } catch (const ArithmeticError& error) {
        FUZZ_REQUIRE(error.condition() == ArithCondition::Overflow &&
                         error.operation() == ArithOperation::Conversion,
                     "parse failed with %s", error.what());
        FUZZ_REQUIRE(!expected.known || expected.overflow,
                     "parse failed with %s, strtod gave %a", error.what(), expected.value);
    } catch (const std::exception& error) {
        FUZZ_REQUIRE(false, "parse threw %s", error.what());
    } catch (...) {
        FUZZ_REQUIRE(false, "parse threw something that is not an exception");
    }
    // libFuzzer requires the entry point to return 0.
    return 0;
}
