#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

/** How Lock gives access to bulk data. */
enum EBulkDataLockFlags
{
	LOCK_READ_ONLY = 1,
	LOCK_READ_WRITE = 2,
};

/**
 * A block of bytes that is only reached between Lock and Unlock, as the engine's bulk data. Locking twice,
 * unlocking without a lock, resizing without a read-write lock and destroying locked data are checked failures.
 * Snapshots share the bytes until the next read-write lock, which copies them only then.
 */
class ENGINE_API FByteBulkData
{
public:
	FByteBulkData() = default;
	FByteBulkData(FByteBulkData&& Other);
	FByteBulkData& operator=(FByteBulkData&& Other);
	FByteBulkData(const FByteBulkData&) = delete;
	FByteBulkData& operator=(const FByteBulkData&) = delete;
	~FByteBulkData();

	/** The bytes (null while empty); LockFlags is LOCK_READ_ONLY or LOCK_READ_WRITE. */
	void* Lock(uint32 LockFlags);
	const void* LockReadOnly() const;
	void Unlock() const;
	bool IsLocked() const { return LockStatus != ELockStatus::Unlocked; }

	/** Resizes to InElementCount bytes, keeping the leading ones and zeroing new ones; needs a read-write lock. */
	void* Realloc(int64 InElementCount);

	int64 GetBulkDataSize() const { return Data->Num(); }
	int64 GetElementCount() const { return Data->Num(); }
	int32 GetElementSize() const { return 1; }

	/** The bytes as they stand now, unchanged by later writes (the stand-in's upload to a renderer). */
	TSharedRef<const TArray<uint8>> TakeSnapshot() const;

private:
	enum class ELockStatus : uint8
	{
		Unlocked,
		ReadOnly,
		ReadWrite,
	};

	/** Gives this object its own copy of the bytes before they may change. */
	void Detach();

	TSharedRef<TArray<uint8>> Data = MakeShared<TArray<uint8>>();
	mutable ELockStatus LockStatus = ELockStatus::Unlocked;
};
