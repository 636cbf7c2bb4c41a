#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kadrion and runs every test suite, then the same suites built with AddressSanitizer and
# UndefinedBehaviorSanitizer (leak checks on; any report fails), then the core's suites and the
# feasibility map panel's tests built with ThreadSanitizer, then each fuzz target for a bounded
# time. Usage: scripts/test.sh [--quick]
#
#   --quick                the build and the suites only (no package, sanitizers or fuzzing): what a
#                          developer runs after a change, about 1.5 minutes with a warm compiler cache
#
# Optional settings (environment):
#   KADRION_BUILD_DIR / KADRION_ASAN_DIR / KADRION_TSAN_DIR / KADRION_FUZZ_DIR  build folders
#                          (build, build-asan, build-tsan, build-fuzz)
#   KADRION_FUZZ_SECONDS   time per fuzz target (60)
#   KADRION_FUZZ_SEED      libFuzzer seed (1; 0 picks a random one)
#   KADRION_SKIP_ASAN=1, KADRION_SKIP_TSAN=1, KADRION_SKIP_FUZZ=1, KADRION_SKIP_PACKAGE=1  leave a phase
#                          out (--quick leaves out all four)
#   KADRION_JOBS           parallel jobs of the builds and suites (every core)
# The full soak (label soak) has its own command, see README.md; under the sanitizers a short
# session of it runs with the suites.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

case "${1:-}" in
    "") ;;
    --quick) KADRION_SKIP_PACKAGE=1 KADRION_SKIP_ASAN=1 KADRION_SKIP_TSAN=1 KADRION_SKIP_FUZZ=1 ;;
    *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

build_dir=${KADRION_BUILD_DIR:-build}
asan_dir=${KADRION_ASAN_DIR:-build-asan}
tsan_dir=${KADRION_TSAN_DIR:-build-tsan}
fuzz_dir=${KADRION_FUZZ_DIR:-build-fuzz}
fuzz_seconds=${KADRION_FUZZ_SECONDS:-60}
# A fixed seed makes the bounded CI runs repeatable: what CI finds, a developer finds again.
fuzz_seed=${KADRION_FUZZ_SEED:-1}
# The build folders are configured as scripts/run.sh configures build (see the file).
. scripts/build-config.sh
jobs=$kadrion_jobs

timings=()
phase_start=0
begin() { phase_start=$(date +%s); echo "== $1"; }
end() { timings+=("$(printf '%-40s %5d s' "$1" $(( $(date +%s) - phase_start )))"); }
report() {
    echo "== wall time per phase"
    printf '   %s\n' "${timings[@]}"
}
trap report EXIT

begin "dependencies"
scripts/install-deps.sh
end "dependencies"

export QT_QPA_PLATFORM=offscreen

begin "build"
kadrion_configure "$build_dir"
cmake --build "$build_dir" -j "$jobs"
end "build"

begin "tests"
# The 100 000-pass soak takes over two minutes: it has its own command (README.md).
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -LE soak
end "tests"

# Packaging: the menu entry, software-centre entry, MIME type and manual pages validate; the Debian
# package builds from the tree above, holds each file where it belongs, passes lintian without
# errors, and its unpacked programs start (scripts/check-package.sh).
if [ "${KADRION_SKIP_PACKAGE:-0}" != 1 ]; then
    begin "package"
    scripts/check-package.sh "$build_dir"
    end "package"
fi

# Sanitizers: every report stops the process (-fno-sanitize-recover, halt_on_error) and fails
# the test. The suppressions cover leaks inside system libraries only; see the file.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizer/lsan.supp:print_suppressions=0"

if [ "${KADRION_SKIP_ASAN:-0}" != 1 ]; then
    begin "asan+ubsan build"
    # -O1 keeps the instrumented build and its run short; benchmarks mean nothing here.
    kadrion_configure "$asan_dir" -DKADRION_SANITIZE=ON -DKADRION_BUILD_BENCH=OFF \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
    cmake --build "$asan_dir" -j "$jobs"
    end "asan+ubsan build"

    begin "asan+ubsan tests"
    # In a plain root shell's environment, as CI runs (C.UTF-8, no XDG_RUNTIME_DIR, no display):
    # what the environment hides or shows (the heap's layout hangs on it) shows here first.
    # Each test is its own process, so each has its own leak check at exit.
    # A short soak session here: leaks and object growth under the sanitizers' eyes.
    env -i PATH=/usr/bin:/bin HOME="${HOME:-/root}" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS="$ASAN_OPTIONS" UBSAN_OPTIONS="$UBSAN_OPTIONS" LSAN_OPTIONS="$LSAN_OPTIONS" \
        KADRION_SOAK_PASSES=3000 ctest --test-dir "$asan_dir" --output-on-failure -j "$jobs" --timeout 600
    end "asan+ubsan tests"
