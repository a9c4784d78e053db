#!/usr/bin/env bash
# Sets up and builds everything in the release preset.
set -euo pipefail
cd "$(dirname "$0")/.."

Scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
