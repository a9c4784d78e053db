#pragma once

// Fundamental types and compiler switches of the engine, for a Linux/x86-64 build. Under _WIN32 (the mingw-w64 syntax
// check of the plug-in's Windows-only files) the platform switches, TCHAR and the export macros are Windows' instead.

#include <cstddef>
#include <cstdint>

using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using SIZE_T = std::size_t;
using SSIZE_T = std::ptrdiff_t;
using UPTRINT = std::uintptr_t;
using PTRINT = std::intptr_t;

#if defined(_WIN32)
/** A character of engine text: one UTF-16 code unit, the Windows API's own wide character. */
using TCHAR = wchar_t;
#define TEXT_PASTE(x) L##x
#define DLLEXPORT __declspec(dllexport)
#define DLLIMPORT __declspec(dllimport)
#define PLATFORM_LINUX 0
#define PLATFORM_WINDOWS 1
#define PLATFORM_UNIX 0
#else
/** A character of engine text: one UTF-16 code unit. */
using TCHAR = char16_t;
#define TEXT_PASTE(x) u##x
#define DLLEXPORT __attribute__((visibility("default")))
#define DLLIMPORT __attribute__((visibility("default")))
#define PLATFORM_LINUX 1
#define PLATFORM_WINDOWS 0
#define PLATFORM_UNIX 1
#endif
using WIDECHAR = char16_t;
using ANSICHAR = char;
using UTF8CHAR = char8_t;
using UTF16CHAR = char16_t;
using UTF32CHAR = char32_t;

/** A TCHAR string literal. */
#define TEXT(x) TEXT_PASTE(x)

#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))
#define LIKELY(x) __builtin_expect(!!(x), 1)
#define UNLIKELY(x) __builtin_expect(!!(x), 0)
#define PLATFORM_LITTLE_ENDIAN 1
#define PLATFORM_MAC 0
#define PLATFORM_APPLE 0
#define PLATFORM_CACHE_LINE_SIZE 64

#define UE_BUILD_SHIPPING 0
#define WITH_EDITOR 1
#define WITH_EDITORONLY_DATA 1

#define INDEX_NONE (-1)

/**
 * Around the includes of third-party headers: their warnings are theirs, so the ones the engine's own code is held to
 * are off between the two.
 */
#define THIRD_PARTY_INCLUDES_START                                                                                     \
	_Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wunused-parameter\"")                            \
		_Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"") _Pragma("GCC diagnostic ignored \"-Wshadow\"") \
			_Pragma("GCC diagnostic ignored \"-Wsign-compare\"") _Pragma("GCC diagnostic ignored \"-Wundef\"")
#define THIRD_PARTY_INCLUDES_END _Pragma("GCC diagnostic pop")

static_assert(sizeof(TCHAR) == 2, "TCHAR is one UTF-16 code unit");
