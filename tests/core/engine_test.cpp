#include "engine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace vorniscale {
namespace {

using K = IntegrandKind;
using O = ArithOperation;

// How one computation ended, with every double as its bits.
struct Outcome {
    bool stuck = false;
    std::optional<ArithCondition> condition;
    std::optional<ArithOperation> operation;
    std::uint64_t z = 0;
    std::uint64_t sum = 0;  // the result, or what `state` holds after a failure
};

Outcome outcomeOf(K kind, const IntegrationInput& in, const EngineTuning& tuning) {
    StepSumState state;
    state.sumOfTerms = 123.0;  // must be reset
    Outcome out;
    try {
        const double sum = fixedStepSum(kind, in, state, tuning);
        EXPECT_EQ(sum, state.sumOfTerms);
    } catch (const ArithmeticError& error) {
        out.condition = error.condition();
        out.operation = error.operation();
        out.z = std::bit_cast<std::uint64_t>(error.gridPoint().value_or(-1.0));
    } catch (const StuckGridError&) {
        out.stuck = true;
    }
    out.sum = std::bit_cast<std::uint64_t>(state.sumOfTerms);
    return out;
}

EngineTuning plainLoop() {
    EngineTuning tuning;
    tuning.threads = 1;
    return tuning;
}

EngineTuning shared(unsigned threads, std::size_t blockPoints, std::size_t ringBlocks) {
    EngineTuning tuning;
    tuning.threads = threads;
    tuning.blockPoints = blockPoints;
    tuning.ringBlocks = ringBlocks;
    tuning.parallelFrom = 0;
    return tuning;
}

void expectSame(const Outcome& plain, const Outcome& engine) {
    EXPECT_EQ(engine.stuck, plain.stuck);
    EXPECT_EQ(engine.condition, plain.condition);
    EXPECT_EQ(engine.operation, plain.operation);
    EXPECT_EQ(engine.z, plain.z);
    EXPECT_EQ(engine.sum, plain.sum);
}

// The point where the plain loop fails on the grid from z1 up to z2.
double failingPoint(K kind, const IntegrationInput& in) {
    const Outcome plain = outcomeOf(kind, in, plainLoop());
    EXPECT_TRUE(plain.operation.has_value());
    return std::bit_cast<double>(plain.z);
}

struct SharedCase {
    const char* name;
    K kind;
    IntegrationInput input;  // z1, z2, n, a
    std::size_t blockPoints;
    std::size_t ringBlocks;
    std::optional<ArithOperation> fails;  // how the plain loop ends, to keep the case honest
    bool endAtFailure = false;            // z2 := the failing point, the grid's last
};

void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.name; }

class SharedGrid : public testing::TestWithParam<SharedCase> {};

