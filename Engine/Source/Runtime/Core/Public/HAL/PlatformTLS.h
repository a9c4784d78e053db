#pragma once

#include "CoreTypes.h"

/** Thread identity queries of the platform. */
struct CORE_API FPlatformTLS
{
	/** The kernel's id of the calling thread; unique among the live threads of the process. */
	static uint32 GetCurrentThreadId();
};
