#!/usr/bin/env bash
# The main job: sets up (packages), builds the release preset and plays the showcase game against the local ad
# service, which it starts and stops itself. Prints progress and a summary read back from what the service stored,
# writes Samples/Showcase/Saved/Showcase/report.json and exposure.svg, and exits non-zero when the road breaks.
# Options go to the showcase (--help lists them), e.g. --seconds 20, --faults 0.3, --endpoint URL --credentials FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== set-up =="
Scripts/setup.sh
echo "== build (release) =="
cmake --preset release
cmake --build --preset release -j "$(nproc)"
echo "== showcase =="
exec Build/release/Samples/Showcase/Showcase "$@"
