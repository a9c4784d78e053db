#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

class UObject;

/**
 * A reference that does not keep its object alive: the object's slot in the object table and
 * the slot's serial number. Once the object is destroyed the slot's serial changes and the
 * pointer never resolves again, even when the slot is reused.
 */
struct COREUOBJECT_API FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(const UObject* Object) { *this = Object; }

	FWeakObjectPtr& operator=(const UObject* Object);

	/** The object, or null when it is gone or marked as garbage (unless bEvenIfGarbage). */
	UObject* Get(bool bEvenIfGarbage = false) const;
	bool IsValid(bool bEvenIfGarbage = false) const { return Get(bEvenIfGarbage) != nullptr; }
	/** Set once, but its object is gone. */
	bool IsStale() const;
	/** Never set, or reset. */
	bool IsExplicitlyNull() const { return ObjectIndex == -1; }
	void Reset()
	{
		ObjectIndex = -1;
		ObjectSerialNumber = 0;
	}

	friend bool operator==(const FWeakObjectPtr& Lhs, const FWeakObjectPtr& Rhs)
	{
		return Lhs.ObjectIndex == Rhs.ObjectIndex && Lhs.ObjectSerialNumber == Rhs.ObjectSerialNumber;
	}
	friend uint32 GetTypeHash(const FWeakObjectPtr& Ptr)
	{
		return HashCombine(uint32(Ptr.ObjectIndex), uint32(Ptr.ObjectSerialNumber));
	}

private:
	int32 ObjectIndex = -1;
	int32 ObjectSerialNumber = 0;
};
