/*
 * Reads numbers from box texts and writes numbers as text. leadingNumber removes blanks, takes the
 * longest number prefix it accepts and hands a rebuilt decimal or hexadecimal string to convert.
 * convert does one correctly rounded from_chars conversion and falls back to strtod only when
 * from_chars reports the value out of range. Octal texts are first rewritten as hexadecimal so
 * that one path serves them. formatResult rounds from the double's exact decimal expansion, so no
 * second rounding happens, and shortestText gives the round-trip form.
 */
#include "number_text.h"

#include "arith.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <stdexcept>

namespace vorniscale {

namespace {

// Only space, tab and line feed are skipped; a carriage return or any other character stops the
// reading.
bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }

// Removes them anywhere, not only around the number, so "1 2.5" reads as 12.5 and "- 3" reads as
// -3.
std::string withoutBlanks(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (!isSkipped(c)) kept.push_back(c);
    return kept;
}

// strtod in the "C" locale, for the rare texts from_chars reports out of
// range: it gives the correctly rounded subnormal or zero on underflow.
double strtodC(const std::string& number) {
    // Made once, on the first call, and reused, so the process locale never changes how "." is
    // read here.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtod_l(number.c_str(), nullptr, cLocale);
}

// Takes a string built by leadingNumber or radixNumber: decimal text with an optional leading "-"
// for general, or unsigned hexadecimal digits for hex.
double convert(const std::string& number, std::chars_format format) {
    double value = 0;
    const char* first = number.data();
    const char* last = first + number.size();
    const bool negative = !number.empty() && number.front() == '-';
    const auto [end, error] = std::from_chars(first, last, value, format);
    // from_chars leaves value untouched when out of range. Hexadecimal texts are whole numbers, so
    // only overflow brings them here and HUGE_VAL stands for it; decimal texts may also underflow,
    // so strtod chooses between a subnormal, zero and an infinity.
    if (error == std::errc::result_out_of_range) {
        value = format == std::chars_format::hex ? HUGE_VAL : strtodC(number);
        if (negative && format == std::chars_format::hex) value = -value;
    }
    // Both fallbacks give an infinity on overflow, so this single test turns every too-large text
    // into a Conversion overflow.
    if (!std::isfinite(value))
        throw ArithmeticError(ArithCondition::Overflow, ArithOperation::Conversion);
    (void)end;
    return value;
}

// Octal digits re-written as hexadecimal ones of the same value, three bits
// per octal digit, so that one correctly rounded conversion serves both.
std::string octalAsHex(std::string_view octal) {
    std::string bits;
    bits.reserve(octal.size() * 3 + 3);
    for (char c : octal) {
        const int digit = c - '0';
        bits.push_back(digit & 4 ? '1' : '0');
        bits.push_back(digit & 2 ? '1' : '0');
        bits.push_back(digit & 1 ? '1' : '0');
    }
    // Zeros at the front make a whole number of nibbles without changing the value: "17" gives
    // bits 001111, padded to 00001111, hence "0f", fifteen, as octal 17 is.
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string hex;
    hex.reserve(bits.size() / 4);
    for (std::size_t i = 0; i < bits.size(); i += 4) {
        const int nibble = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 +
                           (bits[i + 2] - '0') * 2 + (bits[i + 3] - '0');
        hex.push_back("0123456789abcdef"[nibble]);
    }
    return hex;
}

double radixNumber(std::string_view rest) {
    if (rest.size() < 2) return 0;
    const char radix = rest[1];
    std::size_t end = 2;
    if (radix == 'h' || radix == 'H') {
        while (end < rest.size() && isHexDigit(rest[end])) ++end;
        // "&H" with no hexadecimal digit gives 0; the digits end at the first other character, so
        // "&H1G" reads 1.
        if (end == 2) return 0;
        return convert(std::string(rest.substr(2, end - 2)), std::chars_format::hex);
    }
    if (radix == 'o' || radix == 'O') {
        while (end < rest.size() && isOctalDigit(rest[end])) ++end;
        if (end == 2) return 0;
        return convert(octalAsHex(rest.substr(2, end - 2)), std::chars_format::hex);
    }
    return 0;
}

}  // namespace

double leadingNumber(std::string_view text) {
    const std::string rest = withoutBlanks(text);
    // A text starting with "&" is read only as a radix number, so "&5" reads 0.
    if (!rest.empty() && rest.front() == '&') return radixNumber(rest);

    std::size_t i = 0;
    std::string number;
    // A "+" is dropped, not copied, because from_chars does not accept a leading plus sign.
    if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) {
        if (rest[i] == '-') number.push_back('-');
        ++i;
    }
    std::size_t digits = 0;
    for (; i < rest.size() && isDigit(rest[i]); ++i, ++digits) number.push_back(rest[i]);
    if (i < rest.size() && rest[i] == '.') {
        number.push_back('.');
        for (++i; i < rest.size() && isDigit(rest[i]); ++i, ++digits) number.push_back(rest[i]);
    }
    // A text such as "-", "." or "-.e5" has no digit and reads as 0 before any exponent is looked
    // at.
    if (digits == 0) return 0;
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) exponent.push_back(rest[j++]);
        const std::size_t expStart = j;
        for (; j < rest.size() && isDigit(rest[j]); ++j) exponent.push_back(rest[j]);
        // The exponent is kept only when it has a digit, so "2e" and "2e+" both read as 2.
        if (j > expStart) number += exponent;
    }
    return convert(number, std::chars_format::general);
}

std::string formatResult(double value, std::string_view decimalSeparator) {
    if (!std::isfinite(value)) throw std::domain_error("formatResult: value is not finite");

    // The exact decimal expansion: a double has at most 1074 fraction digits
    // and 309 integer digits, so fixed notation with 1100 decimals is exact.
    constexpr int exactDecimals = 1100;
    std::array<char, 1 + 309 + 1 + exactDecimals + 8> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                            std::fabs(value), std::chars_format::fixed,
                                            exactDecimals);
    if (error != std::errc()) throw std::domain_error("formatResult: conversion failed");
    const std::string_view exact(buffer.data(), static_cast<std::size_t>(end - buffer.data()));

    const std::size_t point = exact.find('.');
    std::string digits(exact.substr(0, point));  // integer digits
    // digits now holds the value times 100000, truncated, as a decimal string.
    digits += exact.substr(point + 1, 5);        // five fraction digits
    // Everything past the fifth decimal is exact, so its first digit alone
    // tells whether the rest is at least half a unit: ties go away from zero.
    if (exact[point + 6] >= '5') {
        // Adds one unit in the fifth decimal, turning trailing nines into zeros. When every digit
        // was 9, a new leading 1 is needed: 9.999996 gives 999999, then 000000, then 1000000,
        // which ends as "10".
        std::size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
        if (k == 0) digits.insert(digits.begin(), '1');
        else ++digits[k - 1];
    }
    std::string integerPart = digits.substr(0, digits.size() - 5);
    std::string fraction = digits.substr(digits.size() - 5);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

    // A negative value that rounds to all zeros, such as -0.000004, loses its sign and shows as
    // "0".
    const bool isZero = fraction.empty() && integerPart.find_first_not_of('0') == std::string::npos;
    std::string result;
    if (value < 0 && !isZero) result.push_back('-');
    result += integerPart;
    if (!fraction.empty()) {
        // The separator is written only when a fraction digit survives, so 2.000001 shows as "2".
        result += decimalSeparator;
        result += fraction;
    }
    return result;
}

std::string shortestText(double value) {
    // to_chars without a format writes the shortest form that reads back as the same double;
    // 709.7829 stays "709.7829".
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace vorniscale
