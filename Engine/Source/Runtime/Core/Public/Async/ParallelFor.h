#pragma once

#include "CoreTypes.h"
#include "Misc/EnumClassFlags.h"
#include "Templates/Function.h"

/** How ParallelFor runs its body. */
enum class EParallelForFlags
{
	None = 0,
	/** Every call on the calling thread, in index order. */
	ForceSingleThread = 1,
	/** Indices are handed out one at a time, which every call already is here. */
	Unbalanced = 2,
	/** There is no rendering thread here, so this changes nothing. */
	PumpRenderingThread = 4,
	/** The pool has one priority here, so this changes nothing. */
	BackgroundPriority = 8,
};
ENUM_CLASS_FLAGS(EParallelForFlags)

/**
 * Calls Body(0) to Body(Num - 1), each once, on the calling thread and on workers of GThreadPool, and returns when
 * every call has returned. The calling thread takes indices itself, so the loop finishes even when every worker is
 * busy, also when it runs on a worker of the pool.
 */
CORE_API void ParallelFor(int32 Num, TFunctionRef<void(int32)> Body, EParallelForFlags Flags = EParallelForFlags::None);
