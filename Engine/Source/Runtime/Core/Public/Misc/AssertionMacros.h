/*
 * Declares the failure reporters and the check and ensure macro families. Each macro tests its
 * expression inline and calls FDebug only on failure, passing the expression text, file and line.
 * Check forms end in noreturn functions. Ensure forms evaluate to a bool and hand the reporter a
 * static atomic flag owned by their own expansion. Formatted variants pack their arguments into an
 * FFormatArg array, and argument types are checked at compile time through TFormatString.
 */
#pragma once

#include "HAL/Platform.h"
#include "Misc/CheckedFormatString.h"

#include <atomic>

/**
 * Reports failed checks and ensures through the log (GLog, so stderr and any capture device see them).
 * A failed check is fatal; a failed ensure is logged once per site and execution goes on.
 */
struct CORE_API FDebug
{
	/* [[noreturn]] lets the compiler treat code after a failed check as unreachable, so the check
	   macros need no return value. */
	[[noreturn]] static void AssertFailed(const char* Expr, const char* File, int32 Line,
										  const char* Message = nullptr);
	[[noreturn]] static void AssertFailedFormatted(const char* Expr, const char* File, int32 Line, const TCHAR* Format,
												   const UE::Core::FFormatArg* Args, int32 NumArgs);

	/** Returns false so that ensure() evaluates to the failed condition. */
	static bool EnsureFailed(const char* Expr, const char* File, int32 Line, std::atomic<bool>& bHasFired);
	/* bHasFired is the per-site flag that the ensure macros own; the reporter receives it by
	   reference and can read and set it. */
	static bool EnsureFailedFormatted(const char* Expr, const char* File, int32 Line, std::atomic<bool>& bHasFired,
									  const TCHAR* Format, const UE::Core::FFormatArg* Args, int32 NumArgs);

	template <typename... ArgTypes>
	[[noreturn]] static void AssertFailedf(const char* Expr, const char* File, int32 Line,
										   UE::Core::TFormatString<ArgTypes...> Format, const ArgTypes&... Args)
	{
		/* A zero-length array is ill-formed, so with no arguments the call passes nullptr and a
		   count of 0. */
		if constexpr (sizeof...(ArgTypes) == 0)
		{
			AssertFailedFormatted(Expr, File, Line, Format.Get(), nullptr, 0);
		}
		else
		{
			/* Each argument is wrapped once, and the array stays alive until the reporter returns. */
			const UE::Core::FFormatArg Packed[] = {UE::Core::FFormatArg(Args)...};
			AssertFailedFormatted(Expr, File, Line, Format.Get(), Packed, static_cast<int32>(sizeof...(ArgTypes)));
		}
	}

	template <typename... ArgTypes>
	static bool EnsureFailedf(const char* Expr, const char* File, int32 Line, std::atomic<bool>& bHasFired,
							  UE::Core::TFormatString<ArgTypes...> Format, const ArgTypes&... Args)
	{
		/* As in AssertFailedf, the empty case avoids declaring a zero-length array. */
		if constexpr (sizeof...(ArgTypes) == 0)
		{
			return EnsureFailedFormatted(Expr, File, Line, bHasFired, Format.Get(), nullptr, 0);
		}
		else
		{
			const UE::Core::FFormatArg Packed[] = {UE::Core::FFormatArg(Args)...};
			return EnsureFailedFormatted(Expr, File, Line, bHasFired, Format.Get(), Packed,
										 static_cast<int32>(sizeof...(ArgTypes)));
		}
	}
};

/* The do/while(0) makes the macro one statement that takes a trailing semicolon and nests under an
   unbraced if/else. UNLIKELY marks the failure branch as cold. */
#define check(expr)                                                                                                    \
	do                                                                                                                 \
	{                                                                                                                  \
		if (UNLIKELY(!(expr)))                                                                                         \
		{                                                                                                              \
			FDebug::AssertFailed(#expr, __FILE__, __LINE__);                                                           \
		}                                                                                                              \
	} while (0)

/** check() with a printf-style message, formatted only on failure; argument types are checked at compile time. */
#define checkf(expr, Format, ...)                                                                                      \
	do                                                                                                                 \
	{                                                                                                                  \
		if (UNLIKELY(!(expr)))                                                                                         \
		{                                                                                                              \
			FDebug::AssertFailedf(#expr, __FILE__, __LINE__, Format __VA_OPT__(, ) __VA_ARGS__);                       \
		}                                                                                                              \
	} while (0)

/* Calls the noreturn reporter unconditionally, so reaching this line always ends the program. */
#define checkNoEntry() FDebug::AssertFailed("Enclosing block should never be called", __FILE__, __LINE__)
/* Here verify and checkSlow both expand to check, so their expressions are always evaluated, side
   effects included. */
#define verify(expr) check(expr)
#define checkSlow(expr) check(expr)

/* The || short-circuits, so the lambda runs only on failure. Each expansion is its own lambda
   expression with its own static flag, which the reporter uses to log once per site. The
   expression as a whole is false after a failure, so it can guard code. */
#define ensure(expr)                                                                                                   \
	(LIKELY(!!(expr)) ||                                                                                               \
	 [](const char* File, int32 Line)                                                                                  \
	 {                                                                                                                 \
		 static std::atomic<bool> bHasFired{false};                                                                    \
		 return FDebug::EnsureFailed(#expr, File, Line, bHasFired);                                                    \
	 }(__FILE__, __LINE__))

/* Captures by reference so that format arguments naming local variables are reachable inside the
   lambda. __VA_OPT__ drops the comma when there are no arguments. */
#define ensureMsgf(expr, Format, ...)                                                                                  \
	(LIKELY(!!(expr)) ||                                                                                               \
	 [&]()                                                                                                             \
	 {                                                                                                                 \
		 static std::atomic<bool> bHasFired{false};                                                                    \
		 return FDebug::EnsureFailedf(#expr, __FILE__, __LINE__, bHasFired, Format __VA_OPT__(, ) __VA_ARGS__);        \
	 }())
