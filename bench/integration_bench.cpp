// Nanoseconds per grid point of the fixed-step sum, for each integrand, over
// about 10^7 grid points:
//   reference  the literal loop: every integrand operation checked, the
//              floating-point flags cleared before the product by the step
//              and tested after it and after the addition into the sum
//   ref clear1 the same with the flags cleared once before the loop
//   bare       the shortest loop with finite-result checks, written here
//   plain      the program's sequential loop (fixedStepSum on one thread)
//   engine/N   fixedStepSum on N threads (the calling one included)
// and, as a floor, the two chains of additions (grid and sum) alone.
// A table of the best figure of each (over --benchmark_repetitions) and
// their ratios follows the run. Every variant's sum is checked against the
// plain loop's, bit for bit.
//
// The ShortGrid rows time grids of 1,000 to 2,000,000 points of each kind,
// on the plain loop, on all threads and as fixedStepSum chooses by itself;
// their table ends with the longest grid of each kind that all threads summed
// more slowly than the plain loop, and the kind's switch point.
#include "engine.h"
#include "integration.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vorniscale;

struct Workload {
    IntegrandKind kind;
    IntegrationInput input;
};

const Workload workloads[] = {
    {IntegrandKind::Exponential, {0, 10, 0, 1}},
    {IntegrandKind::PowerTimesExponential, {1, 11, 1.5, 1}},
    {IntegrandKind::ExponentialOverPower, {1, 11, 1.5, 1}},
};

const Workload& workload(int kind) { return workloads[kind - 1]; }

long gridPoints(const IntegrationInput& in) {
    long count = 0;
    for (double z = in.z1 + startOffset; z <= in.z2; z += gridStep) ++count;
    return count;
}

// ns per point of every variant, by kind; filled as the benchmarks run.
std::map<int, std::map<std::string, double>> nsPerPoint;

constexpr int flagsTested = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// At every point the floating-point flags are cleared before the product by
// the step and tested after it and after the addition into the sum. As the
// three tested flags are only ever raised by a failing point, clearing them
// once before the loop gives the same outcome; glibc's feclearexcept, which
// reloads the x87 environment, is far dearer than the tests.
template <bool clearAtEveryPoint>
double referenceSum(IntegrandKind kind, const IntegrationInput& in) {
    StepSumState state;
    state.stepSize = gridStep;
    state.sumOfTerms = 0;
    const double end = in.z2;
    std::feclearexcept(flagsTested);
    for (double z = in.z1 + startOffset; z <= end; z += gridStep) {
        const double f = integrandValue(kind, z, in);
        if constexpr (clearAtEveryPoint) std::feclearexcept(flagsTested);
        double term = f * state.stepSize;
        benchmark::DoNotOptimize(term);
        if (std::fetestexcept(flagsTested)) throw std::runtime_error("product");
        state.sumOfTerms = term + state.sumOfTerms;
        benchmark::DoNotOptimize(state.sumOfTerms);
        if (std::fetestexcept(flagsTested)) throw std::runtime_error("sum");
    }
    return state.sumOfTerms;
}

template <IntegrandKind kind>
double bareSum(const IntegrationInput& in) {
    const double weight = gridStep;
    double sum = 0;
    for (double z = in.z1 + startOffset; z <= in.z2; z += gridStep) {
        double f;
        if constexpr (kind == IntegrandKind::Exponential) {
            f = in.a * std::exp(z);
        } else if constexpr (kind == IntegrandKind::PowerTimesExponential) {
            f = std::pow(z, in.n) * std::exp(in.a * z);
        } else {
            f = std::exp(in.a * z) / std::pow(z, in.n);
        }
        if (!std::isfinite(f)) throw std::runtime_error("integrand");
        const double term = f * weight;
        sum = term + sum;
        if (!std::isfinite(sum)) throw std::runtime_error("sum");
    }
    return sum;
}

double bareSum(IntegrandKind kind, const IntegrationInput& in) {
    switch (kind) {
    case IntegrandKind::Exponential: return bareSum<IntegrandKind::Exponential>(in);
    case IntegrandKind::PowerTimesExponential:
        return bareSum<IntegrandKind::PowerTimesExponential>(in);
    case IntegrandKind::ExponentialOverPower:
        return bareSum<IntegrandKind::ExponentialOverPower>(in);
    }
    return 0;
}

