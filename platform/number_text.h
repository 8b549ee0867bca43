// Text to number and number to text, as the calculation window uses them.
#pragma once

#include <string>
#include <string_view>

namespace vorniscale {

// Reads the number at the start of a box's text.
//
// Blanks, tabs and line feeds are skipped wherever they stand. The number is
// read from the start of what remains: an optional sign, digits, an optional
// "." and digits, an optional exponent (E or e, optional sign, digits); or
// "&H" / "&O" (either case) followed by an unsigned hexadecimal / octal whole
// number. Reading stops at the first character that cannot continue the
// number; a text that does not begin with a number gives 0. "." is the only
// decimal point, whatever the locale. The conversion is correctly rounded.
//
// Throws ArithmeticError (overflow, conversion) for a number beyond the range
// of a double; a number too small becomes a subnormal or zero.
double leadingNumber(std::string_view text);

// The "0.#####" result format: the exact value of `value` rounded to five
// decimals, ties away from zero, trailing zeros dropped, no separator when no
// fraction digit is left, never exponent notation, and "0" for a negative
// value that rounds to zero. `decimalSeparator` is inserted as it stands
// (UTF-8). `value` must be finite: std::domain_error otherwise.
std::string formatResult(double value, std::string_view decimalSeparator);

// The shortest text that reads back as the same double, with "." and an
// exponent where that is shorter (1e+300): the numbers of the error report.
std::string shortestText(double value);

}  // namespace vorniscale