fi

# ThreadSanitizer over what runs threads: the core (the map's workers) and the map panel (its
# worker thread, stop and hand-over to the window). Only those targets are built; any report
# fails the run.
if [ "${KADRION_SKIP_TSAN:-0}" != 1 ]; then
    begin "tsan build"
    kadrion_configure "$tsan_dir" -DKADRION_TSAN=ON -DKADRION_BUILD_BENCH=OFF \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
    mapfile -t core_tests < <(ninja -C "$tsan_dir" -t targets all | sed -n 's/^\(core_[a-z_]*_test\): phony$/\1/p')
    cmake --build "$tsan_dir" -j "$jobs" --target "${core_tests[@]}" kadrion_views_tests
    end "tsan build"

    begin "tsan tests"
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
    for suite in "${core_tests[@]}"; do
        echo "-- $suite"
        "$tsan_dir/tests/core/$suite" --gtest_brief=1
    done
    echo "-- map panel"
    "$tsan_dir/tests/views/kadrion_views_tests" --gtest_brief=1 \
        --gtest_filter='MapPanel.*:*MapFailure.*:MapTitle.*:MapToolTip.*'
    end "tsan tests"
fi

if [ "${KADRION_SKIP_FUZZ:-0}" != 1 ]; then
    # Each names fuzz/<name>_fuzz.cpp, built as kadrion-fuzz-<name>.
    targets=(pass core settings site batch profiles options pose)
    begin "fuzz build"
    CC=clang CXX=clang++ kadrion_configure "$fuzz_dir" -DKADRION_BUILD_FUZZ=ON -DKADRION_BUILD_TESTS=OFF \
        -DKADRION_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1"
    cmake --build "$fuzz_dir" -j "$jobs" --target "${targets[@]/#/kadrion-fuzz-}"
    mkdir -p "$fuzz_dir/findings"
    end "fuzz build"

    # One target per core at a time: each runs alone for its full time, so the phase takes
    # ceil(7 / cores) rounds instead of seven.
    fuzz_one() {
        local target=$1 seeds=$1 extra=() scratch log status=0
        [ "$target" = core ] && seeds=pass
        # QSettings keeps recently used files cached, so the heap never balances after one input
        # and libFuzzer would run a whole leak scan after each; leaks are still checked at exit.
        [ "$target" = settings ] && extra=(-detect_leaks=0)
        # New inputs go to a scratch folder; the committed seeds are only read. A failing input
        # is kept under $fuzz_dir/findings/.
        scratch=$(mktemp -d)
        log="$fuzz_dir/fuzz-$target.log"
        (cd "$scratch" && exec "$root/$fuzz_dir/fuzz/kadrion-fuzz-$target" -max_total_time="$fuzz_seconds" -seed="$fuzz_seed" \
            -max_len=512 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
            -artifact_prefix="$root/$fuzz_dir/findings/$target-" "${extra[@]}" \
            . "$root/fuzz/corpus/$seeds") >"$log" 2>&1 || status=$?
        rm -rf "$scratch"
        echo "$status" >"$fuzz_dir/fuzz-$target.status"
    }
    for ((i = 0; i < ${#targets[@]}; i += jobs)); do
        round=("${targets[@]:i:jobs}")
        begin "fuzz ${round[*]} (${fuzz_seconds} s each)"
        for target in "${round[@]}"; do fuzz_one "$target" & done
        wait
        failed=0
        for target in "${round[@]}"; do
            echo "-- $target"
            grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$fuzz_dir/fuzz-$target.log" || true
            status=$(cat "$fuzz_dir/fuzz-$target.status")
            if [ "$status" -ne 0 ]; then
                tail -n 60 "$fuzz_dir/fuzz-$target.log" >&2
                echo "fuzz $target failed (status $status); full log: $fuzz_dir/fuzz-$target.log" >&2
                failed=1
            fi
        done
        [ "$failed" = 0 ] || exit 1
        end "fuzz ${round[*]} (${fuzz_seconds} s each)"
    done
fi
echo "== all tests passed"
