#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file is not formatted by .clang-format.
# With --fix, formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is not installed (tools/install-deps.sh installs it)" >&2
    exit 2
fi
mapfile -t sources < <(git ls-files '*.h' '*.cpp')
bad=()
for file in "${sources[@]}"; do
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || bad+=("$file")
done
if ((${#bad[@]})); then
    if [[ ${1:-} == --fix ]]; then
        clang-format -i "${bad[@]}"
        printf 'formatted %s\n' "${bad[@]}"
    else
        printf 'not formatted by .clang-format: %s\n' "${bad[@]}"
        exit 1
    fi
fi
