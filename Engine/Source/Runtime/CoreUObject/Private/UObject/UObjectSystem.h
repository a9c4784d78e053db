#pragma once

#include "CoreMinimal.h"
#include "Containers/Map.h"
#include "UObject/Object.h"

class UClass;

/** The key of the name hash: an object's outer and name. */
struct FObjectHashKey
{
	const UObject* Outer;
	FName Name;

	friend bool operator==(const FObjectHashKey& Lhs, const FObjectHashKey& Rhs)
	{
		return Lhs.Outer == Rhs.Outer && Lhs.Name == Rhs.Name;
	}
	friend uint32 GetTypeHash(const FObjectHashKey& Key) { return HashCombine(PointerHash(Key.Outer), GetTypeHash(Key.Name)); }
};

/**
 * The process-wide object table and name hash. Every object has a slot; a slot's serial number
 * changes when its object is destroyed, which is what weak pointers check.
 */
class FUObjectSystem
{
public:
	struct FItem
	{
		UObject* Object = nullptr;
		int32 SerialNumber = 0;
		int32 Alignment = 0;
	};

	static FUObjectSystem& Get();

	int32 AllocateIndex(UObject* Object);
	void FreeIndex(int32 Index);
	const FItem* GetItem(int32 Index) const { return Items.IsValidIndex(Index) ? &Items[Index] : nullptr; }
	int32 NumItems() const { return Items.Num(); }
	UObject* GetObjectAt(int32 Index) const { return Items[Index].Object; }
	void SetAlignment(int32 Index, int32 Alignment) { Items[Index].Alignment = Alignment; }

	void Hash(UObject* Object);
	void Unhash(UObject* Object);
	UObject* FindInHash(const UObject* Outer, FName Name) const;

	/** The initializers of the constructions in progress on this thread. */
	static TArray<FObjectInitializer*>& InitializerStack();

	/** Memory for an object of the class, zeroed. */
	static void* AllocateObjectMemory(int32 Size, int32 Alignment);
	static void FreeObjectMemory(void* Memory, int32 Alignment);

	/** Builds a class object before the classes of class and package objects exist. */
	static UClass* AllocateIntrinsicClass(const TCHAR* Name);
	/** Gives an object made by AllocateIntrinsicClass its class and outer, and hashes it. */
	static void CompleteIntrinsicObject(UObject* Object, UClass* Class, UObject* Outer);

	/** Makes an object unfindable and garbage, so that its name is free and the next collection frees it. */
	static void Discard(UObject* Object);
	/** Destroys the object's C++ part and frees its memory; only the garbage collector calls it. */
	static void DestroyObject(UObject* Object);

	static void SetInternalFlags(UObject* Object, EInternalObjectFlags Flags) { Object->InternalFlags |= Flags; }
	static void ClearInternalFlags(UObject* Object, EInternalObjectFlags Flags) { Object->InternalFlags &= ~Flags; }
	static int32 GetInternalIndex(const UObject* Object) { return Object->InternalIndex; }
	static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }

private:
	TArray<FItem> Items;
	TArray<int32> FreeIndices;
	int32 NextSerialNumber = 1;
	TMap<FObjectHashKey, UObject*> NameHash;
};

/** Types registered by the generated code and not built yet. */
namespace UE::CoreUObject::Private
{
	/** Builds the registered super class of a class under construction when it has not been built. */
	void ConstructRegisteredClass(const UClass* Class);
	/** Whether a collection is running. */
	extern bool GIsGarbageCollecting;
}
