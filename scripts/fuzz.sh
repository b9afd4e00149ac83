#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for a while (default
# 30 seconds). New inputs collect in build-fuzz/corpus/<target>, beside the
# seeds of fuzz/corpus/<target>; a crash leaves its input in
# build-fuzz/artifacts/ and fails the script.
set -eu
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-30}"
TARGETS="fuzz_inifile fuzz_projectfile fuzz_loadtext fuzz_saveload fuzz_commandline fuzz_pagecheck
fuzz_htmllexer fuzz_pagecodec fuzz_recoveryfile fuzz_handover fuzz_spelling fuzz_wordlist fuzz_settings fuzz_nulbytes fuzz_desktopentry fuzz_openelement fuzz_pagesave fuzz_filesearch fuzz_imagesizes fuzz_pagelinks fuzz_pagemoves fuzz_completion"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DORVEX_FUZZ=ON
cmake --build build-fuzz

mkdir -p build-fuzz/artifacts
# One target per core at a time: each still runs its full time, and CI's
# wall clock pays for the targets only once per core.
JOBS="${ORVEX_FUZZ_JOBS:-$(nproc)}"
run_target() {
    target="$1"
    mkdir -p "build-fuzz/corpus/$target"
    log="build-fuzz/$target.log"
    if build-fuzz/fuzz/$target "build-fuzz/corpus/$target" "fuzz/corpus/$target" \
        -max_total_time="$SECONDS_EACH" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/artifacts/$target-" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "$target: $runs executions in ${SECONDS_EACH} s, no crash" >"$log.result"
    else
        { echo "$target: FAILED"; tail -n 40 "$log"; } >"$log.result"
    fi
}
running=0
for target in $TARGETS; do
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
        wait
        running=0
    fi
done
wait
failed=""
for target in $TARGETS; do
    cat "build-fuzz/$target.log.result"
    grep -q "^$target: FAILED" "build-fuzz/$target.log.result" && failed="$failed $target"
done
[ -z "$failed" ] || { echo "fuzz targets failed:$failed"; exit 1; }
