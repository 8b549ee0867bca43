// The fixed-step sum of the calculation window.
//
// The grid starts at z1 + startOffset and advances by repeated addition of
// gridStep for as long as it does not pass z2; every grid point's integrand
// value, weighted by stepSize, is added to the running sum in grid order.
// Each operation is rounded to a double before the next one uses it, so the
// result is the same bits as the literal sequential loop.
#pragma once

#include "arith.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace vorniscale {

enum class IntegrandKind {
    Exponential = 1,            // a * e^z
    PowerTimesExponential = 2,  // z^n * e^(a*z)
    ExponentialOverPower = 3,   // e^(a*z) / z^n
};

// The four numbers a computation reads from its boxes.
struct IntegrationInput {
    double z1 = 0;  // lower limit
    double z2 = 0;  // upper limit
    double n = 0;   // exponent
    double a = 0;   // coefficient
};

// The window's two working values: the weight of every term and the running
// sum. Both are reset before every computation.
struct StepSumState {
    double stepSize = 0;
    double sumOfTerms = 0;
};

inline constexpr double startOffset = 0.0001;
inline constexpr double gridStep = 0.000001;
inline constexpr std::string_view computationBlank = "       ";
inline constexpr std::string_view resultPattern = "0.#####";

// Beyond this magnitude adding gridStep no longer moves a grid point.
inline constexpr double stuckGridBound = 17179869184.0;  // 2^34

// Refusal of a grid that would stop advancing before it passes z2.
class StuckGridError : public ComputationError {
public:
    StuckGridError(double firstPoint, double z2);
    double firstPoint() const noexcept { return firstPoint_; }
    double upperLimit() const noexcept { return z2_; }

    // Why the computation was refused, from where to where.
    std::string reportText() const override;

private:
    double firstPoint_;
    double z2_;
};

// f(z) of the given kind, with the operations in their fixed order; throws
// ArithmeticError (tagged with z) where an operation has no finite result.
double integrandValue(IntegrandKind kind, double z, const IntegrationInput& input);

// Throws StuckGridError when the grid from z1 + startOffset would reach a
// point where it cannot advance while still not above z2.
void checkGridAdvances(const IntegrationInput& input);

// Runs one whole computation: resets `state`, sums over the grid and returns
// state.sumOfTerms. Throws ArithmeticError (with the failing grid point) or
// StuckGridError; on failure `state` holds the sum up to the failing point.
// Long grids are shared among the machine's cores (engine.h) with the same
// result bits and the same failures as the plain loop.
double fixedStepSum(IntegrandKind kind, const IntegrationInput& input, StepSumState& state);

// The plain single-thread loop behind fixedStepSum, over the grid from
// `first` while z <= input.z2, adding into state.sumOfTerms (already reset).
// On failure state.sumOfTerms holds the sum before the failing point.
void sumGridRange(IntegrandKind kind, const IntegrationInput& input, double first,
                  StepSumState& state);

// The terms f(z) * weight of the same loop, without the sum: at most
// terms.size() of them, at the grid points from `first` while z <= input.z2,
// written to `terms` in grid order. Stops before the first point whose
// integrand has no finite value; `failed` then tells so and `count` is that
// point's position counted from `first`.
struct GridTerms {
    std::size_t count = 0;
    bool failed = false;
};
GridTerms gridTerms(IntegrandKind kind, const IntegrationInput& input, double first,
                    double weight, std::span<double> terms);

// Throws the ArithmeticError of the integrand at z, where it has no finite value.
[[noreturn]] void throwIntegrandFailure(IntegrandKind kind, double z,
                                        const IntegrationInput& input);

}  // namespace vorniscale
