/*
 * Checks the garbage collector against the reflected test types. Objects reachable from the root
 * set, through reflected properties, from a native FGCObject referencer, or as the outer of a
 * referenced subobject survive CollectGarbage; the rest are destroyed, their weak pointers expire,
 * and references to objects marked as garbage are nulled. FScopedRoot roots a holder for one scope
 * so that only the reference under test decides whether a target survives.
 */
#include "CoreUObjectTestHelpers.h"
#include "ObjectTestTypes.h"

#include "UObject/GCObject.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
	// Counts the live objects GetObjectsOfClass finds for the class, used as a baseline for leak
	// checks.
	int32 CountLive(UClass* Class)
	{
		TArray<UObject*> Objects;
		GetObjectsOfClass(Class, Objects);
		return Objects.Num();
	}

	// Not an object itself; the collector asks it through AddReferencedObjects for what it holds,
	// so Kept survives while the referencer exists and holds it.
	class FTestReferencer final : public FGCObject
	{
	public:
		TObjectPtr<UObject> Kept;

		void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Kept); }
		FString GetReferencerName() const override { return TEXT("FTestReferencer"); }
	};
}

TEST(GarbageCollectionTest, UnreferencedObjectIsDestroyedAndItsWeakPointersExpire)
{
	// Collecting first clears leftovers from earlier tests, so the destroyed counter moves by
	// exactly the one object made here.
	CollectGarbage();
	const int32 DestroyedBefore = FTestLifetimes::Destroyed;
	TWeakObjectPtr<UTestComponent> Weak = NewObject<UTestComponent>();
	ASSERT_TRUE(Weak.IsValid());
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
	// A stale pointer once pointed at an object that has since been destroyed; Never below was
	// never set, so it is explicitly null but not stale.
	EXPECT_TRUE(Weak.IsStale());
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_EQ(FTestLifetimes::Destroyed, DestroyedBefore + 1);

	// The freed slot is reused by new objects; the old pointer must never see them.
	for (int32 Index = 0; Index < 64; ++Index)
	{
		NewObject<UTestComponent>();
	}
	EXPECT_EQ(Weak.Get(), nullptr);
	TWeakObjectPtr<UTestComponent> Never;
	EXPECT_TRUE(Never.IsExplicitlyNull());
	EXPECT_FALSE(Never.IsStale());
}

TEST(GarbageCollectionTest, ReflectedReferencesKeepObjectsAlive)
{
	using FStore = std::function<void(UTestHolder*, UObject*)>;
	struct FCase
	{
		const char* Path;
		FStore Store;
		bool bKept;
	};
	// Each case stores Target one way in a rooted holder; the soft reference and the unreflected
	// member are expected not to keep Target alive.
	const FCase Cases[] = {
		{"object pointer property", [](UTestHolder* Holder, UObject* Target) { Holder->Single = Target; }, true},
		{"raw pointer property", [](UTestHolder* Holder, UObject* Target) { Holder->Raw = Target; }, true},
		{"array of pointers", [](UTestHolder* Holder, UObject* Target) { Holder->Many = {nullptr, Target}; }, true},
		{"structure member", [](UTestHolder* Holder, UObject* Target) { Holder->Data.Held = Target; }, true},
		{"array inside a structure", [](UTestHolder* Holder, UObject* Target) { Holder->Data.HeldMany.Add(Target); }, true},
		{"array of structures",
			[](UTestHolder* Holder, UObject* Target) {
				// Target goes into the second element, so survival shows the collector looks past
				// the first element of the array.
				Holder->DataArray.AddDefaulted(2);
				Holder->DataArray[1].Held = Target;
			},
			true},
		{"soft reference", [](UTestHolder* Holder, UObject* Target) { Holder->Soft = CastChecked<UTestComponent>(Target); }, false},
		{"unreflected pointer", [](UTestHolder* Holder, UObject* Target) { Holder->Hidden = Target; }, false},
	};
	for (const FCase& Case : Cases)
	{
		UTestHolder* Holder = NewObject<UTestHolder>();
		// Rooting the holder makes Target's survival depend only on the reference just stored.
		FScopedRoot Root{Holder};
		UTestComponent* Target = NewObject<UTestComponent>();
		const TWeakObjectPtr<UTestComponent> Weak = Target;
		Case.Store(Holder, Target);
		CollectGarbage();
		EXPECT_EQ(Weak.IsValid(), Case.bKept) << Case.Path;
	}
}

