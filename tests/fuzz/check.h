// A failed property ends the fuzz run at once, with the reason and the input
// that broke it (libFuzzer saves the input as crash-*).
#pragma once

#include <cstdio>

#define FUZZ_REQUIRE(condition, ...)                                               \
    do {                                                                           \
        if (!(condition)) {                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n  ", #condition,    \
                         __FILE__, __LINE__);                                      \
            std::fprintf(stderr, __VA_ARGS__);                                     \
            std::fprintf(stderr, "\n");                                            \
            __builtin_trap();                                                      \
        }                                                                          \
    } while (false)
