#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and program tests, the unit
# tests and a few program tests again under AddressSanitizer and UndefinedBehaviorSanitizer, the
# fuzz targets for a bounded time, the benchmarks once, and the clang-format check.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --tests
jobs=$(nproc)

# No display, no sound card: every window test starts its own X server, sound is silent.
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy
# The tests type UTF-8 text through xdotool, which needs a UTF-8 locale to read it.
export LC_ALL=C.UTF-8
# Message boxes and web addresses of a test without a record file of its own go to this file,
# never to the desktop; it goes when the run ends.
if [ -z "${TARNWICK_RECORD:-}" ]; then
    TARNWICK_RECORD=$(mktemp -t tarnwick-record.XXXXXX)
    trap 'rm -f "$TARNWICK_RECORD"' EXIT
fi
export TARNWICK_RECORD
unset DISPLAY

echo "== clang-format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== build"
# Any warning is an error here, not in the project's own flags, so that a player's build with
# a newer compiler still builds.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_TESTS=ON \
    -DCMAKE_C_FLAGS=-Werror -DCMAKE_CXX_FLAGS=-Werror >/dev/null
cmake --build build -j "$jobs"
echo "== tests"
ctest --test-dir build --no-tests=error --output-on-failure -j "$jobs" -LE 'fuzz|bench' \
    --output-junit ctest-results.xml
tests/check_no_skips.py build/ctest-results.xml

echo "== sanitizers"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON -DTARNWICK_TESTS=ON \
    -DCMAKE_C_FLAGS=-Werror -DCMAKE_CXX_FLAGS=-Werror >/dev/null
cmake --build build-asan -j "$jobs"
# Only a case whose output shows the leak checker's own tracer crashing at exit is run once
# more; every other failure fails the stage at once.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    tests/sanitized_ctest.sh build-asan -j "$jobs" -L '^(unit|window)$'
# The real program from its start through a whole game to its end. Its leak check is off: Mesa
# unloads its driver before the check, which leaves the driver's blocks without a name to match.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    tests/sanitized_ctest.sh build-asan -j "$jobs" -L '^asan$'

echo "== clang and fuzz"
# The whole tree with clang, where any warning is an error, then the fuzz targets from it.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARNWICK_FUZZ=ON -DTARNWICK_TESTS=ON -DCMAKE_C_FLAGS=-Werror -DCMAKE_CXX_FLAGS=-Werror \
    >/dev/null
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --no-tests=error --output-on-failure -j "$jobs" -L fuzz

echo "== benchmarks"
ctest --test-dir build --no-tests=error --output-on-failure -V -L bench
