/*
 * Google Test cases that pin down how the object system names, constructs, finds, casts, iterates
 * and dirties objects. Each test makes its own packages or transient objects through NewObject and
 * CreatePackage, then checks the results through the public query functions. The tests therefore
 * share only the global object registry and name table, and each one uses a distinct package path.
 * Death tests check that misuse stops the process with a message containing a given fragment.
 */
#include "CoreUObjectTestHelpers.h"
#include "ObjectTestTypes.h"

#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"

#include <gtest/gtest.h>

TEST(ObjectTest, NewObjectMakesUniqueNamesPerOuter)
{
	UPackage* Outer = CreatePackage(TEXT("/Temp/ObjectTest/Names"));
	UTestComponent* First = NewObject<UTestComponent>(Outer);
	// Two unnamed objects under one outer must get distinct names that both start with the class
	// name without its leading U, followed by an underscore and a suffix.
	UTestComponent* Second = NewObject<UTestComponent>(Outer);
	EXPECT_NE(First->GetFName(), Second->GetFName());
	EXPECT_TRUE(First->GetName().StartsWith(TEXT("TestComponent_"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Second->GetName().StartsWith(TEXT("TestComponent_"), ESearchCase::CaseSensitive));
	EXPECT_EQ(First->GetOuter(), Outer);
	EXPECT_EQ(First->GetClass(), UTestComponent::StaticClass());
	EXPECT_EQ(First->GetPackage(), Outer);

	UTestComponent* Named = NewObject<UTestComponent>(Outer, TEXT("Explicit"));
	EXPECT_EQ(Named->GetName(), TEXT("Explicit"));
	// The path name joins the package path and the object name with a dot; the full name puts the
	// class name and a space in front of it.
	EXPECT_EQ(Named->GetPathName(), TEXT("/Temp/ObjectTest/Names.Explicit"));
	EXPECT_EQ(Named->GetFullName(), TEXT("TestComponent /Temp/ObjectTest/Names.Explicit"));
	EXPECT_EQ(FindObject<UTestComponent>(Outer, TEXT("Explicit")), Named);
	EXPECT_EQ(FindObject<UTestComponent>(nullptr, TEXT("/Temp/ObjectTest/Names.Explicit")), Named);
	// Lookup by name is expected to ignore case, so explicit still finds Explicit.
	EXPECT_EQ(FindObject<UTestComponent>(Outer, TEXT("explicit")), Named);
	// Names are scoped to their outer, so the same name under the transient package finds nothing.
	EXPECT_EQ(FindObject<UTestComponent>(GetTransientPackage(), TEXT("Explicit")), nullptr);
}

TEST(ObjectTest, UniqueNamesAddNothingToTheNameTable)
{
	UPackage* Outer = CreatePackage(TEXT("/Temp/ObjectTest/ManyNames"));
	NewObject<UTestComponent>(Outer);
	// Measured after one unnamed object already exists, so the base name TestComponent is in the
	// table before counting; only the numeric suffix should differ afterwards.
	const uint32 Before = FName::GetNameTableMemorySize();
	// A game that makes objects all session long must not grow the name table with each one.
	for (int32 Index = 0; Index < 1000; ++Index)
	{
		UTestComponent* Component = NewObject<UTestComponent>(Outer);
		// The plain name drops the numeric suffix, so all thousand objects share the same base
		// name.
		EXPECT_EQ(Component->GetFName().GetPlainNameString(), TEXT("TestComponent"));
	}
	EXPECT_EQ(FName::GetNameTableMemorySize(), Before);
}

TEST(ObjectTest, NameOuterAndClassAreSetBeforeTheConstructorBody)
{
	UPackage* Outer = CreatePackage(TEXT("/Temp/ObjectTest/Init"));
	UTestInitObject* Object = NewObject<UTestInitObject>(Outer, TEXT("Made"));
	// UTestInitObject's constructor copies these values, so equality here proves they were already
	// set inside the constructor body.
	EXPECT_EQ(Object->NameInConstructor, TEXT("Made"));
	EXPECT_EQ(Object->OuterInConstructor, Outer);
	EXPECT_EQ(Object->ClassInConstructor, UTestInitObject::StaticClass());
	EXPECT_TRUE(Object->bInitializerMatched);
	// PostInitProperties must run exactly once after construction.
	EXPECT_EQ(Object->PostInitCalls, 1);

	UTestComponent* Component = Object->Component;
	ASSERT_NE(Component, nullptr);
	EXPECT_EQ(Component->GetOuter(), Object);
	EXPECT_EQ(Component->GetName(), TEXT("Component"));
	// A subobject made through CreateDefaultSubobject on an instance is flagged as a default
	// subobject but is not a template, unlike the one on the class default object.
	EXPECT_TRUE(Component->HasAnyFlags(RF_DefaultSubObject));
	EXPECT_FALSE(Component->IsTemplate());
	// Below a non-package outer, the subobject is joined with a colon rather than a dot.
	EXPECT_EQ(Component->GetPathName(), TEXT("/Temp/ObjectTest/Init.Made:Component"));
	EXPECT_EQ(Component->GetTypedOuter<UTestInitObject>(), Object);
	EXPECT_EQ(Component->GetTypedOuter<UPackage>(), Outer);
	// IsIn walks the outer chain upward, so it holds from component to package but not the other
	// way.
	EXPECT_TRUE(Component->IsIn(Outer));
	EXPECT_FALSE(Outer->IsIn(Component));
}

TEST(ObjectTest, ClassDefaultObjectIsMadeOnceWithArchetypeSubobjects)
{
	// GetDefault, GetDefaultObject and GetMutableDefault must all return one and the same
	// instance.
	const UTestInitObject* Default = GetDefault<UTestInitObject>();
	ASSERT_NE(Default, nullptr);
	EXPECT_EQ(Default, GetDefault<UTestInitObject>());
	EXPECT_EQ(Default, UTestInitObject::StaticClass()->GetDefaultObject());
	EXPECT_EQ(GetMutableDefault<UTestInitObject>(), Default);
	EXPECT_EQ(Default->GetName(), TEXT("Default__TestInitObject"));
	EXPECT_TRUE(Default->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_TRUE(Default->IsTemplate());
	ASSERT_NE(Default->Component, nullptr);
	// The default object's subobject is an archetype, a template for instances rather than a
	// shared object.
	EXPECT_TRUE(Default->Component->HasAnyFlags(RF_ArchetypeObject));
	EXPECT_TRUE(Default->Component->IsTemplate());

	// Instances do not share the defaults' subobject.
	UTestInitObject* Instance = NewObject<UTestInitObject>();
	EXPECT_NE(Instance->Component, Default->Component);
	TArray<UObject*> Components;
	// GetObjectsOfClass is expected to leave out the class default object.
	GetObjectsOfClass(UTestInitObject::StaticClass(), Components);
	EXPECT_FALSE(Components.Contains(Default));
	EXPECT_TRUE(Components.Contains(Instance));
}

TEST(ObjectTest, CastsFollowTheClassHierarchy)
{
	UObject* Component = NewObject<UTestComponent>();
	EXPECT_EQ(Cast<UTestComponent>(Component), Component);
	EXPECT_EQ(Cast<UObject>(Component), Component);
	// Cast returns null both for an unrelated class and for a null input.
	EXPECT_EQ(Cast<UTestScorer>(Component), nullptr);
	EXPECT_EQ(Cast<UTestComponent>(static_cast<UObject*>(nullptr)), nullptr);
	// ExactCast compares the class itself, so a UTestComponent is not exactly a UObject.
	EXPECT_EQ(ExactCast<UObject>(Component), nullptr);
	EXPECT_EQ(CastChecked<UTestComponent>(Component), Component);
	// CastChecked lets null through; only a non-null object of an unrelated class fails, as the
	// death test below shows.
	EXPECT_EQ(CastChecked<UTestComponent>(static_cast<UObject*>(nullptr)), nullptr);
	const UObject* Constant = Component;
	EXPECT_EQ(Cast<const UTestComponent>(Constant), Component);
	TObjectPtr<UObject> Held = Component;
	// Cast also accepts a TObjectPtr directly.
	EXPECT_EQ(Cast<UTestComponent>(Held), Component);
	EXPECT_TRUE(Component->IsA<UTestComponent>());
	EXPECT_FALSE(Component->IsA(UTestScorer::StaticClass()));
}

TEST(ObjectTest, ValidityFollowsGarbageMarking)
{
	UTestComponent* Component = NewObject<UTestComponent>();
	TObjectPtr<UTestComponent> Held = Component;
	EXPECT_TRUE(IsValid(Component));
	EXPECT_TRUE(IsValid(Held));
	EXPECT_FALSE(IsValid(static_cast<UObject*>(nullptr)));
	// Marking as garbage makes IsValid false for raw and TObjectPtr alike while the memory stays
	// usable, which IsValidLowLevel confirms; ClearGarbage restores validity.
	Component->MarkAsGarbage();
	EXPECT_FALSE(IsValid(Component));
	EXPECT_FALSE(IsValid(Held));
	EXPECT_TRUE(Component->IsValidLowLevel());
	Component->ClearGarbage();
	EXPECT_TRUE(IsValid(Component));
}

TEST(ObjectTest, FindObjectMatchesDerivedClassesUnlessExact)
{
	UPackage* Outer = CreatePackage(TEXT("/Temp/ObjectTest/Find"));
	UTestComponent* Component = NewObject<UTestComponent>(Outer, TEXT("Target"));
	// The default lookup accepts any object whose class derives from the requested one; the
	// trailing true asks for an exact class match, so UObject no longer matches a UTestComponent.
	EXPECT_EQ(StaticFindObject(UObject::StaticClass(), Outer, TEXT("Target")), Component);
	EXPECT_EQ(StaticFindObject(UObject::StaticClass(), Outer, TEXT("Target"), true), nullptr);
	EXPECT_EQ(StaticFindObject(UTestComponent::StaticClass(), Outer, TEXT("Target"), true), Component);
	EXPECT_EQ(StaticFindObject(UTestScorer::StaticClass(), Outer, TEXT("Target")), nullptr);
	EXPECT_EQ(StaticFindObjectFast(UTestComponent::StaticClass(), Outer, FName(TEXT("Target"))), Component);
	// With no class and no outer, the name is read as a full path; a doubled dot or an empty name
	// finds nothing.
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, TEXT("/Temp/ObjectTest/Find.Target")), Component);
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, TEXT("/Temp/ObjectTest/Find..Target")), nullptr);
	EXPECT_EQ(StaticFindObject(nullptr, nullptr, TEXT("")), nullptr);
}

