#!/usr/bin/env bash
# Sets up, builds and runs every test suite. Presets to run may be given (default: dev).
set -euo pipefail
cd "$(dirname "$0")/.."

Scripts/setup.sh
Presets=("$@")
[ ${#Presets[@]} -eq 0 ] && Presets=(dev)
Jobs=$(nproc)

# Tests talk only to servers they start on 127.0.0.1. Where the machine allows it they run in a network namespace of
# their own with nothing but loopback, so that a test that forgets its local endpoint fails here instead of reaching
# out (a name lookup included).
Isolated=()
if unshare --net sh -c 'ip link set lo up' 2>/dev/null; then
	Isolated=(unshare --net sh -c 'ip link set lo up && exec "$@"' isolated)
fi

for Preset in "${Presets[@]}"; do
	echo "== $Preset =="
	cmake --preset "$Preset"
	cmake --build --preset "$Preset" -j "$Jobs"
	"${Isolated[@]}" ctest --preset "$Preset" -j "$Jobs"
done

echo "== local ad service =="
(cd Samples/LocalAdService && "${Isolated[@]}" /usr/bin/python3 -m unittest)
