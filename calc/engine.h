// The fixed-step sum of a long grid, shared among threads with the same
// result bits and the same failures as the plain loop.
//
// Both chains of additions stay on the calling thread, in grid order: the
// grid (z := z + gridStep) and the running sum. Only the integrand, which
// costs many times more than the two additions, is spread. The calling
// thread walks the grid ahead and hands out the first point of every block
// of `blockPoints` points; a worker rebuilds the block's points from there
// by the same repeated addition and writes their terms into a slot of a ring;
// the calling thread adds the terms in grid order and, while it waits for a
// block, evaluates blocks nobody has taken yet. The ring bounds the memory to
// ringBlocks * blockPoints terms whatever the interval.
//
// The first failing grid point in grid order decides the error: blocks are
// summed in order, and a block whose integrand fails somewhere is summed up
// to that point before its error is raised.
#pragma once

#include "integration.h"

#include <cstddef>
#include <optional>

namespace vorniscale {

struct EngineTuning {
    // Threads working on one computation, the calling thread included;
    // 0 means one per hardware thread. 1 runs the plain loop.
    unsigned threads = 0;
    // Grid points per block handed to a worker; 0 means 16384, fewer for
    // short grids.
    std::size_t blockPoints = 0;
    // Blocks in the ring; 0 means four per thread.
    std::size_t ringBlocks = 0;
    // Grids of fewer points (estimated from the interval) stay on the calling
    // thread; unset means the integrand's own switch point.
    std::optional<double> parallelFrom;
};

// The grid length from which sharing the integrand among the threads beats
// the plain loop: starting and joining the workers costs a fixed time, which
// a cheap integrand wins back only over a longer grid (measured by bench/).
double parallelFromFor(IntegrandKind kind) noexcept;

// One per hardware thread, at least 1; asked of the system once per run.
unsigned defaultThreadCount() noexcept;

// How many threads fixedStepSum would use for this input: 1 (the plain loop)
// for short grids, else the tuning's count.
unsigned threadsFor(IntegrandKind kind, const IntegrationInput& input,
                    const EngineTuning& tuning);

// fixedStepSum with the given tuning; the three-argument form uses the
// default one.
double fixedStepSum(IntegrandKind kind, const IntegrationInput& input, StepSumState& state,
                    const EngineTuning& tuning);

}  // namespace vorniscale
