#pragma once

#include "CoreTypes.h"
#include "Misc/IQueuedWork.h"

/** A fixed set of worker threads that run queued work in the order it was added. */
class CORE_API FQueuedThreadPool
{
public:
	/** Starts the worker threads; false when the pool was already created or destroyed, or NumThreads is 0. */
	virtual bool Create(uint32 InNumQueuedThreads) = 0;

	/**
	 * Abandons the work still queued, waits for the running work to finish and joins the threads. Work added
	 * afterwards is abandoned at once. Calling it again does nothing.
	 */
	virtual void Destroy() = 0;

	/** Queues the work; a worker calls DoThreadedWork on it, or the pool abandons it at shutdown. */
	virtual void AddQueuedWork(IQueuedWork* InQueuedWork) = 0;

	virtual int32 GetNumThreads() const = 0;

	/** A new pool without threads; call Create before work can run. */
	static FQueuedThreadPool* Allocate();

	virtual ~FQueuedThreadPool() = default;
};

/**
 * The process-wide pool. It exists from the moment Core is loaded and starts its threads on the first
 * AddQueuedWork unless the host called Create first; it is destroyed (threads joined) when the process exits,
 * or earlier when the host calls Destroy.
 */
extern CORE_API FQueuedThreadPool* GThreadPool;
