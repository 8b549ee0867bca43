/*
 * Builds the arithmetic errors, with an English message from describe and an Italian report from
 * reportText, and supplies the checked operations that raise them. Each operation passes its plain
 * double result to checkedResult, which returns it if finite and otherwise throws: NaN counts as
 * an invalid operation, infinity as an overflow. Quotient and power first pick out the infinities
 * that come from a zero divisor or base and report them as division by zero.
 */
#include "arith.h"

#include "number_text.h"

#include <cmath>
#include <sstream>

namespace vorniscale {

namespace {

std::string describe(ArithCondition condition, ArithOperation operation,
                     std::optional<double> z) {
    std::ostringstream text;
    text << toString(condition) << " in the " << toString(operation);
    if (z) {
        text.precision(17);
        text << " at z = " << *z;
    }
    return text.str();
}

const char* condizione(ArithCondition condition) {
    switch (condition) {
    case ArithCondition::Overflow: return "overflow";
    case ArithCondition::DivisionByZero: return "divisione per zero";
    case ArithCondition::InvalidOperation: return "operazione non valida";
    }
    // Reached only for a value outside the three conditions.
    return "errore";
}

const char* nellOperazione(ArithOperation operation) {
    switch (operation) {
    case ArithOperation::Exponential: return "nell'esponenziale";
    case ArithOperation::Power: return "nella potenza";
    case ArithOperation::Product: return "nel prodotto";
    case ArithOperation::Quotient: return "nel quoziente";
    case ArithOperation::Sum: return "nella somma";
    case ArithOperation::Conversion: return "nella conversione del testo in numero";
    }
    return "in un'operazione";
}

// Classifies a non-finite result of an operation on finite operands.
[[noreturn]] void fail(ArithCondition condition, ArithOperation operation) {
    throw ArithmeticError(condition, operation);
}

double checkedResult(double result, ArithOperation operation) {
    if (std::isfinite(result)) return result;
    fail(std::isnan(result) ? ArithCondition::InvalidOperation : ArithCondition::Overflow,
         operation);
}

}  // namespace

ArithmeticError::ArithmeticError(ArithCondition condition, ArithOperation operation,
                                 std::optional<double> z)
    : ComputationError(describe(condition, operation, z)),
      condition_(condition),
      operation_(operation),
      z_(z) {}

// For example an overflow in a product at z = 2 reads "Errore di calcolo: overflow nel prodotto a
// z = 2.", using the shortest text of z.
std::string ArithmeticError::reportText() const {
    std::string text = "Errore di calcolo: ";
    text += condizione(condition_);
    text += ' ';
    text += nellOperazione(operation_);
    if (z_) text += " a z = " + shortestText(*z_);
    return text + ".";
}

const char* toString(ArithCondition condition) noexcept {
    switch (condition) {
    case ArithCondition::Overflow: return "overflow";
    case ArithCondition::DivisionByZero: return "division by zero";
    case ArithCondition::InvalidOperation: return "invalid operation";
    }
    return "?";
}

const char* toString(ArithOperation operation) noexcept {
    switch (operation) {
    case ArithOperation::Exponential: return "exponential";
    case ArithOperation::Power: return "power";
    case ArithOperation::Product: return "product";
    case ArithOperation::Quotient: return "quotient";
    case ArithOperation::Sum: return "sum";
    case ArithOperation::Conversion: return "conversion";
    }
    return "?";
}

double checkedProduct(double left, double right) {
    return checkedResult(left * right, ArithOperation::Product);
}

double checkedQuotient(double dividend, double divisor) {
    // 5 / 0 reports division by zero and 0 / 0 an invalid operation; a NaN dividend skips this
    // test and checkedResult reports it as invalid.
    if (divisor == 0 && !std::isnan(dividend))
        fail(dividend == 0 ? ArithCondition::InvalidOperation : ArithCondition::DivisionByZero,
             ArithOperation::Quotient);
    return checkedResult(dividend / divisor, ArithOperation::Quotient);
}

double checkedPower(double base, double exponent) {
    const double result = std::pow(base, exponent);
    // pow(0, -2) is infinite because the base is zero, so it counts as division by zero; an
    // infinity such as pow(10, 400) stays an overflow.
    if (std::isinf(result) && base == 0)
        fail(ArithCondition::DivisionByZero, ArithOperation::Power);
    return checkedResult(result, ArithOperation::Power);
}

double checkedExp(double x) {
    return checkedResult(std::exp(x), ArithOperation::Exponential);
}

double checkedSum(double left, double right) {
    return checkedResult(left + right, ArithOperation::Sum);
}

}  // namespace vorniscale
