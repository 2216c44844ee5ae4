#!/usr/bin/env bash
# Installs what is missing, builds the Release tree and starts the game with any arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target aerolancet
exec build/release/aerolancet "$@"
