/*
 * Implements the plain loop and the block writer behind fixedStepSum, once per integrand kind,
 * with sumGridRange and gridTerms choosing the one for the given kind. Both use an unchecked
 * integrand that only tells whether every value stayed finite. When it fails,
 * throwIntegrandFailure reruns the checked integrand at that point to raise the ArithmeticError
 * naming the operation. The loops do not test whether the grid advances; checkGridAdvances refuses
 * those grids.
 */
#include "integration.h"

#include "engine.h"
#include "number_text.h"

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
    // The first operation in this order with no finite result decides the condition and operation
    // that get reported.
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

// The same operations unchecked. A non-finite intermediate can be hidden by
// a later operation (e^(-inf) is 0, 0 / inf is 0), so every intermediate that
// could hide one is tested along with the value itself; the verdict is then
// the same as testing each operation, at the cost of a predictable branch.
// Returns false where some operation has no finite result.
template <IntegrandKind kind>
inline bool fastIntegrand(double z, const IntegrationInput& in, double& f) {
    // Only a product follows the exponential, and an infinite e^z times any a stays non-finite (0
    // times infinity is NaN), so testing f is enough.
    if constexpr (kind == IntegrandKind::Exponential) {
        f = in.a * std::exp(z);
        return std::isfinite(f);
    } else {
        const double az = in.a * z;
        const double e = std::exp(az);
        const double p = std::pow(z, in.n);
        f = kind == IntegrandKind::PowerTimesExponential ? p * e : e / p;
        // Bitwise & avoids short-circuit branches. With a = -1e300 and z = 1e10, az is -inf, e is
        // 0 and f is 0, yet the checked product overflows; p is tested because e / inf is also 0.
        return std::isfinite(az) & std::isfinite(p) & std::isfinite(f);
    }
}

template <IntegrandKind kind>
void sumGrid(const IntegrationInput& in, double first, StepSumState& state) {
    const double end = in.z2;
    const double step = gridStep;
    const double weight = state.stepSize;
    double sum = state.sumOfTerms;
    // Each point comes by repeated addition from first, so its bits match the plain loop's; a NaN
    // limit ends the loop at once.
    for (double z = first; z <= end; z += step) {
        double f;
        if (!fastIntegrand<kind>(z, in, f)) {
            // Stored before throwing, so the caller finds the sum of every point before the
            // failing one.
            state.sumOfTerms = sum;
            throwIntegrandFailure(kind, z, in);
        }
        const double term = f * weight;
        const double next = term + sum;
        // A term that overflowed in f * weight also ends up here and is reported as an overflow of
        // the sum at z.
        if (!std::isfinite(next)) {
            state.sumOfTerms = sum;
            throw ArithmeticError(ArithCondition::Overflow, ArithOperation::Sum, z);
        }
        sum = next;
    }
    state.sumOfTerms = sum;
}

template <IntegrandKind kind>
GridTerms termsOfGrid(const IntegrationInput& in, double first, double weight,
                      std::span<double> terms) {
    const double end = in.z2;
    const double step = gridStep;
    const std::size_t capacity = terms.size();
    double* out = terms.data();
    std::size_t count = 0;
    // count is tested first so the span is never written past its end; the loop stops when it is
    // full or z passes z2.
    for (double z = first; count < capacity && z <= end; z += step, ++count) {
        double f;
        // The terms before the failing point are already written, and count tells how many steps
        // past first it lies.
        if (!fastIntegrand<kind>(z, in, f)) return {count, true};
        out[count] = f * weight;
    }
    return {count, false};
}

}  // namespace

StuckGridError::StuckGridError(double firstPoint, double z2)
    : ComputationError(stuckGridText(firstPoint, z2)), firstPoint_(firstPoint), z2_(z2) {}

std::string StuckGridError::reportText() const {
    return "Calcolo rifiutato: da z = " + shortestText(firstPoint_) +
           " fino a z2 = " + shortestText(z2_) +
           " la griglia smetterebbe di avanzare, perché oltre 2^34 = 17179869184 in valore "
           "assoluto il passo di 0.000001 non sposta più z e il calcolo non finirebbe mai.";
}

double integrandValue(IntegrandKind kind, double z, const IntegrationInput& input) {
    try {
        return checkedIntegrand(kind, z, input);
    } catch (const ArithmeticError& error) {
        throw error.at(z);
    }
}

void checkGridAdvances(const IntegrationInput& input) {
    const double first = input.z1 + startOffset;
    // An empty grid cannot get stuck. Near 2^34 doubles are 2^-18 apart, so adding 1e-6 rounds
    // back to the same point: a grid that must reach z2 at or beyond that bound, or that starts
    // below -2^34, would never end.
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

GridTerms gridTerms(IntegrandKind kind, const IntegrationInput& input, double first,
                    double weight, std::span<double> terms) {
    switch (kind) {
    case IntegrandKind::Exponential:
        return termsOfGrid<IntegrandKind::Exponential>(input, first, weight, terms);
    case IntegrandKind::PowerTimesExponential:
        return termsOfGrid<IntegrandKind::PowerTimesExponential>(input, first, weight, terms);
    case IntegrandKind::ExponentialOverPower:
        return termsOfGrid<IntegrandKind::ExponentialOverPower>(input, first, weight, terms);
    }
    return {};
}

void throwIntegrandFailure(IntegrandKind kind, double z, const IntegrationInput& input) {
    // Reruns the checked operations at z, which throw the error naming the failing one.
    integrandValue(kind, z, input);
    // Unreachable: callers only get here after a non-finite value.
    throw ArithmeticError(ArithCondition::InvalidOperation, ArithOperation::Product, z);
}

double fixedStepSum(IntegrandKind kind, const IntegrationInput& input, StepSumState& state) {
    return fixedStepSum(kind, input, state, EngineTuning{});
}

}  // namespace vorniscale
