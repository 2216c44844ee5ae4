#!/usr/bin/env bash
# Installs what is missing, builds the Release tree and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release ${AERO_CMAKE_ARGS:-} >/dev/null
cmake --build --preset release
ctest --preset release -j "$(nproc)"
