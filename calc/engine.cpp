#include "engine.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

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
[[gnu::noinline]] std::size_t addTermsAndStep(const double* terms, std::size_t count, double& sum, double& z,
                            double z2, std::size_t points) {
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

// One computation shared among the calling thread and the workers.
class SharedSum {
public:
    SharedSum(IntegrandKind kind, const IntegrationInput& input, double weight,
              std::size_t blockPoints, std::size_t ringBlocks)
        : kind_(kind),
          input_(input),
          weight_(weight),
          blockPoints_(blockPoints),
          slots_(ringBlocks),
          terms_(ringBlocks * blockPoints) {}

    // Runs on the calling thread, adding into `sum`; throws the error of the
    // first failing grid point, leaving in `sum` the sum before it. Every
    // worker is joined on every path.
    void run(double first, double& sum, unsigned workers);

private:
    struct Slot {
        double start = 0;
        GridTerms result;
        bool done = false;
    };

    // Joins the workers however run() ends.
    class Crew {
    public:
        explicit Crew(SharedSum& shared) : shared_(shared) {}
        Crew(const Crew&) = delete;
        Crew& operator=(const Crew&) = delete;
        ~Crew();
        void start(unsigned count);

    private:
        SharedSum& shared_;
        std::vector<std::thread> threads_;
    };

    Slot& slot(std::size_t block) { return slots_[block % slots_.size()]; }
    double* termsOf(std::size_t block) {
        return terms_.data() + block % slots_.size() * blockPoints_;
    }

    void work() noexcept;
    void evaluate(std::size_t block);
    void publish(double start);
    void awaitBlock(std::size_t block);
    void stop();

    const IntegrandKind kind_;
    const IntegrationInput input_;
    const double weight_;
    const std::size_t blockPoints_;
    std::vector<Slot> slots_;
    std::vector<double> terms_;

    std::mutex mutex_;
    std::condition_variable workReady_;  // a block was published, or stop
    std::condition_variable blockDone_;  // a block was evaluated
    std::size_t published_ = 0;          // blocks handed out so far
    std::size_t claimed_ = 0;            // blocks taken by a thread so far
    unsigned idleWorkers_ = 0;
    bool callerWaits_ = false;
    bool stopping_ = false;
    std::exception_ptr workerError_;
};

SharedSum::Crew::~Crew() {
    shared_.stop();
    for (std::thread& thread : threads_) thread.join();
}

void SharedSum::Crew::start(unsigned count) {
    threads_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        try {
            threads_.emplace_back(&SharedSum::work, &shared_);
        } catch (const std::system_error&) {
            break;  // the calling thread evaluates what nobody takes
        }
    }
}

void SharedSum::evaluate(std::size_t block) {
    Slot& s = slot(block);
    s.result = gridTerms(kind_, input_, s.start, weight_, {termsOf(block), blockPoints_});
}

void SharedSum::work() noexcept {
    try {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idleWorkers_;
            workReady_.wait(lock, [this] { return stopping_ || claimed_ < published_; });
            --idleWorkers_;
            if (stopping_) return;
            const std::size_t block = claimed_++;
            lock.unlock();
            evaluate(block);
            lock.lock();
            slot(block).done = true;
            if (callerWaits_) blockDone_.notify_one();
        }
    } catch (...) {
        const std::lock_guard lock(mutex_);
        workerError_ = std::current_exception();
        blockDone_.notify_one();
    }
}

void SharedSum::publish(double start) {
    bool wake;
    {
        const std::lock_guard lock(mutex_);
        Slot& s = slot(published_);
        s.start = start;
        s.done = false;
        ++published_;
        wake = idleWorkers_ > 0;
    }
    if (wake) workReady_.notify_one();
}

// Waits for `block`, evaluating blocks that no worker has taken meanwhile.
void SharedSum::awaitBlock(std::size_t block) {
    std::unique_lock lock(mutex_);
    while (!slot(block).done) {
        if (workerError_) std::rethrow_exception(workerError_);
        if (claimed_ < published_) {
            const std::size_t mine = claimed_++;
            lock.unlock();
            evaluate(mine);
            lock.lock();
            slot(mine).done = true;
            continue;
        }
        callerWaits_ = true;
        blockDone_.wait(lock);
        callerWaits_ = false;
    }
}

void SharedSum::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workReady_.notify_all();
}

void SharedSum::run(double first, double& sum, unsigned workers) {
    const double z2 = input_.z2;
    Crew crew(*this);
    crew.start(workers);

    // Fill the ring; `next` is then the first point of the next block to hand out.
    double next = first;
    while (next <= z2 && published_ < slots_.size()) {
        publish(next);
        next = skipPoints(next, z2, blockPoints_);
    }
    bool stepPending = false;  // `next` is the start of a block already handed out

    // published_ is only written by this thread.
    for (std::size_t block = 0; block < published_; ++block) {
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

unsigned defaultThreadCount() noexcept {
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned threadsFor(const IntegrationInput& input, const EngineTuning& tuning) {
    const unsigned threads = tuning.threads == 0 ? defaultThreadCount() : tuning.threads;
    const double estimatedPoints = (input.z2 - (input.z1 + startOffset)) / gridStep + 1;
    return estimatedPoints >= tuning.parallelFrom ? threads : 1;
}

double fixedStepSum(IntegrandKind kind, const IntegrationInput& input, StepSumState& state,
                    const EngineTuning& tuning) {
    state.stepSize = gridStep;
    state.sumOfTerms = 0;
    checkGridAdvances(input);
    const double first = input.z1 + startOffset;
    const unsigned threads = threadsFor(input, tuning);
    if (threads == 1) {
        sumGridRange(kind, input, first, state);
        return state.sumOfTerms;
    }
    const std::size_t blockPoints = std::max<std::size_t>(1, tuning.blockPoints);
    const std::size_t ringBlocks =
        tuning.ringBlocks == 0 ? std::size_t{4} * threads : tuning.ringBlocks;
    SharedSum shared(kind, input, state.stepSize, blockPoints, ringBlocks);
    shared.run(first, state.sumOfTerms, threads - 1);
    return state.sumOfTerms;
}

}  // namespace vorniscale
