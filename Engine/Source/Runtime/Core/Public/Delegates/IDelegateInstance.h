#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

/** Identifies one binding, so that it can be removed from a multicast delegate later. */
class FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	/** A handle that identifies nothing. */
	FDelegateHandle() = default;

	/** A handle unique within the process. */
	explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }

	bool operator==(const FDelegateHandle& Other) const { return ID == Other.ID; }
	bool operator!=(const FDelegateHandle& Other) const { return ID != Other.ID; }

	friend uint32 GetTypeHash(const FDelegateHandle& Handle) { return GetTypeHash(Handle.ID); }

private:
	CORE_API static uint64 GenerateNewID();

	uint64 ID = 0;
};

/** What every delegate binding can tell without knowing the signature. */
class IDelegateInstance
{
public:
	virtual ~IDelegateInstance() = default;

	virtual FDelegateHandle GetHandle() const = 0;

	/** Whether the bound object (if any) is still there, so that calling is allowed. */
	virtual bool IsSafeToExecute() const = 0;

	/** Whether the binding calls a function of this object; false for static functions and lambdas. */
	virtual bool HasSameObject(const void* InUserObject) const = 0;

	/** A binding whose object is gone can never be called again and may be dropped. */
	virtual bool IsCompactable() const { return !IsSafeToExecute(); }
};
