/*
 * Keeps bulk bytes in a reference-counted array that snapshots share, copying it only when a
 * read-write lock is taken while other references exist. The lock state is one flag set by the
 * lock calls and checked by resize, snapshot, move and destruction, so each Lock or LockReadOnly
 * must be matched by Unlock before any of those.
 */
#include "Serialization/BulkData.h"

#include <limits>
#include <utility>

FByteBulkData::FByteBulkData(FByteBulkData&& Other)
{
	checkf(!Other.IsLocked(), TEXT("Locked bulk data cannot be moved"));
	// Other ends up with the array this object was freshly constructed with.
	Swap(Data, Other.Data);
}

FByteBulkData& FByteBulkData::operator=(FByteBulkData&& Other)
{
	checkf(!IsLocked() && !Other.IsLocked(), TEXT("Locked bulk data cannot be moved"));
	Data = Other.Data;
	// Other gets a new empty array so it stays usable after the move.
	Other.Data = MakeShared<TArray<uint8>>();
	return *this;
}

FByteBulkData::~FByteBulkData()
{
	checkf(!IsLocked(), TEXT("Bulk data destroyed while locked"));
}

void* FByteBulkData::Lock(uint32 LockFlags)
{
	checkf(!IsLocked(), TEXT("Bulk data is already locked"));
	checkf(LockFlags == LOCK_READ_ONLY || LockFlags == LOCK_READ_WRITE, TEXT("Unknown bulk data lock flags %u"),
		   LockFlags);
	if (LockFlags == LOCK_READ_WRITE)
	{
		// Copy-on-write: the writer gets a private array, so existing snapshots keep the old
		// bytes.
		Detach();
	}
	LockStatus = LockFlags == LOCK_READ_WRITE ? ELockStatus::ReadWrite : ELockStatus::ReadOnly;
	return Data->GetData();
}

const void* FByteBulkData::LockReadOnly() const
{
	checkf(!IsLocked(), TEXT("Bulk data is already locked"));
	LockStatus = ELockStatus::ReadOnly;
	return Data->GetData();
}

void FByteBulkData::Unlock() const
{
	checkf(IsLocked(), TEXT("Bulk data unlocked without a lock"));
	LockStatus = ELockStatus::Unlocked;
}

void* FByteBulkData::Realloc(int64 InElementCount)
{
	checkf(LockStatus == ELockStatus::ReadWrite, TEXT("Bulk data resized without a read-write lock"));
	checkf(InElementCount >= 0 && InElementCount <= std::numeric_limits<int32>::max(),
		   TEXT("Bulk data size %lld out of range"), static_cast<long long>(InElementCount));
	// Added bytes are zero; the returned pointer replaces any taken earlier, since the array may
	// reallocate.
	Data->SetNumZeroed(static_cast<int32>(InElementCount));
	return Data->GetData();
}

TSharedRef<const TArray<uint8>> FByteBulkData::TakeSnapshot() const
{
	checkf(!IsLocked(), TEXT("Bulk data snapshot taken while locked"));
	return Data;
}

void FByteBulkData::Detach()
{
	// Shared means a snapshot still holds the array, so it is copied before anyone writes.
	if (!Data.IsUnique())
	{
		Data = MakeShared<TArray<uint8>>(*Data);
	}
}