// Every thread count gives the plain loop's result, or its error at the same
// point with the same partial sum.
TEST_P(SharedGrid, SameBitsAsThePlainLoop) {
    const SharedCase& c = GetParam();
    IntegrationInput in = c.input;
    if (c.endAtFailure) in.z2 = failingPoint(c.kind, in);
    const Outcome plain = outcomeOf(c.kind, in, plainLoop());
    EXPECT_EQ(plain.operation, c.fails);
    for (unsigned threads : {2u, 3u, 8u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        expectSame(plain, outcomeOf(c.kind, in, shared(threads, c.blockPoints, c.ringBlocks)));
    }
}

// About 1.39 million points: the sum passes the largest double at
// z ~ z0 + 1.387 while e^(a z) overflows only ~2,000 points later, in a block
// the workers evaluate before the sum gets there.
constexpr double z0 = 1421.0211737731945;

INSTANTIATE_TEST_SUITE_P(
    Engine, SharedGrid,
    testing::Values(
        SharedCase{"kind 1 over many blocks", K::Exponential, {0, 0.02, 0, 1}, 64, 3, {}},
        SharedCase{"kind 2 over many blocks", K::PowerTimesExponential, {1, 1.02, 1.5, 1}, 100,
                   4, {}},
        SharedCase{"kind 3, ring of one block", K::ExponentialOverPower, {1, 1.005, 2, -1}, 100,
                   1, {}},
        SharedCase{"one point per block", K::Exponential, {0, 0.0011, 0, 1}, 1, 2, {}},
        SharedCase{"a single grid point", K::Exponential, {0, 0.0001, 0, 1}, 64, 2, {}},
        SharedCase{"no grid point", K::Exponential, {1, 1.0000995, 0, 1}, 64, 2, {}},
        SharedCase{"first point fails", K::ExponentialOverPower, {-0.0001, 0.01, 1, 1}, 64, 4,
                   O::Quotient},
        SharedCase{"fails inside the first block", K::Exponential,
                   {709.7827 - 0.0001 - 0.00002, 710, 0, 1}, 64, 4, O::Exponential},
        SharedCase{"fails in a middle block, later blocks fail too", K::Exponential,
                   {709.775, 709.79, 0, 1}, 64, 4, O::Exponential},
        SharedCase{"fails at the last grid point", K::Exponential, {709.775, 709.79, 0, 1}, 64,
                   4, O::Exponential, true},
        SharedCase{"sum overflow", K::PowerTimesExponential, {z0 - 0.0001, z0 + 1.3875, 0, 0.499},
                   4096, 8, O::Sum},
        SharedCase{"sum overflow before a later integrand failure", K::PowerTimesExponential,
                   {z0 - 0.0001, z0 + 2, 0, 0.499}, 256, 16, O::Sum}));

// Blocks that end exactly at the grid's last point, or one point before or after it.
TEST(SharedSum, BlockBoundaryAtTheGridEnd) {
    const IntegrationInput in{1, 1.0101, 1.5, 1};  // 10,001 points
    const Outcome plain = outcomeOf(K::PowerTimesExponential, in, plainLoop());
    for (std::size_t blockPoints : {10000u, 10001u, 10002u, 5000u, 5001u}) {
        SCOPED_TRACE(std::to_string(blockPoints) + " points per block");
        expectSame(plain, outcomeOf(K::PowerTimesExponential, in, shared(3, blockPoints, 2)));
    }
}

// The largest grid that stays on the calling thread and the smallest that is shared.
TEST(SharedSum, ThresholdBetweenPlainAndShared) {
    EngineTuning tuning;
    tuning.threads = 8;
    tuning.parallelFrom = 20000;
    const double first = 2 + startOffset;
    const IntegrationInput below{2, first + 19998.5 * gridStep, 1, 1};
    const IntegrationInput at{2, first + 19999.5 * gridStep, 1, 1};
    EXPECT_EQ(threadsFor(K::ExponentialOverPower, below, tuning), 1u);
    EXPECT_EQ(threadsFor(K::ExponentialOverPower, at, tuning), 8u);
    for (const IntegrationInput& in : {below, at})
        expectSame(outcomeOf(K::ExponentialOverPower, in, plainLoop()),
                   outcomeOf(K::ExponentialOverPower, in, tuning));
}

// Without a length of its own, the tuning takes each integrand's switch point.
TEST(SharedSum, EachIntegrandSwitchesAtItsOwnLength) {
    EngineTuning tuning;
    tuning.threads = 8;
    for (const K kind : {K::Exponential, K::PowerTimesExponential, K::ExponentialOverPower}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const double from = parallelFromFor(kind);
        const double first = 2 + startOffset;
        const IntegrationInput below{2, first + (from - 1.5) * gridStep, 1, 1};
        const IntegrationInput at{2, first + (from - 0.5) * gridStep, 1, 1};
        EXPECT_EQ(threadsFor(kind, below, tuning), 1u);
        EXPECT_EQ(threadsFor(kind, at, tuning), 8u);
    }
}

// Where the integrand fails, the sum of the points before it stays in the state.
TEST(SharedSum, PartialSumKeptWhenTheIntegrandFails) {
    const IntegrationInput in{709.775, 709.79, 0, 1};
    double expected = 0;
    for (double z = in.z1 + startOffset; std::isfinite(std::exp(z)); z += gridStep)
        expected = std::exp(z) * gridStep + expected;
    for (unsigned threads : {1u, 3u}) {
        const Outcome out = outcomeOf(K::Exponential, in, shared(threads, 64, 4));
        EXPECT_EQ(out.operation, O::Exponential);
        EXPECT_EQ(out.sum, std::bit_cast<std::uint64_t>(expected)) << threads << " threads";
    }
}

TEST(SharedSum, StuckGridRefusedBeforeAnyWork) {
    const Outcome out = outcomeOf(K::Exponential, {0, 1e12, 0, 1}, shared(8, 64, 4));
    EXPECT_TRUE(out.stuck);
    EXPECT_EQ(out.sum, std::bit_cast<std::uint64_t>(0.0));
}

// Blocks of one point make every point a hand-over and every wait a sleep
// and a wake-up: a lost wake-up leaves the summing thread asleep for good,
// and this test hangs (ctest's timeout ends it).
TEST(SharedSum, ManyHandOversNeverHang) {
    const IntegrationInput in{0, 0.2, 1, 1};
    const Outcome plain = outcomeOf(K::Exponential, in, plainLoop());
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE(run);
        expectSame(plain, outcomeOf(K::Exponential, in, shared(3, 1, 3)));
    }
}

}  // namespace
}  // namespace vorniscale