TEST(GarbageCollectionTest, EverythingReachableOnlyFromAnUnrootedHolderGoes)
{
	UTestHolder* Holder = NewObject<UTestHolder>();
	UTestComponent* Target = NewObject<UTestComponent>();
	Holder->Single = Target;
	Holder->Data.Held = NewObject<UTestComponent>();
	const TWeakObjectPtr<UTestHolder> WeakHolder = Holder;
	const TWeakObjectPtr<UTestComponent> WeakTarget = Target;
	{
		// While Holder is rooted Target survives; after this scope nothing roots Holder, so the
		// next collection takes Holder and everything reachable only from it.
		FScopedRoot Root{Holder};
		CollectGarbage();
		EXPECT_TRUE(WeakTarget.IsValid());
	}
	CollectGarbage();
	EXPECT_FALSE(WeakHolder.IsValid());
	EXPECT_FALSE(WeakTarget.IsValid());
}

TEST(GarbageCollectionTest, ReferencesToGarbageAreClearedAndTheGarbageDestroyed)
{
	UTestHolder* Holder = NewObject<UTestHolder>();
	FScopedRoot Root{Holder};
	UTestComponent* Target = NewObject<UTestComponent>();
	const TWeakObjectPtr<UTestComponent> Weak = Target;
	Holder->Single = Target;
	Holder->Many = {Target, NewObject<UTestComponent>()};
	Holder->Data.Held = Target;
	// Marking makes weak pointers report invalid at once, yet Get(true) still reaches the object
	// until it is collected.
	Target->MarkAsGarbage();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_NE(Weak.Get(true), nullptr);
	CollectGarbage();
	EXPECT_EQ(Weak.Get(true), nullptr);
	// Each reflected reference to the garbage object is set to null; the array keeps its length
	// with null in that slot, and its other element survives.
	EXPECT_EQ(Holder->Single, nullptr);
	EXPECT_EQ(Holder->Data.Held, nullptr);
	ASSERT_EQ(Holder->Many.Num(), 2);
	EXPECT_EQ(Holder->Many[0], nullptr);
	EXPECT_NE(Holder->Many[1], nullptr);
}

TEST(GarbageCollectionTest, NativeReferencersOutersAndSubobjectsKeepObjects)
{
	FTestReferencer Referencer;
	Referencer.Kept = NewObject<UTestComponent>();
	const TWeakObjectPtr<UObject> WeakKept = Referencer.Kept.Get();

	// A referenced subobject keeps its outer; an outer keeps its subobject through its property.
	UTestInitObject* Owner = NewObject<UTestInitObject>();
	const TWeakObjectPtr<UTestInitObject> WeakOwner = Owner;
	// Holder references only Owner's subobject, yet the test expects Owner to survive as well,
	// because it is that subobject's outer.
	const TWeakObjectPtr<UTestComponent> WeakComponent = Owner->Component.Get();
	UTestHolder* Holder = NewObject<UTestHolder>();
	FScopedRoot Root{Holder};
	Holder->Single = Owner->Component;

	CollectGarbage();
	EXPECT_TRUE(WeakKept.IsValid());
	EXPECT_TRUE(WeakOwner.IsValid());
	EXPECT_TRUE(WeakComponent.IsValid());
	// The class default object's subobject must also survive collection.
	EXPECT_TRUE(IsValid(GetDefault<UTestInitObject>()->Component));

	// Clearing both references leaves the referenced component, Owner and its subobject
	// unreachable, so all three are collected.
	Referencer.Kept = nullptr;
	Holder->Single = nullptr;
	CollectGarbage();
	EXPECT_FALSE(WeakKept.IsValid());
	EXPECT_FALSE(WeakOwner.IsValid());
	EXPECT_FALSE(WeakComponent.IsValid());
}

TEST(GarbageCollectionTest, RepeatedCreationDoesNotAccumulate)
{
	CollectGarbage();
	const int32 Baseline = CountLive(UTestComponent::StaticClass());
	// Each round makes 200 unreferenced objects; after every collection the live count must be
	// back at the baseline.
	for (int32 Round = 0; Round < 5; ++Round)
	{
		for (int32 Index = 0; Index < 200; ++Index)
		{
			NewObject<UTestComponent>();
		}
		CollectGarbage();
		EXPECT_EQ(CountLive(UTestComponent::StaticClass()), Baseline);
	}
}

TEST(GarbageCollectionTest, TypeDescriptionsSurviveCollection)
{
	UPackage* Transient = GetTransientPackage();
	CollectGarbage();
	// Classes, enums, their functions and the transient package must survive collection without
	// any test holding them; Twice(2) returning 4 shows the class still works.
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/CoreUObjectTests.TestScorer")), UTestScorer::StaticClass());
	EXPECT_EQ(FindObject<UEnum>(nullptr, TEXT("/Script/CoreUObjectTests.ETestColor")), StaticEnum<ETestColor>());
	EXPECT_NE(UTestScorer::StaticClass()->FindFunctionByName(TEXT("AddScore")), nullptr);
	EXPECT_EQ(FindObject<UPackage>(nullptr, TEXT("/Engine/Transient")), Transient);
	EXPECT_EQ(NewObject<UTestScorer>()->Twice(2), 4);
}