// The grid chain and a sum chain with a constant term: the part of the work
// that no number of threads can share.
double chainsAlone(const IntegrationInput& in) {
    double sum = 0;
    for (double z = in.z1 + startOffset; z <= in.z2; z += gridStep) sum = gridStep + sum;
    return sum;
}

double engineSum(IntegrandKind kind, const IntegrationInput& in, unsigned threads) {
    StepSumState state;
    EngineTuning tuning;
    tuning.threads = threads;
    return fixedStepSum(kind, in, state, tuning);
}

double plainSum(IntegrandKind kind, const IntegrationInput& in) { return engineSum(kind, in, 1); }

// Times `sum` per iteration by the wall clock and records ns per point.
template <typename Sum>
void measure(benchmark::State& state, int kind, const std::string& variant, Sum sum,
             bool checkBits = true) {
    const Workload& w = workload(kind);
    const long points = gridPoints(w.input);
    const double expected = checkBits ? plainSum(w.kind, w.input) : 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double result = sum(w);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(result);
        if (checkBits && result != expected) {
            state.SkipWithError("result differs from the plain loop");
            return;
        }
    }
    const double ns = seconds * 1e9 / (static_cast<double>(points) * state.iterations());
    state.SetItemsProcessed(points * state.iterations());
    state.counters["points"] = static_cast<double>(points);
    state.counters["ns_per_point"] = ns;
    const auto [it, added] = nsPerPoint[kind].emplace(variant, ns);
    if (!added) it->second = std::min(it->second, ns);  // best of the repetitions
}

void Reference(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    measure(state, kind, "reference",
            [](const Workload& w) { return referenceSum<true>(w.kind, w.input); });
}

void ReferenceClearOnce(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    measure(state, kind, "ref clear1",
            [](const Workload& w) { return referenceSum<false>(w.kind, w.input); });
}

void Bare(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    measure(state, kind, "bare", [](const Workload& w) { return bareSum(w.kind, w.input); });
}

void Plain(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    measure(state, kind, "plain", [](const Workload& w) { return plainSum(w.kind, w.input); });
}

void Chains(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    measure(
        state, kind, "chains", [](const Workload& w) { return chainsAlone(w.input); }, false);
}

unsigned allThreads() { return defaultThreadCount(); }

void Engine(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const unsigned threads =
        state.range(1) == 0 ? allThreads() : static_cast<unsigned>(state.range(1));
    const std::string variant =
        state.range(1) == 0 ? "engine all" : "engine " + std::to_string(threads);
    measure(state, kind, variant,
            [threads](const Workload& w) { return engineSum(w.kind, w.input, threads); });
    state.counters["threads"] = threads;
}

// Short grids, each kind: the plain loop, all threads, and what fixedStepSum
// chooses by itself. Microseconds per computation, best of the runs of at
// least minSampleSeconds, by kind, grid length and variant.
std::map<int, std::map<long, std::map<std::string, double>>> shortGridMicros;

const char* const shortGridVariants[] = {"plain", "all threads", "default"};

// Google Benchmark first calls a benchmark with a few iterations to learn how
// many fill its minimum time; a mean over so few calls is no sample to keep.
constexpr double minSampleSeconds = 0.05;

void ShortGrid(benchmark::State& state) {
    const int kindNumber = static_cast<int>(state.range(0));
    const auto kind = static_cast<IntegrandKind>(kindNumber);
    const long wanted = state.range(1);
    const std::string variant = shortGridVariants[state.range(2)];
    const IntegrationInput in{1, 1 + startOffset + (wanted - 1) * gridStep, 1.5, 1};
    EngineTuning tuning;  // "default": as the program runs it
    if (variant == "plain") tuning.threads = 1;
    if (variant == "all threads") tuning.parallelFrom = 0;
    const double expected = plainSum(kind, in);
    StepSumState sumState;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double result = fixedStepSum(kind, in, sumState, tuning);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(result);
        if (result != expected) {
            state.SkipWithError("result differs from the plain loop");
            return;
        }
    }
    const long points = gridPoints(in);
    state.SetItemsProcessed(points * state.iterations());
    if (seconds < minSampleSeconds) return;
    const double micros = seconds * 1e6 / static_cast<double>(state.iterations());
    const auto [it, added] = shortGridMicros[kindNumber][points].emplace(variant, micros);
    if (!added) it->second = std::min(it->second, micros);
}

