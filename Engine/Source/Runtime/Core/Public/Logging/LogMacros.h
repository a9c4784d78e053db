/*
 * UE_LOG picks its path at compile time: a Fatal line always goes to LogFatal, other verbosities
 * above the category type's CompileTimeVerbosity expand to nothing, and the rest check
 * IsSuppressed at run time before calling Log. Log and LogFatal only pack their arguments into an
 * FFormatArg array and hand its pointer and count to the out-of-line functions declared first. The
 * category macros give every category its own struct type, which is how UE_LOG reads the
 * compile-time verbosity through decltype of the category object.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"
#include "Misc/CheckedFormatString.h"

#include <type_traits>

namespace UE::Logging::Private
{
// Takes the arguments type-erased as an array and a count; Log passes nullptr and 0 when there are
// none.
CORE_API void LogFormatted(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format,
						   const UE::Core::FFormatArg* Args, int32 NumArgs);
// Declared noreturn, so the Fatal branch of UE_LOG and LogFatal below may rely on control never
// coming back to the caller.
[[noreturn]] CORE_API void LogFatalFormatted(const FLogCategoryBase& Category, const ANSICHAR* File, int32 Line,
											 const TCHAR* Format, const UE::Core::FFormatArg* Args, int32 NumArgs);

// Does no suppression check of its own; UE_LOG has already filtered by compile-time and runtime
// verbosity before calling it.
template <typename... ArgTypes>
void Log(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, UE::Core::TFormatString<ArgTypes...> Format,
		 const ArgTypes&... Args)
{
	// A zero-length array is ill-formed in C++, so an empty argument pack needs its own branch.
	if constexpr (sizeof...(ArgTypes) == 0)
	{
		LogFormatted(Category, Verbosity, Format.Get(), nullptr, 0);
	}
	else
	{
		// Packed lives only until this function returns, so LogFormatted must not keep the pointer
		// beyond the call.
		const UE::Core::FFormatArg Packed[] = {UE::Core::FFormatArg(Args)...};
		// For example Log(Cat, Warning, TEXT("%d %s"), 3, Str) passes a Packed array of two
		// entries and NumArgs 2.
		LogFormatted(Category, Verbosity, Format.Get(), Packed, static_cast<int32>(sizeof...(ArgTypes)));
	}
}

// The same packing as Log, plus the File and Line that UE_LOG fills in from __FILE__ and __LINE__
// at the call site.
template <typename... ArgTypes>
[[noreturn]] void LogFatal(const FLogCategoryBase& Category, const ANSICHAR* File, int32 Line,
						   UE::Core::TFormatString<ArgTypes...> Format, const ArgTypes&... Args)
{
	// Again a separate branch because an empty pack cannot form an array.
	if constexpr (sizeof...(ArgTypes) == 0)
	{
		LogFatalFormatted(Category, File, Line, Format.Get(), nullptr, 0);
	}
	else
	{
		const UE::Core::FFormatArg Packed[] = {UE::Core::FFormatArg(Args)...};
		LogFatalFormatted(Category, File, Line, Format.Get(), Packed, static_cast<int32>(sizeof...(ArgTypes)));
	}
}
} // namespace UE::Logging::Private

/**
 * Logs a printf-style message (format and argument types are checked at compile time). Lines above the category's
 * compile-time verbosity are not compiled in; lines above its runtime verbosity are dropped. Fatal logs, then aborts.
 */
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                   \
	do                                                                                                                 \
	{                                                                                                                  \
		if constexpr ((ELogVerbosity::Verbosity & ELogVerbosity::VerbosityMask) == ELogVerbosity::Fatal)               \
		{                                                                                                              \
			::UE::Logging::Private::LogFatal(CategoryName, __FILE__, __LINE__, Format __VA_OPT__(, ) __VA_ARGS__);     \
		}                                                                                                              \
		else if constexpr ((ELogVerbosity::Verbosity & ELogVerbosity::VerbosityMask) <=                                \
						   std::decay_t<decltype(CategoryName)>::CompileTimeVerbosity)                                 \
		{                                                                                                              \
			if (!CategoryName.IsSuppressed(ELogVerbosity::Verbosity))                                                  \
			{                                                                                                          \
				::UE::Logging::Private::Log(CategoryName, ELogVerbosity::Verbosity,                                    \
											Format __VA_OPT__(, ) __VA_ARGS__);                                        \
			}                                                                                                          \
		}                                                                                                              \
	} while (false)

// The verbosity arguments are bare enumerator names that the macro prefixes with ELogVerbosity::,
// e.g. (LogFoo, Log, All); pair each use in a header with DEFINE_LOG_CATEGORY in exactly one
// source file.
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                              \
	extern struct FLogCategory##CategoryName                                                                           \
		: public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                    \
	{                                                                                                                  \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                            \
	} CategoryName;

// Defines the object declared by DECLARE_LOG_CATEGORY_EXTERN, whose struct type must already be in
// scope here.
#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

// The type and object are local to the translation unit, so no DEFINE_LOG_CATEGORY goes with it.
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                               \
	static struct FLogCategory##CategoryName                                                                           \
		: public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity>                    \
	{                                                                                                                  \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {}                                            \
	} CategoryName;

/** The engine's general-purpose category. */
CORE_API DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
