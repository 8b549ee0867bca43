// Checked double arithmetic.
//
// Every operation returns the nearest double to the exact result, or throws
// ArithmeticError when the result is not a finite double. Underflow is no
// failure: subnormal results and zero are returned as they are.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace vorniscale {

// Why an operation has no finite result.
enum class ArithCondition {
    Overflow,          // magnitude beyond the largest double
    DivisionByZero,    // nonzero / 0, or 0 raised to a negative power
    InvalidOperation,  // 0 / 0, negative base with a non-integer exponent
};

// The operation that failed.
enum class ArithOperation {
    Exponential,
    Power,
    Product,
    Quotient,
    Sum,
    Conversion,  // text to number
};

// Base of every error a computation can end with. what() is for developers;
// reportText() is what the error report tells the user, in Italian.
class ComputationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual std::string reportText() const = 0;
};

// An operation without a finite double result. When raised inside the
// integration loop it also carries the grid point at which it happened.
class ArithmeticError : public ComputationError {
public:
    ArithmeticError(ArithCondition condition, ArithOperation operation,
                    std::optional<double> z = std::nullopt);

    ArithCondition condition() const noexcept { return condition_; }
    ArithOperation operation() const noexcept { return operation_; }
    std::optional<double> gridPoint() const noexcept { return z_; }

    // The same error, tagged with the grid point z.
    ArithmeticError at(double z) const { return ArithmeticError(condition_, operation_, z); }

    // What failed, in which operation and, where known, at which grid point.
    std::string reportText() const override;

private:
    ArithCondition condition_;
    ArithOperation operation_;
    std::optional<double> z_;
};

const char* toString(ArithCondition condition) noexcept;
const char* toString(ArithOperation operation) noexcept;

double checkedProduct(double left, double right);
double checkedQuotient(double dividend, double divisor);
double checkedPower(double base, double exponent);
double checkedExp(double x);
double checkedSum(double left, double right);

}  // namespace vorniscale
