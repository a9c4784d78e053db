#pragma once

#include "HAL/Platform.h"

/** Reports failed checks and ensures. A failed check is fatal; a failed ensure is logged once per site. */
struct CORE_API FDebug
{
	[[noreturn]] static void AssertFailed(const char* Expr, const char* File, int32 Line, const char* Message = nullptr);
	/** Returns false so that ensure() evaluates to the failed condition. */
	static bool EnsureFailed(const char* Expr, const char* File, int32 Line, bool& bHasFired);
};

#define check(expr) \
	do \
	{ \
		if (UNLIKELY(!(expr))) \
		{ \
			FDebug::AssertFailed(#expr, __FILE__, __LINE__); \
		} \
	} while (0)

/** Like check(); the message is for the reader (formatting it would need the string module here). */
#define checkf(expr, ...) check(expr)

#define checkNoEntry() FDebug::AssertFailed("Enclosing block should never be called", __FILE__, __LINE__)
#define verify(expr) check(expr)
#define checkSlow(expr) check(expr)

#define ensure(expr) \
	(LIKELY(!!(expr)) || [](const char* File, int32 Line) { \
		static bool bHasFired = false; \
		return FDebug::EnsureFailed(#expr, File, Line, bHasFired); \
	}(__FILE__, __LINE__))
#define ensureMsgf(expr, msg, ...) ensure(expr)
