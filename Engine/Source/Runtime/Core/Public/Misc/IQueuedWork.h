#pragma once

#include "CoreTypes.h"

/**
 * A unit of work for a queued thread pool. The pool calls exactly one of the two functions, once:
 * DoThreadedWork on a worker thread, or Abandon when the pool shuts down before the work ran.
 */
class IQueuedWork
{
public:
	virtual void DoThreadedWork() = 0;
	virtual void Abandon() = 0;

	virtual ~IQueuedWork() = default;
};
