#!/bin/sh
# Builds Orvex with its tests and runs every test: the plain build, then the
# same suite built with AddressSanitizer and UndefinedBehaviorSanitizer (a
# leak fails the test), the fuzzers for a short while, the kill test, and the
# Debian package (built, checked, installed, tried and removed).
# ORVEX_FUZZ_SECONDS (default 30) and ORVEX_KILL_ROUNDS (default 10) set the
# length of the last two; ORVEX_QUICK=1 runs only the plain build's tests.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)
scripts/install-deps.sh

echo "== plain build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$JOBS")
[ "${ORVEX_QUICK:-0}" = 1 ] && exit 0

echo "== sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVEX_SANITIZE=ON -DORVEX_BUILD_BENCH=OFF
cmake --build build-asan
(
    cd build-asan
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1"
    export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$JOBS"
)

echo "== fuzzers"
scripts/fuzz.sh "${ORVEX_FUZZ_SECONDS:-30}"

echo "== kill test"
tests/kill/killtest.sh build/app/orvex "${ORVEX_KILL_ROUNDS:-10}"

echo "== package"
scripts/package-test.sh