TEST(ObjectTest, NameOfADestroyedObjectCanBeTakenAgain)
{
	UPackage* Outer = CreatePackage(TEXT("/Temp/ObjectTest/Reuse"));
	UTestComponent* Old = NewObject<UTestComponent>(Outer, TEXT("Slot"));
	// A garbage-marked object gives up its name without a collection, so a new object can take it
	// and lookup returns the new one.
	Old->MarkAsGarbage();
	UTestComponent* New = NewObject<UTestComponent>(Outer, TEXT("Slot"));
	EXPECT_NE(Old, New);
	EXPECT_EQ(FindObject<UTestComponent>(Outer, TEXT("Slot")), New);
}

TEST(ObjectTest, SubclassOfHoldsOnlyMatchingClasses)
{
	TSubclassOf<UTestComponent> Class = UTestComponent::StaticClass();
	EXPECT_EQ(Class.Get(), UTestComponent::StaticClass());
	EXPECT_EQ(Class.GetDefaultObject(), GetDefault<UTestComponent>());
	// Assigning an unrelated class leaves the wrapper null instead of holding it.
	TSubclassOf<UTestComponent> Wrong = UTestScorer::StaticClass();
	EXPECT_EQ(Wrong.Get(), nullptr);
	// Widening to a base class keeps the same class pointer.
	TSubclassOf<UObject> Wider = Class;
	EXPECT_EQ(*Wider, UTestComponent::StaticClass());
}

