/*
 * Keeps a table of object slots, a map from outer and name to object, and the aligned memory that
 * objects live in. AllocateIndex reuses slots from a free list before growing the table, and both
 * AllocateIndex and FreeIndex stamp a new serial, so an index paired with its serial names one
 * object's stay in that slot. Discard unhashes an object and marks it garbage; DestroyObject later
 * runs its destructor and frees the memory with the alignment recorded in its slot.
 */
#include "UObjectSystem.h"

#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <cstring>
#include <new>

FUObjectSystem& FUObjectSystem::Get()
{
	// Never destroyed: objects outlive every static destructor, as in the engine.
	static FUObjectSystem* Singleton = new FUObjectSystem();
	return *Singleton;
}

// The most recently freed index is reused first. NextSerialNumber starts at 1, so an allocated
// slot never carries the default serial 0: in an empty table the first object gets index 0 and
// serial 1.
int32 FUObjectSystem::AllocateIndex(UObject* Object)
{
	int32 Index;
	if (FreeIndices.Num() > 0)
	{
		Index = FreeIndices.Pop();
	}
	else
	{
		Index = Items.AddDefaulted();
	}
	Items[Index].Object = Object;
	Items[Index].SerialNumber = NextSerialNumber++;
	return Index;
}

void FUObjectSystem::FreeIndex(int32 Index)
{
	FItem& Item = Items[Index];
	Item.Object = nullptr;
	// A fresh serial at release too, so a weak pointer to the old object never matches the slot again.
	Item.SerialNumber = NextSerialNumber++;
	// Alignment goes back to 0 until SetAlignment records one for the slot's next object.
	Item.Alignment = 0;
	FreeIndices.Add(Index);
}

void FUObjectSystem::Hash(UObject* Object)
{
	NameHash.Add(FObjectHashKey{Object->GetOuter(), Object->GetFName()}, Object);
}

void FUObjectSystem::Unhash(UObject* Object)
{
	const FObjectHashKey Key{Object->GetOuter(), Object->GetFName()};
	// The entry is removed only if it still maps to this object, so another object now under the
	// same outer and name keeps its entry.
	if (UObject** Found = NameHash.Find(Key); Found && *Found == Object)
	{
		NameHash.Remove(Key);
	}
}

UObject* FUObjectSystem::FindInHash(const UObject* Outer, FName Name) const
{
	UObject* const* Found = NameHash.Find(FObjectHashKey{Outer, Name});
	return Found ? *Found : nullptr;
}

TArray<FObjectInitializer*>& FUObjectSystem::InitializerStack()
{
	thread_local TArray<FObjectInitializer*> Stack;
	return Stack;
}

void* FUObjectSystem::AllocateObjectMemory(int32 Size, int32 Alignment)
{
	void* Memory = ::operator new(static_cast<size_t>(Size), std::align_val_t(static_cast<size_t>(Alignment)));
	std::memset(Memory, 0, static_cast<size_t>(Size));
	return Memory;
}

void FUObjectSystem::FreeObjectMemory(void* Memory, int32 Alignment)
{
	::operator delete(Memory, std::align_val_t(static_cast<size_t>(Alignment)));
}

UClass* FUObjectSystem::AllocateIntrinsicClass(const TCHAR* Name)
{
	// The alignment is at least the default new alignment: with alignof(UClass) 8 and a default of
	// 16, 16 is used.
	const int32 Alignment = int32(alignof(UClass)) > int32(__STDCPP_DEFAULT_NEW_ALIGNMENT__) ? int32(alignof(UClass))
																							 : int32(__STDCPP_DEFAULT_NEW_ALIGNMENT__);
	void* Memory = AllocateObjectMemory(int32(sizeof(UClass)), Alignment);
	FObjectInitializer Initializer(static_cast<UObject*>(Memory), nullptr, nullptr, FName(Name), RF_Public | RF_MarkAsNative);
	TArray<FObjectInitializer*>& Stack = InitializerStack();
	// The initializer sits on this thread's stack only while UClass's constructor runs, and is
	// popped right after.
	Stack.Push(&Initializer);
	UClass* Class = new (Memory) UClass();
	Stack.Pop();
	// The alignment is recorded in the slot so that DestroyObject frees the memory with the
	// alignment it was allocated with.
	Get().SetAlignment(Class->InternalIndex, Alignment);
	return Class;
}

void FUObjectSystem::CompleteIntrinsicObject(UObject* Object, UClass* Class, UObject* Outer)
{
	// Class and outer are set after construction, and the object is hashed only now because its
	// hash key needs the outer.
	Object->ClassPrivate = Class;
	Object->OuterPrivate = Outer;
	Get().Hash(Object);
}

void FUObjectSystem::Discard(UObject* Object)
{
	Get().Unhash(Object);
	Object->MarkAsGarbage();
}

void FUObjectSystem::DestroyObject(UObject* Object)
{
	// Read before the destructor runs, while the slot still describes this object.
	const int32 Alignment = Get().Items[Object->InternalIndex].Alignment;
	Object->~UObject();
	FreeObjectMemory(Object, Alignment);
}
