#include "engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace vorniscale {

namespace {

// The hot loops below are kept out of line: inlined into the coordinating
// code, whose doubles live across calls, the compiler keeps the chains in
// memory and every addition waits for a store and a load.

// The grid point `points` steps after z, or the first point above z2 when
// the grid ends sooner: the very additions of the plain loop.
[[gnu::noinline]] double skipPoints(double z, double z2, std::size_t points) {
    for (std::size_t i = 0; i < points && z <= z2; ++i) z += gridStep;
    return z;
}

// Adds terms to `sum` one by one, in order, stopping before the first one
// that would carry the sum past the largest double. Returns how many it added.
[[gnu::noinline]] std::size_t addTerms(const double* terms, std::size_t count, double& sum) {
    double s = sum;
    std::size_t i = 0;
    for (; i < count; ++i) {
        const double next = terms[i] + s;
        if (!std::isfinite(next)) break;
        s = next;
    }
    sum = s;
    return i;
}

// addTerms, while the grid point `z` moves on by up to `points` points. The
// two chains are independent, so one loop runs them side by side. Finite
// terms cannot bring an infinite sum back, so the sum is only tested at the
// end; on overflow the block is added again with a test at every term.
[[gnu::noinline]] std::size_t addTermsAndStep(const double* terms, std::size_t count,
                                              double& sum, double& z, double z2,
                                              std::size_t points) {
    const double start = sum;
    double s = sum;
    double g = z;
    const std::size_t both = std::min(count, points);
    std::size_t i = 0;
    for (; i < both; ++i) {
        if (!(g <= z2)) break;  // the grid ends here; the sum goes on alone
        s = terms[i] + s;
        g += gridStep;
    }
    z = skipPoints(g, z2, points - i);
    for (; i < count; ++i) s = terms[i] + s;
    if (std::isfinite(s)) {
        sum = s;
        return count;
    }
    sum = start;
    return addTerms(terms, count, sum);
}

// A short pause in a spin-wait that leaves the core to its other hardware
// thread.
inline void relax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Where a thread sleeps until an atomic it watches has moved on. The atomics
// carry the hand-overs without a lock; this is only for a thread with nothing
// to do. The empty critical section in ringOne/ringAll orders the change against a
// sleeper's last look, so no wake-up is lost. (std::atomic::wait of GCC 12's
// library can miss a notify_one after a release store: a summing thread
// slept for good on a block that was done.)
class Doorbell {
public:
    template <typename Ready>
    void waitUntil(Ready ready) {
        // Most waits are short (a block being finished): a sleep and a
        // wake-up would cost more than the wait itself.
        for (int round = 0; round < 2000; ++round) {
            if (ready()) return;
            relax();
        }
        std::unique_lock lock(mutex_);
        bell_.wait(lock, ready);
    }
    void ringOne() {
        { const std::lock_guard lock(mutex_); }
        bell_.notify_one();
    }
    void ringAll() {
        { const std::lock_guard lock(mutex_); }
        bell_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable bell_;
};

// One computation shared among the calling thread and the workers. The
// hand-over of every block goes through atomics: a worker preempted while
// holding a lock would stall the summing thread. A lock is taken only to
// wake a thread that has gone to sleep (Doorbell).
class SharedSum {
public:
    SharedSum(IntegrandKind kind, const IntegrationInput& input, double weight,
              std::size_t blockPoints, std::size_t ringBlocks, unsigned workers)
        : kind_(kind),
          input_(input),
          weight_(weight),
          blockPoints_(blockPoints),
          ringBlocks_(ringBlocks),
          workers_(workers),
          slots_(std::make_unique<Slot[]>(ringBlocks)),
          terms_(std::make_unique_for_overwrite<double[]>(ringBlocks * blockPoints)) {}

    // Runs on the calling thread, adding into `sum`; throws the error of the
    // first failing grid point, leaving in `sum` the sum before it. Every
    // worker is joined on every path.
    void run(double first, double& sum);

private:
    // A block's tag: its number plus one, modulo 2^32. A slot is reused only
    // ringBlocks later, so the tag tells its current block from the last.
    using Tag = std::uint32_t;
    static Tag tagOf(std::size_t block) { return static_cast<Tag>(block + 1); }

    struct alignas(64) Slot {
        double start = 0;  // the block's first grid point
        GridTerms result;
        std::exception_ptr error;
        std::atomic<Tag> done{0};  // the tag of the block whose terms are in
    };

