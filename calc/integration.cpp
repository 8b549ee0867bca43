#include "integration.h"

#include <cmath>
#include <sstream>

namespace vorniscale {

namespace {

std::string stuckGridText(double firstPoint, double z2) {
    std::ostringstream text;
    text.precision(17);
    text << "the grid from " << firstPoint << " to " << z2
         << " would stop advancing at magnitude 2^34";
    return text.str();
}

// The integrand with every operation checked, in the fixed order. Used
// directly where speed does not matter, and to find out which operation
// failed once the fast path has seen a non-finite value.
double checkedIntegrand(IntegrandKind kind, double z, const IntegrationInput& in) {
    switch (kind) {
    case IntegrandKind::Exponential:
        return checkedProduct(in.a, checkedExp(z));
    case IntegrandKind::PowerTimesExponential: {
        const double e = checkedExp(checkedProduct(in.a, z));
        return checkedProduct(checkedPower(z, in.n), e);
    }
    case IntegrandKind::ExponentialOverPower: {
        const double e = checkedExp(checkedProduct(in.a, z));
        return checkedQuotient(e, checkedPower(z, in.n));
    }
    }
    return 0;
}

[[noreturn]] void failAt(IntegrandKind kind, double z, const IntegrationInput& in) {
    try {
        checkedIntegrand(kind, z, in);
    } catch (const ArithmeticError& error) {
        throw error.at(z);
    }
    // Unreachable: the fast path only gets here after a non-finite value.
    throw ArithmeticError(ArithCondition::InvalidOperation, ArithOperation::Product, z);
}

// The same operations unchecked. A non-finite intermediate can be hidden by
// a later operation (e^(-inf) is 0, 0 / inf is 0), so every intermediate that
// could hide one is tested along with the value itself; the verdict is then
// the same as testing each operation, at the cost of a predictable branch.
template <IntegrandKind kind>
inline double fastIntegrand(double z, const IntegrationInput& in) {
    double f;
    bool finite;
    if constexpr (kind == IntegrandKind::Exponential) {
        f = in.a * std::exp(z);
        finite = std::isfinite(f);
    } else {
        const double az = in.a * z;
        const double e = std::exp(az);
        const double p = std::pow(z, in.n);
        f = kind == IntegrandKind::PowerTimesExponential ? p * e : e / p;
        finite = std::isfinite(az) & std::isfinite(p) & std::isfinite(f);
    }
    if (!finite) failAt(kind, z, in);
    return f;
}

template <IntegrandKind kind>
void sumGrid(const IntegrationInput& in, double first, StepSumState& state) {
    const double end = in.z2;
    const double step = gridStep;
    const double weight = state.stepSize;
    double sum = state.sumOfTerms;
    for (double z = first; z <= end; z += step) {
        const double term = fastIntegrand<kind>(z, in) * weight;
        const double next = term + sum;
        if (!std::isfinite(next)) {
            state.sumOfTerms = sum;
            throw ArithmeticError(ArithCondition::Overflow, ArithOperation::Sum, z);
        }
        sum = next;
    }
    state.sumOfTerms = sum;
}

}  // namespace

StuckGridError::StuckGridError(double firstPoint, double z2)
    : ComputationError(stuckGridText(firstPoint, z2)), firstPoint_(firstPoint), z2_(z2) {}

double integrandValue(IntegrandKind kind, double z, const IntegrationInput& input) {
    try {
        return checkedIntegrand(kind, z, input);
    } catch (const ArithmeticError& error) {
        throw error.at(z);
    }
}

void checkGridAdvances(const IntegrationInput& input) {
    const double first = input.z1 + startOffset;
    if (first <= input.z2 && (input.z2 >= stuckGridBound || first < -stuckGridBound))
        throw StuckGridError(first, input.z2);
}

void sumGridRange(IntegrandKind kind, const IntegrationInput& input, double first,
                  StepSumState& state) {
    switch (kind) {
    case IntegrandKind::Exponential:
        return sumGrid<IntegrandKind::Exponential>(input, first, state);
    case IntegrandKind::PowerTimesExponential:
        return sumGrid<IntegrandKind::PowerTimesExponential>(input, first, state);
    case IntegrandKind::ExponentialOverPower:
        return sumGrid<IntegrandKind::ExponentialOverPower>(input, first, state);
    }
}

double fixedStepSum(IntegrandKind kind, const IntegrationInput& input, StepSumState& state) {
    state.stepSize = gridStep;
    state.sumOfTerms = 0;
    checkGridAdvances(input);
    sumGridRange(kind, input, input.z1 + startOffset, state);
    return state.sumOfTerms;
}

}  // namespace vorniscale
