#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, a small clang build tree of the parsers only) and runs each for
# a bounded time, several at once. Fails on any crash, hang, leak or sanitizer report, leaving the
# input that caused it in build/fuzz/artifacts/.
#
#   tools/fuzz.sh                      every target for 30 s
#   tools/fuzz.sh 3600 planes_file     one target for an hour
#
# New inputs that reach new code collect in build/fuzz/corpus/<target>; copy the useful ones into
# fuzz/corpus/<target> to keep them.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(planes_file goals_file input_actions input_script settings_file server_request)
fi

build=build/fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
mkdir -p "$build/artifacts" "$build/logs"
# Scratch files of the targets that write (settings), in memory where possible.
AERO_FUZZ_TMP=$(mktemp -d /dev/shm/aero-fuzz.XXXXXX 2>/dev/null || mktemp -d)
export AERO_FUZZ_TMP
trap 'rm -rf "$AERO_FUZZ_TMP"' EXIT

run_one() {
    local target=$1 seconds=$2 build=$3
    mkdir -p "$build/corpus/$target"
    # -timeout: one input taking this long is a hang; -rss_limit_mb: memory beyond this is a leak
    # or an unbounded allocation.
    if "$build/fuzz_$target" "$build/corpus/$target" "fuzz/corpus/$target" \
        -dict=fuzz/json.dict -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        >"$build/logs/$target.log" 2>&1; then
        echo "fuzz $target: clean, $(grep -o 'stat::number_of_executed_units: *[0-9]*' \
            "$build/logs/$target.log" | grep -o '[0-9]*$') inputs in ${seconds} s"
    else
        echo "fuzz $target: FAILED (log: $build/logs/$target.log)"
        grep -m 20 -E 'ERROR|SUMMARY|property broken|Test unit written' "$build/logs/$target.log" || true
        return 1
    fi
}
export -f run_one

# As many at once as there are cores, each target on one core.
jobs=$(nproc)
printf '%s\n' "${targets[@]}" |
    xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"
