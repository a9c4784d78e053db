#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are missing. Extra packages may be named.
set -euo pipefail

Packages=(
	cmake ninja-build g++ pkg-config libssl-dev libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev libwebp-dev
	libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev rapidjson-dev libstb-dev libfast-float-dev
	python3 python3-graphql-core python3-cryptography python3-pil
	libtinyobjloader-dev iproute2 ca-certificates
	"$@"
)

Missing=()
for Package in "${Packages[@]}"; do
	if ! dpkg-query -W -f='${Status}' "$Package" 2>/dev/null | grep -q 'install ok installed'; then
		Missing+=("$Package")
	fi
done

if [ ${#Missing[@]} -gt 0 ]; then
	Sudo=()
	[ "$(id -u)" -ne 0 ] && Sudo=(sudo)
	echo "Installing: ${Missing[*]}"
	"${Sudo[@]}" apt-get update
	DEBIAN_FRONTEND=noninteractive "${Sudo[@]}" apt-get install -y --no-install-recommends "${Missing[@]}"
fi
