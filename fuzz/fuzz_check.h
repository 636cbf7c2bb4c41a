// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz targets' check: an invariant that fails stops the run with a readable reason, and
// libFuzzer keeps the input as a crash file. Standard C++ only.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace kadrion::fuzz {

[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, what);
    std::abort();
}

}  // namespace kadrion::fuzz

// An invariant of every input: a failure aborts, so libFuzzer reports it and saves the input.
#define FUZZ_CHECK(cond) \
    do { \
        if (!(cond)) \
            ::kadrion::fuzz::fail(#cond, __FILE__, __LINE__); \
    } while (0)