    // Starts the workers as a tree: each worker first starts its own two
    // children, so that the slow thread starts (tens of microseconds each)
    // run side by side instead of one after the other on the calling thread.
    // Stops and joins them however run() ends; each worker joins its children.
    class Crew {
    public:
        explicit Crew(SharedSum& shared);
        Crew(const Crew&) = delete;
        Crew& operator=(const Crew&) = delete;
        ~Crew();

    private:
        SharedSum& shared_;
        std::thread root_;
    };

    Slot& slot(std::size_t block) { return slots_[block % ringBlocks_]; }
    double* termsOf(std::size_t block) {
        return terms_.get() + block % ringBlocks_ * blockPoints_;
    }

    // A thread that cannot be started leaves its share to the others (the
    // calling thread evaluates whatever nobody takes).
    std::thread startWorker(unsigned index) noexcept;
    void work(unsigned index) noexcept;
    bool claim(std::size_t& block) noexcept;
    void evaluate(std::size_t block) noexcept;
    void publish(double start);
    void awaitBlock(std::size_t block);
    void stop() noexcept;

    const IntegrandKind kind_;
    const IntegrationInput input_;
    const double weight_;
    const std::size_t blockPoints_;
    const std::size_t ringBlocks_;
    const unsigned workers_;
    const std::unique_ptr<Slot[]> slots_;
    const std::unique_ptr<double[]> terms_;

    // Written by the calling thread only.
    alignas(64) std::atomic<std::size_t> published_{0};  // blocks handed out
    std::atomic<std::uint32_t> signal_{0};  // moves on at each hand-out and at the stop
    std::atomic<bool> stopping_{false};
    // Taken by any thread.
    alignas(64) std::atomic<std::size_t> claimed_{0};

    Doorbell workBell_;   // workers sleep here until signal_ moves on
    Doorbell blockDone_;  // the calling thread sleeps here until its block is done
};

SharedSum::Crew::Crew(SharedSum& shared) : shared_(shared), root_(shared.startWorker(0)) {}

SharedSum::Crew::~Crew() {
    shared_.stop();
    if (root_.joinable()) root_.join();
}

std::thread SharedSum::startWorker(unsigned index) noexcept {
    if (index >= workers_) return {};
    try {
        return std::thread(&SharedSum::work, this, index);
    } catch (...) {
        return {};
    }
}

bool SharedSum::claim(std::size_t& block) noexcept {
    std::size_t next = claimed_.load(std::memory_order_relaxed);
    while (next < published_.load(std::memory_order_acquire)) {
        if (claimed_.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel,
                                           std::memory_order_relaxed)) {
            block = next;
            return true;
        }
    }
    return false;
}

void SharedSum::evaluate(std::size_t block) noexcept {
    Slot& s = slot(block);
    try {
        s.result = gridTerms(kind_, input_, s.start, weight_, {termsOf(block), blockPoints_});
    } catch (...) {
        s.error = std::current_exception();  // raised when the sum gets there
    }
    s.done.store(tagOf(block), std::memory_order_release);
    blockDone_.ringAll();
}

void SharedSum::work(unsigned index) noexcept {
    std::thread children[] = {startWorker(2 * index + 1), startWorker(2 * index + 2)};
    for (;;) {
        // Read before looking for work, so that a hand-out after the look
        // ends the wait at once.
        const std::uint32_t seen = signal_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_acquire)) break;
        std::size_t block;
        if (claim(block)) {
            evaluate(block);
        } else {
            workBell_.waitUntil(
                [&] { return signal_.load(std::memory_order_acquire) != seen; });
        }
    }
    for (std::thread& child : children) {
        if (child.joinable()) child.join();
    }
}

void SharedSum::publish(double start) {
    const std::size_t block = published_.load(std::memory_order_relaxed);
    Slot& s = slot(block);
    s.start = start;
    s.result = {};
    s.error = nullptr;
    published_.store(block + 1, std::memory_order_release);
    signal_.fetch_add(1, std::memory_order_release);
    workBell_.ringOne();
}

// Waits for `block`, evaluating blocks that no worker has taken meanwhile.
void SharedSum::awaitBlock(std::size_t block) {
    Slot& s = slot(block);
    for (;;) {
        const Tag done = s.done.load(std::memory_order_acquire);
        if (done == tagOf(block)) break;
        std::size_t other;
        if (claim(other)) {
            evaluate(other);
        } else {
            blockDone_.waitUntil(
                [&] { return s.done.load(std::memory_order_acquire) != done; });
        }
    }
    if (s.error) std::rethrow_exception(s.error);
}

