/*
 * Resolves a weak reference by slot index plus serial number: a pointer reads as null once its
 * slot's serial number changes or its object becomes unreachable, and garbage objects are skipped
 * unless asked for.
 */
#include "UObject/WeakObjectPtr.h"

#include "UObjectSystem.h"
#include "UObject/Object.h"

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	if (Object)
	{
		ObjectIndex = FUObjectSystem::GetInternalIndex(Object);
		ObjectSerialNumber = FUObjectSystem::Get().GetItem(ObjectIndex)->SerialNumber;
	}
	else
	{
		Reset();
	}
	return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfGarbage) const
{
	const FUObjectSystem::FItem* Item = FUObjectSystem::Get().GetItem(ObjectIndex);
	if (!Item || !Item->Object || Item->SerialNumber != ObjectSerialNumber || Item->Object->IsUnreachable())
	{
		return nullptr;
	}
	if (!bEvenIfGarbage && Item->Object->IsGarbage())
	{
		return nullptr;
	}
	return Item->Object;
}

bool FWeakObjectPtr::IsStale() const
{
	// A pointer whose index is -1 is never stale, whatever Get returns.
	return ObjectIndex != -1 && Get(true) == nullptr;
}
