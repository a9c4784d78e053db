#!/usr/bin/env bash
# Sets up, builds and runs every test suite. Presets to run may be given (default: dev).
set -euo pipefail
cd "$(dirname "$0")/.."

Scripts/setup.sh
Presets=("$@")
[ ${#Presets[@]} -eq 0 ] && Presets=(dev)
Jobs=$(nproc)

for Preset in "${Presets[@]}"; do
	echo "== $Preset =="
	cmake --preset "$Preset"
	cmake --build --preset "$Preset" -j "$Jobs"
	ctest --preset "$Preset" -j "$Jobs"
done

echo "== local ad service =="
(cd Samples/LocalAdService && /usr/bin/python3 -m unittest)
