#!/usr/bin/env bash
# Tries the README's commands as a new user would: makes a minimal Debian 12 root with debootstrap, from the mirror
# that the host's apt sources name, puts a clean clone of this checkout's HEAD into it, and runs each command there
# through chroot, /proc, /sys and /dev mounted for the run. Prints one line per command with its result and time;
# each command's output goes to Build/fresh-machine/<command>.log, whose end is printed when it fails. The root is
# unmounted and removed at the end, also on failure or Ctrl-C. Runs as root (through sudo otherwise).
#   Scripts/check-fresh-machine.sh [COMMAND...]     (default: Scripts/run-tests.sh Scripts/run-sample.sh)
set -euo pipefail
# The script by an absolute path: the run under sudo starts after the change of folder, where a relative $0 is lost.
Script="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$Script")/.."

if [ "$(id -u)" -ne 0 ]; then
	exec sudo -- "$Script" "$@"
fi

Commands=("$@")
[ ${#Commands[@]} -eq 0 ] && Commands=(Scripts/run-tests.sh Scripts/run-sample.sh)
Checkout=$(pwd)
Head=$(git rev-parse HEAD)
LogDir=$Checkout/Build/fresh-machine
mkdir -p "$LogDir"

# The first mirror for bookworm in the host's apt sources, one-line (.list) or deb822 (.sources); failing that, the
# first Debian archive they name, which carries every release.
FindMirror() {
	local Files=() File
	for File in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
		[ -f "$File" ] && Files+=("$File")
	done
	[ ${#Files[@]} -gt 0 ] || return 0
	awk '
		function consider(Uri, Suites) {
			if (Uri == "") return
			if (Best == "" && (" " Suites " ") ~ / bookworm /) Best = Uri
			if (Fallback == "" && Uri ~ /\/debian\/?$/) Fallback = Uri
		}
		function flush() {
			if (Types ~ /(^| )deb( |$)/ && Enabled != "no") { split(Uris, List, " "); consider(List[1], Suites) }
			Types = ""; Uris = ""; Suites = ""; Enabled = ""
		}
		FNR == 1 { flush() }
		/^[ \t]*#/ { next }
		FILENAME ~ /\.sources$/ {
			if ($0 ~ /^[ \t]*$/) { flush(); next }
			Key = tolower($1); Value = $0; sub(/^[^:]*:[ \t]*/, "", Value)
			if (Key == "types:") Types = Value
			else if (Key == "uris:") Uris = Value
			else if (Key == "suites:") Suites = Value
			else if (Key == "enabled:") Enabled = tolower(Value)
			next
		}
		$1 == "deb" {
			Line = $0; sub(/^[ \t]*deb[ \t]+/, "", Line); sub(/^\[[^]]*\][ \t]*/, "", Line)
			split(Line, Fields, /[ \t]+/); consider(Fields[1], Fields[2])
		}
		END { flush(); print (Best != "" ? Best : Fallback) }' "${Files[@]}"
}

Seconds() {
	local Total=$1
	if [ "$Total" -ge 60 ]; then
		printf '%d min %d s' $((Total / 60)) $((Total % 60))
	else
		printf '%d s' "$Total"
	fi
}

Root=""
Job=""
Cleanup() {
	local Status=$? Pid Mount
	# A second Ctrl-C must not cut the clean-up short.
	trap - EXIT
	trap '' INT TERM
	if [ -n "$Root" ] && [ -d "$Root" ]; then
		[ -n "$Job" ] && { kill "$Job" 2>/dev/null || true; }
		# Whatever still runs inside the root, an interrupted run or a service it left behind, goes first.
		while read -r Pid; do
			Pid=${Pid#/proc/}
			kill -KILL "${Pid%/root}" 2>/dev/null || true
		done < <(find /proc -mindepth 2 -maxdepth 2 -name root -lname "$Root/fs" 2>/dev/null)
		wait 2>/dev/null || true
		# The runs mount in a namespace of their own; these are what an interrupted debootstrap may leave.
		while read -r Mount; do
			umount -l "$Mount" 2>/dev/null || true
		done < <(findmnt -rn -o TARGET | grep -F "$Root/" | sort -r)
		rm -rf --one-file-system "$Root"
	fi
	exit "$Status"
}
trap Cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if ! command -v debootstrap >/dev/null; then
	echo "Installing: debootstrap"
	apt-get update >/dev/null
	DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap >/dev/null
fi
Mirror=$(FindMirror)
if [ -z "$Mirror" ]; then
	echo "check-fresh-machine: the host's apt sources name no Debian mirror" >&2
	exit 1
fi

Root=$(mktemp -d "${TMPDIR:-/var/tmp}/fresh-debian.XXXXXX")
Start=$SECONDS
# Each step runs in the background so that a signal reaches the trap at once instead of after the step.
debootstrap --variant=minbase bookworm "$Root/fs" "$Mirror" >"$LogDir/debootstrap.log" 2>&1 &
Job=$!
Status=0
wait "$Job" || Status=$?
Job=""
if [ "$Status" -ne 0 ]; then
	echo "minimal Debian 12 root: FAILED after $(Seconds $((SECONDS - Start))), see $LogDir/debootstrap.log"
	tail -n 20 "$LogDir/debootstrap.log"
	exit 1
fi
git clone --quiet --no-local --no-checkout "$Checkout" "$Root/fs/root/VantoroSDK"
git -C "$Root/fs/root/VantoroSDK" checkout --quiet --detach "$Head"
echo "minimal Debian 12 root from $Mirror with a clean clone of $(git rev-parse --short HEAD): made in $(Seconds $((SECONDS - Start)))"

Failed=0
for Command in "${Commands[@]}"; do
	Log="$LogDir/$(basename "$Command" .sh).log"
	Start=$SECONDS
	Status=0
	# The mounts live in a mount namespace of their own, so they end with the run whatever stops it; the host's
	# environment stays outside, as on a fresh machine.
	unshare --mount --propagation private -- sh -c '
		mount -t proc proc "$1/proc" && mount --rbind /sys "$1/sys" && mount --rbind /dev "$1/dev" &&
			chroot "$1" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
				PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
				sh -c "cd /root/VantoroSDK && $2"
		Status=$?
		umount -R "$1/dev" "$1/sys" "$1/proc" 2>/dev/null
		exit $Status' check "$Root/fs" "$Command" >"$Log" 2>&1 &
	Job=$!
	wait "$Job" || Status=$?
	Job=""
	if [ "$Status" -eq 0 ]; then
		echo "$Command: passed in $(Seconds $((SECONDS - Start)))"
	else
		Failed=1
		echo "$Command: FAILED (exit $Status) after $(Seconds $((SECONDS - Start))), see $Log"
		tail -n 40 "$Log"
	fi
done
exit "$Failed"