BENCHMARK(Reference)->DenseRange(1, 3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceClearOnce)->DenseRange(1, 3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Bare)->DenseRange(1, 3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Plain)->DenseRange(1, 3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Chains)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Engine)
    ->ArgsProduct({{1, 2, 3}, {1, 2, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ShortGrid)
    ->ArgsProduct({{1, 2, 3},
                   {1000, 10000, 30000, 50000, 75000, 100000, 150000, 200000, 300000, 450000,
                    600000, 800000, 1000000, 1500000, 2000000},
                   {0, 1, 2}})
    ->UseRealTime()
    ->MinTime(0.1)
    ->Unit(benchmark::kMicrosecond);

// The longest grid of the run that all threads summed more slowly than the
// plain loop, 0 if none: the switch point of the kind belongs above it.
long longestSlower(const std::map<long, std::map<std::string, double>>& rows) {
    long longest = 0;
    for (const auto& [points, row] : rows) {
        if (row.count("plain") && row.count("all threads") &&
            row.at("all threads") > row.at("plain"))
            longest = points;
    }
    return longest;
}

void printShortGrids() {
    if (shortGridMicros.empty()) return;
    std::printf("\nshort grids: us per computation, best of the repetitions (%u threads = all)\n",
                allThreads());
    std::printf("%-5s %9s %11s %11s %11s %11s %11s\n", "kind", "points", "plain", "all thr",
                "default", "all/plain", "deflt/plain");
    for (const auto& [kind, rows] : shortGridMicros) {
        for (const auto& [points, row] : rows) {
            const auto value = [&row](const char* key) {
                const auto it = row.find(key);
                return it == row.end() ? NAN : it->second;
            };
            const double plain = value("plain");
            std::printf("%-5d %9ld %11.1f %11.1f %11.1f %11.2f %11.2f\n", kind, points, plain,
                        value("all threads"), value("default"), value("all threads") / plain,
                        value("default") / plain);
        }
        std::printf("kind %d: all threads slower than plain up to %ld points; "
                    "shared from %.0f points\n",
                    kind, longestSlower(rows),
                    parallelFromFor(static_cast<IntegrandKind>(kind)));
    }
}

void printSummary() {
    printShortGrids();
    if (nsPerPoint.empty()) return;
    const std::vector<std::string> columns = {"reference", "ref clear1", "bare",      "plain",
                                              "engine 1",  "engine 2",   "engine all"};
    std::printf("\nns per grid point, best of the repetitions (%u threads = all)\n", allThreads());
    std::printf("%-5s", "kind");
    for (const auto& c : columns) std::printf(" %11s", c.c_str());
    std::printf(" %11s %11s %11s %11s\n", "ref/plain", "plain/bare", "plain/2thr", "plain/all");
    const auto value = [](const std::map<std::string, double>& row, const std::string& key) {
        const auto it = row.find(key);
        return it == row.end() ? NAN : it->second;
    };
    for (const auto& [kind, row] : nsPerPoint) {
        std::printf("%-5d", kind);
        for (const auto& c : columns) std::printf(" %11.2f", value(row, c));
        const double plain = value(row, "plain");
        std::printf(" %11.2f %11.2f %11.2f %11.2f\n", value(row, "reference") / plain,
                    plain / value(row, "bare"), plain / value(row, "engine 2"),
                    plain / value(row, "engine all"));
    }
    const auto chains = nsPerPoint.find(1);
    if (chains != nsPerPoint.end() && chains->second.count("chains"))
        std::printf("grid and sum chains alone: %.2f ns per point\n", chains->second.at("chains"));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
}