TEST(ObjectTest, IteratorsAndClassQueriesSeeLiveObjects)
{
	UTestEditable* First = NewObject<UTestEditable>();
	UTestEditable* Second = NewObject<UTestEditable>();
	// Iteration is expected to skip garbage-marked objects and the class default object.
	Second->MarkAsGarbage();
	TArray<UTestEditable*> Seen;
	for (TObjectIterator<UTestEditable> It; It; ++It)
	{
		Seen.Add(*It);
	}
	EXPECT_TRUE(Seen.Contains(First));
	EXPECT_FALSE(Seen.Contains(Second));
	EXPECT_FALSE(Seen.Contains(GetMutableDefault<UTestEditable>()));

	TArray<UClass*> Derived;
	// GetDerivedClasses leaves out the base class itself; passing false limits it to direct
	// subclasses, which UTestPokeable must be of UInterface.
	GetDerivedClasses(UObject::StaticClass(), Derived);
	EXPECT_TRUE(Derived.Contains(UTestComponent::StaticClass()));
	EXPECT_TRUE(Derived.Contains(UTestScorer::StaticClass()));
	EXPECT_FALSE(Derived.Contains(UObject::StaticClass()));
	TArray<UClass*> Direct;
	GetDerivedClasses(UInterface::StaticClass(), Direct, false);
	EXPECT_TRUE(Direct.Contains(UTestPokeable::StaticClass()));
}

