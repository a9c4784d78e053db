/*
 * Implements mark-and-sweep garbage collection over the object table. Rooted objects, objects with
 * any of the keep flags, and everything reported by registered FGCObject referencers are marked; a
 * worklist then marks each object's outer, class and property and class-reported references,
 * clearing references to garbage objects along the way. Unmarked objects are flagged unreachable
 * and torn down in three passes: every object begins destruction, then every object finishes it,
 * then the memory is released. Collection cannot nest or run during object construction.
 */
#include "UObject/GCObject.h"

#include "UObjectSystem.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogGarbage, Log, All);

namespace UE::CoreUObject::Private
{
	bool GIsGarbageCollecting = false;
}

namespace
{
	TArray<FGCObject*>& GCObjects()
	{
		// Every FGCObject registers itself here on construction, including copies, and removes
		// itself on destruction.
		static TArray<FGCObject*> Referencers;
		return Referencers;
	}

	/** Marks what it is handed and queues it for a visit; clears references to garbage. */
	class FMarkingCollector final : public FReferenceCollector
	{
	public:
		explicit FMarkingCollector(TArray<bool>& InMarked)
			: Marked(InMarked)
		{
		}

		void HandleObjectReference(UObject*& InObject, const UObject*, const FProperty*) override
		{
			if (!InObject)
			{
				return;
			}
			// A garbage object that is not rooted is dropped from the reference rather than kept
			// alive by it.
			if (InObject->IsGarbage() && !InObject->IsRooted())
			{
				InObject = nullptr;
				return;
			}
			Mark(InObject);
		}

		void Mark(UObject* Object)
		{
			const int32 Index = FUObjectSystem::GetInternalIndex(Object);
			// The mark array is indexed by object table slot; marking each object once keeps
			// cycles from looping.
			if (!Marked[Index])
			{
				Marked[Index] = true;
				Pending.Add(Object);
			}
		}

		void VisitAll()
		{
			while (Pending.Num() > 0)
			{
				UObject* Object = Pending.Pop();
				UClass* Class = Object->GetClass();
				UObject* Outer = Object->GetOuter();
				// Outers and classes are kept alive by anything inside them or made from them.
				if (Outer)
				{
					Mark(Outer);
				}
				Mark(Class);
				Class->CollectReferences(Object, *this, Object);
				if (Class->ClassAddReferencedObjects)
				{
					Class->ClassAddReferencedObjects(Object, *this);
				}
			}
		}

	private:
		TArray<bool>& Marked;
		TArray<UObject*> Pending;
	};
}

FGCObject::FGCObject()
{
	GCObjects().Add(this);
}

FGCObject::FGCObject(const FGCObject&)
{
	GCObjects().Add(this);
}

FGCObject::~FGCObject()
{
	GCObjects().Remove(this);
}

bool IsGarbageCollecting()
{
	return UE::CoreUObject::Private::GIsGarbageCollecting;
}

void CollectGarbage(EObjectFlags KeepFlags, bool)
{
	checkf(!UE::CoreUObject::Private::GIsGarbageCollecting, TEXT("CollectGarbage cannot run inside a collection"));
	checkf(FUObjectSystem::InitializerStack().Num() == 0, TEXT("CollectGarbage cannot run while an object is constructed"));
	UE::CoreUObject::Private::GIsGarbageCollecting = true;
	FUObjectSystem& System = FUObjectSystem::Get();

	TArray<bool> Marked;
	Marked.SetNumZeroed(System.NumItems());
	FMarkingCollector Collector(Marked);
	for (int32 Index = 0; Index < System.NumItems(); ++Index)
	{
		UObject* Object = System.GetObjectAt(Index);
		// KeepFlags of RF_NoFlags means only the root set seeds the marking.
		if (Object && (Object->IsRooted() || (KeepFlags != RF_NoFlags && Object->HasAnyFlags(KeepFlags))))
		{
			Collector.Mark(Object);
		}
	}
	// A copy of the list is iterated, so referencers added or removed during the calls do not
	// disturb the loop.
	for (FGCObject* Referencer : TArray<FGCObject*>(GCObjects()))
	{
		Referencer->AddReferencedObjects(Collector);
	}
	Collector.VisitAll();

	TArray<UObject*> Unreachable;
	for (int32 Index = 0; Index < System.NumItems(); ++Index)
	{
		UObject* Object = System.GetObjectAt(Index);
		if (Object && !Marked[Index])
		{
			FUObjectSystem::SetInternalFlags(Object, EInternalObjectFlags::Unreachable);
			Unreachable.Add(Object);
		}
	}
	for (UObject* Object : Unreachable)
	{
		// All objects begin destruction before any finishes, so one object's teardown can still
		// touch others that are only partly torn down.
		Object->ConditionalBeginDestroy();
	}
	for (UObject* Object : Unreachable)
	{
		Object->ConditionalFinishDestroy();
	}
	for (UObject* Object : Unreachable)
	{
		FUObjectSystem::DestroyObject(Object);
	}
	UE_LOG(LogGarbage, Verbose, TEXT("Collected %d objects"), Unreachable.Num());
	UE::CoreUObject::Private::GIsGarbageCollecting = false;
}
