#!/usr/bin/env bash
# The plug-in's Windows-only files, compiled syntax only with Debian's mingw-w64 cross compiler against the engine
# stand-in's headers: no build here compiles them otherwise. Set-up: Scripts/setup.sh g++-mingw-w64-x86-64.
set -euo pipefail
cd "$(dirname "$0")/.."

Compile=(x86_64-w64-mingw32-g++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror -DUNICODE -D_UNICODE
	-DCORE_API=DLLIMPORT -DVANTOROSDK_API=DLLEXPORT
	-IEngine/Source/Runtime/Core/Public -ISource/VantoroSDK/Public -ISource/VantoroSDK/Private)

# The files hold their code under PLATFORM_WINDOWS: were it off here, they would pass empty.
printf '#include "HAL/Platform.h"\nstatic_assert(PLATFORM_WINDOWS == 1);\n' | "${Compile[@]}" -x c++ -

for File in Source/VantoroSDK/Private/Utils/VantReplaceFileWindows.cpp; do
	echo "$File"
	"${Compile[@]}" "$File"
done