void SharedSum::stop() noexcept {
    stopping_.store(true, std::memory_order_release);
    signal_.fetch_add(1, std::memory_order_release);
    workBell_.ringAll();
}

void SharedSum::run(double first, double& sum) {
    const double z2 = input_.z2;
    const Crew crew(*this);

    // Fill the ring; `next` is then the first point of the next block to
    // hand out.
    double next = first;
    while (next <= z2 && published_.load(std::memory_order_relaxed) < ringBlocks_) {
        publish(next);
        next = skipPoints(next, z2, blockPoints_);
    }
    bool stepPending = false;  // `next` is the start of a block already handed out

    for (std::size_t block = 0; block < published_.load(std::memory_order_relaxed); ++block) {
        awaitBlock(block);
        const Slot& s = slot(block);
        const double* terms = termsOf(block);
        const std::size_t count = s.result.count;
        const std::size_t added =
            stepPending ? addTermsAndStep(terms, count, sum, next, z2, blockPoints_)
                        : addTerms(terms, count, sum);
        if (added < count) {
            throw ArithmeticError(ArithCondition::Overflow, ArithOperation::Sum,
                                  skipPoints(s.start, z2, added));
        }
        if (s.result.failed) throwIntegrandFailure(kind_, skipPoints(s.start, z2, count), input_);
        // The block's slot is free again.
        stepPending = next <= z2;
        if (stepPending) publish(next);
    }
}

}  // namespace

// A point of a * e^z costs about a quarter of one of the other two, so it
// takes a longer grid to win back the workers' fixed cost. That cost differs
// from machine to machine and from run to run: each switch point lies well
// above the longest grid that bench/ has seen summed more slowly on all
// threads than on one.
double parallelFromFor(IntegrandKind kind) noexcept {
    switch (kind) {
    case IntegrandKind::Exponential: return 1000000;
    case IntegrandKind::PowerTimesExponential:
    case IntegrandKind::ExponentialOverPower: return 150000;
    }
    return 1000000;
}

unsigned defaultThreadCount() noexcept {
    // The system reads a file to answer: asked at every computation, that
    // cost a 1,000-point grid a third of its time.
    static const unsigned count = std::max(1u, std::thread::hardware_concurrency());
    return count;
}

namespace {

double estimatedPoints(const IntegrationInput& input) {
    return (input.z2 - (input.z1 + startOffset)) / gridStep + 1;
}

// Large blocks keep the hand-overs rare; a short grid gets smaller ones, so
// that every thread has several.
std::size_t blockPointsFor(const IntegrationInput& input, const EngineTuning& tuning,
                           unsigned threads) {
    if (tuning.blockPoints != 0) return tuning.blockPoints;
    constexpr std::size_t smallest = 1024;
    constexpr std::size_t largest = 16384;
    const double share = estimatedPoints(input) / (4.0 * threads);
    if (!(share < largest)) return largest;
    return std::max(smallest, static_cast<std::size_t>(share));
}

}  // namespace

unsigned threadsFor(IntegrandKind kind, const IntegrationInput& input,
                    const EngineTuning& tuning) {
    if (!(estimatedPoints(input) >= tuning.parallelFrom.value_or(parallelFromFor(kind)))) return 1;
    return tuning.threads == 0 ? defaultThreadCount() : tuning.threads;
}

double fixedStepSum(IntegrandKind kind, const IntegrationInput& input, StepSumState& state,
                    const EngineTuning& tuning) {
    state.stepSize = gridStep;
    state.sumOfTerms = 0;
    checkGridAdvances(input);
    const double first = input.z1 + startOffset;
    const unsigned threads = threadsFor(kind, input, tuning);
    if (threads == 1) {
        sumGridRange(kind, input, first, state);
        return state.sumOfTerms;
    }
    const std::size_t ringBlocks =
        tuning.ringBlocks == 0 ? std::size_t{4} * threads : tuning.ringBlocks;
    SharedSum shared(kind, input, state.stepSize, blockPointsFor(input, tuning, threads),
                     ringBlocks, threads - 1);
    shared.run(first, state.sumOfTerms);
    return state.sumOfTerms;
}

}  // namespace vorniscale
