// A whole computation from four box texts and a kind, against the literal
// loop: read the boxes with the leading-number parse, walk the grid by
// repeated addition of the step, and add each checked term in grid order.
//
// Input: a kind byte ('1' to '3', any other byte taken modulo 3), then the
// texts of z1, z2, n and a, each after a '|' (the last one takes the rest).
// Grids wider than 0.02 are skipped to keep every run short, unless their
// first point already cannot advance. Each input runs with the default
// engine (the plain loop, for grids this short); a quarter of the grids with
// a point also run shared among threads, in blocks of a few points, with a
// tuning drawn from the input.
#include "arith.h"
#include "check.h"
#include "engine.h"
#include "integration.h"
#include "number_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>

namespace {

using namespace vorniscale;

constexpr double step = 0.000001;
constexpr double offset = 0.0001;
constexpr double widestGrid = 0.02;  // at most about 21,000 points

struct Outcome {
    enum class Kind { Sum, Arithmetic, Stuck } kind = Kind::Sum;
    double sum = 0;
    ArithCondition condition{};
    ArithOperation operation{};
    double z = 0;
};

double integrand(int kind, double z, double n, double a) {
    switch (kind) {
    case 1:
        return checkedProduct(a, checkedExp(z));
    case 2: {
        const double e = checkedExp(checkedProduct(a, z));
        return checkedProduct(checkedPower(z, n), e);
    }
    default: {
        const double e = checkedExp(checkedProduct(a, z));
        return checkedQuotient(e, checkedPower(z, n));
    }
    }
}

// The grid is stuck when a point not above z2 does not move when the step
// is added; such a computation would never end.
bool gridGetsStuck(double first, double z2) {
    for (double z = first; z <= z2; z = z + step)
        if (z + step == z) return true;
    return false;
}

Outcome literalLoop(int kind, const IntegrationInput& in) {
    const double first = in.z1 + offset;
    if (gridGetsStuck(first, in.z2)) return {Outcome::Kind::Stuck};
    double sum = 0;
    for (double z = first; z <= in.z2; z = z + step) {
        try {
            const double term = checkedProduct(integrand(kind, z, in.n, in.a), step);
            sum = checkedSum(term, sum);
        } catch (const ArithmeticError& error) {
            return {Outcome::Kind::Arithmetic, sum, error.condition(), error.operation(), z};
        }
    }
    return {Outcome::Kind::Sum, sum};
}

bool sameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// The four texts; false when a box would fail to be read (an overflow),
// which the parse's own target checks.
bool readBoxes(const std::array<std::string_view, 4>& texts, IntegrationInput& in) {
    try {
        in = {leadingNumber(texts[0]), leadingNumber(texts[1]), leadingNumber(texts[2]),
              leadingNumber(texts[3])};
        return true;
    } catch (const ArithmeticError& error) {
        FUZZ_REQUIRE(error.operation() == ArithOperation::Conversion, "%s", error.what());
        return false;
    }
}

void compare(int kind, const IntegrationInput& in, const Outcome& expected,
             const EngineTuning* tuning) {
    StepSumState state{12345, -6789};  // stale values from an earlier computation
    const auto k = static_cast<IntegrandKind>(kind);
    const char* engine = tuning ? "shared" : "default";
    try {
        const double sum = tuning ? fixedStepSum(k, in, state, *tuning) : fixedStepSum(k, in, state);
        FUZZ_REQUIRE(std::isfinite(sum), "%s: sum %a", engine, sum);
        FUZZ_REQUIRE(expected.kind == Outcome::Kind::Sum,
                     "%s, kind %d z1 %a z2 %a n %a a %a: sum %a, but the loop %s at %a", engine,
                     kind, in.z1, in.z2, in.n, in.a, sum,
                     expected.kind == Outcome::Kind::Stuck ? "gets stuck" : "fails", expected.z);
        FUZZ_REQUIRE(sameBits(sum, expected.sum),
                     "%s, kind %d z1 %a z2 %a n %a a %a: sum %a, the loop's %a", engine, kind,
                     in.z1, in.z2, in.n, in.a, sum, expected.sum);
        FUZZ_REQUIRE(sameBits(state.sumOfTerms, sum), "%s: state %a after sum %a", engine,
                     state.sumOfTerms, sum);
    } catch (const ArithmeticError& error) {
        FUZZ_REQUIRE(expected.kind == Outcome::Kind::Arithmetic,
                     "%s, kind %d z1 %a z2 %a n %a a %a: %s, but the loop %s", engine, kind,
                     in.z1, in.z2, in.n, in.a, error.what(),
                     expected.kind == Outcome::Kind::Stuck ? "gets stuck" : "ends");
        FUZZ_REQUIRE(error.condition() == expected.condition &&
                         error.operation() == expected.operation && error.gridPoint() &&
                         sameBits(*error.gridPoint(), expected.z),
                     "%s, kind %d z1 %a z2 %a n %a a %a: %s, the loop: %s in the %s at %a",
                     engine, kind, in.z1, in.z2, in.n, in.a, error.what(),
                     toString(expected.condition), toString(expected.operation), expected.z);
        FUZZ_REQUIRE(sameBits(state.sumOfTerms, expected.sum),
                     "%s: after %s the state holds %a, the loop's sum before it %a", engine,
                     error.what(), state.sumOfTerms, expected.sum);
    } catch (const StuckGridError& error) {
        FUZZ_REQUIRE(expected.kind == Outcome::Kind::Stuck,
                     "%s, kind %d z1 %a z2 %a: refused (%s), but the grid does not get stuck",
                     engine, kind, in.z1, in.z2, error.what());
        FUZZ_REQUIRE(sameBits(state.sumOfTerms, 0.0), "%s: state %a after a refusal", engine,
                     state.sumOfTerms);
    } catch (const std::exception& error) {
        FUZZ_REQUIRE(false, "%s: computation threw %s", engine, error.what());
    } catch (...) {
        FUZZ_REQUIRE(false, "%s: computation threw something that is not an exception", engine);
    }
    FUZZ_REQUIRE(state.stepSize == step, "%s: step %a", engine, state.stepSize);
}

// 2 to 4 threads, blocks of 1 to 64 points, a ring of 1 to 5 blocks; for
// three inputs in four, threads = 0: not to be run shared.
EngineTuning tuningFrom(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    EngineTuning tuning;
    tuning.threads = (hash >> 24) % 4 == 0 ? 2 + hash % 3 : 0;
    tuning.blockPoints = 1 + (hash >> 8) % 64;
    tuning.ringBlocks = 1 + (hash >> 16) % 5;
    tuning.parallelFrom = 0;
    return tuning;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char kindByte = static_cast<char>(data[0]);
    const int kind = kindByte >= '1' && kindByte <= '3' ? kindByte - '0' : data[0] % 3 + 1;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::array<std::string_view, 4> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!rest.empty() && rest.front() == '|') rest.remove_prefix(1);
        const std::size_t bar = i + 1 < texts.size() ? rest.find('|') : std::string_view::npos;
        texts[i] = rest.substr(0, bar);
        rest.remove_prefix(bar == std::string_view::npos ? rest.size() : bar);
    }
    IntegrationInput in;
    if (!readBoxes(texts, in)) return 0;
    const double first = in.z1 + offset;
    if (!(in.z2 - first <= widestGrid) && first + step != first) return 0;
    const Outcome expected = literalLoop(kind, in);
    compare(kind, in, expected, nullptr);
    // Starting the threads costs many times a short plain run: a quarter of
    // the inputs with a grid point go through them.
    const EngineTuning tuning = tuningFrom(data, size);
    if (first <= in.z2 && tuning.threads != 0) compare(kind, in, expected, &tuning);
    return 0;
}
