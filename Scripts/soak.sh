#!/usr/bin/env bash
# The soak (not in CI): six hours of game time in the showcase, every ad stopped, reported and served again each
# game minute, the resident memory, the download cache and the live objects printed each game hour; it fails when
# the resident memory after the first hour moves by more than 10 %. Then a shorter soak under AddressSanitizer and
# LeakSanitizer, which must end without a finding.
#   Scripts/soak.sh [GAME_HOURS] [ASAN_GAME_MINUTES]     (default 6 and 20)
set -euo pipefail
cd "$(dirname "$0")/.."
Hours=${1:-6}
AsanMinutes=${2:-20}
Log=$(mktemp)
trap 'rm -f "$Log"' EXIT

Scripts/setup.sh
echo "== soak: $Hours game hours (release) =="
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ShowcaseApp
# Fast steps with no speed limit: six game hours take as long as the frames do, the clock slowing only while an
# answer is late, so that the local service keeps up with a game minute that passes in milliseconds.
RoadStatus=0
Build/release/Samples/Showcase/Showcase --seconds $((Hours * 3600)) --speed 0 --reserve-every 60 --memory-every 3600 \
	2>/dev/null | tee "$Log" || RoadStatus=$?

# Resident memory at each game hour after the first must stay within 10 % of the first hour's.
python3 - "$Log" <<'PY'
import re, sys
figures = [float(m.group(1)) for m in re.finditer(r"^memory: .* resident ([0-9.]+) MiB", open(sys.argv[1]).read(), re.M)]
if len(figures) < 2:
    sys.exit("soak: fewer than two hourly memory figures")
first = figures[0]
worst = max(abs(value - first) / first for value in figures[1:])
print(f"soak: resident memory {', '.join(f'{v:.1f}' for v in figures)} MiB; largest move after the first hour "
      f"{worst:.1%}")
sys.exit(0 if worst <= 0.10 else "soak: resident memory moved by more than 10 % after the first hour")
PY
[ "$RoadStatus" -eq 0 ] || { echo "soak: the showcase reported a broken road (exit $RoadStatus)"; exit 1; }

echo "== soak: $AsanMinutes game minutes under AddressSanitizer and LeakSanitizer =="
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target ShowcaseApp
Findings=$(mktemp)
if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	Build/asan/Samples/Showcase/Showcase --seconds $((AsanMinutes * 60)) --speed 0 --reserve-every 60 \
	--memory-every 600 2>"$Findings"; then
	grep -A40 -E "ERROR: (Address|Leak)Sanitizer|runtime error" "$Findings" || tail -40 "$Findings"
	rm -f "$Findings"
	exit 1
fi
rm -f "$Findings"
echo "soak: no sanitizer finding"