TEST(ObjectDeathTest, ConstructingWithATakenNameOrAnAbstractClassFails)
{
	UPackage* Outer = CreatePackage(TEXT("/Temp/ObjectTest/Taken"));
	NewObject<UTestComponent>(Outer, TEXT("Taken"));
	// Each death matches a fragment of the failure message: reusing a live name, constructing an
	// abstract class, passing a class that does not derive from the template type, a checked cast
	// between unrelated classes, and asking for the current initializer outside construction.
	EXPECT_DEATH(NewObject<UTestComponent>(Outer, TEXT("Taken")), "already taken");
	EXPECT_DEATH(NewObject<UObject>(Outer, UObject::StaticClass()), "abstract");
	EXPECT_DEATH(NewObject<UTestComponent>(Outer, UTestScorer::StaticClass()), "is not a");
	EXPECT_DEATH(CastChecked<UTestScorer>(static_cast<UObject*>(NewObject<UTestComponent>())), "unrelated");
	EXPECT_DEATH(FObjectInitializer::Get(), "No object is being constructed");
}

TEST(ObjectTest, ModifyMarksTheOwningPackageDirty)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/ObjectTest/Dirty"));
	// The component's outer is an object inside Package, so dirtying has to walk past one outer to
	// reach the package.
	UTestComponent* Component = NewObject<UTestComponent>(NewObject<UTestInitObject>(Package));
	EXPECT_FALSE(Package->IsDirty());
	// Modify returns false in both calls; only its argument decides whether the package gets
	// dirty.
	EXPECT_FALSE(Component->Modify());
	EXPECT_TRUE(Package->IsDirty());
	Package->SetDirtyFlag(false);
	EXPECT_FALSE(Component->Modify(false));
	EXPECT_FALSE(Package->IsDirty());
	// MarkPackageDirty reports whether it dirtied anything: true here, false for objects in the
	// transient package and for a class.
	EXPECT_TRUE(Component->MarkPackageDirty());

	UTestComponent* Transient = NewObject<UTestComponent>();
	EXPECT_FALSE(Transient->MarkPackageDirty());
	EXPECT_FALSE(GetTransientPackage()->IsDirty());
	EXPECT_FALSE(UTestComponent::StaticClass()->MarkPackageDirty());
}

TEST(ObjectTest, ObjectPointersCompareWithRawPointers)
{
	UTestComponent* Component = NewObject<UTestComponent>();
	UTestComponent* Other = NewObject<UTestComponent>();
	TArray<TObjectPtr<UTestComponent>> Held{Component};
	// Contains on TObjectPtr elements accepts a raw pointer.
	EXPECT_TRUE(Held.Contains(Component));
	EXPECT_FALSE(Held.Contains(Other));
	const TObjectPtr<UObject> Wide = Component;
	// Equality works across element types and between raw, const and object pointers in either
	// order.
	EXPECT_TRUE(Wide == Held[0]);
	EXPECT_TRUE(Held[0] == Component);
	EXPECT_TRUE(Component == Held[0]);
	EXPECT_TRUE(Held[0] != Other);
	EXPECT_FALSE(Held[0] == nullptr);
	const UObject* AsConst = Component;
	EXPECT_TRUE(Wide == AsConst);
}
