/*
 * Creates, names and finds objects. StaticConstructObject_Internal checks its parameters, builds a
 * pending registered class if needed, picks a unique name and allocates memory. It then runs the
 * class constructor with an FObjectInitializer pushed on a stack, which is how
 * FObjectInitializer::Get reaches the object under construction. Lookups walk the object hash one
 * path segment at a time, and CreatePackage and GetTransientPackage find or make top-level
 * packages. The enumeration functions scan every object slot and append matches to the caller's
 * array without clearing it.
 */
#include "UObject/UObjectGlobals.h"

#include "UObjectSystem.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"

#include <algorithm>

DEFINE_LOG_CATEGORY(LogUObjectGlobals);

FObjectInitializer::FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags)
	: Obj(InObj)
	, Class(InClass)
	, Outer(InOuter)
	, Name(InName)
	, Flags(InFlags)
{
}

// Valid only while a class constructor runs inside StaticConstructObject_Internal. Nested
// constructions push their own initializer, so Get returns the innermost one.
FObjectInitializer& FObjectInitializer::Get()
{
	TArray<FObjectInitializer*>& Stack = FUObjectSystem::InitializerStack();
	checkf(Stack.Num() > 0, TEXT("No object is being constructed: objects are made with NewObject"));
	return *Stack.Last();
}

// Creates a named subobject of InOuter through the normal construction path. The subobject is
// public, marked as a default subobject and inherits the outer's transient flag. It becomes an
// archetype when the outer is a class default object or an archetype. ReturnType becomes the
// expected base that ClassToCreateByDefault is checked against.
UObject* FObjectInitializer::CreateDefaultSubobject(UObject* InOuter, FName SubobjectFName, const UClass* ReturnType,
	const UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient) const
{
	checkf(!SubobjectFName.IsNone(), TEXT("A default subobject needs a name"));
	(void)bIsRequired;
	EObjectFlags SubobjectFlags = RF_Public | RF_DefaultSubObject | (InOuter->GetFlags() & RF_Transient);
	if (InOuter->HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject))
	{
		SubobjectFlags |= RF_ArchetypeObject;
	}
	if (bIsTransient)
	{
		SubobjectFlags |= RF_Transient;
	}
	FStaticConstructObjectParameters Params(ClassToCreateByDefault);
	Params.Outer = InOuter;
	Params.Name = SubobjectFName;
	Params.SetFlags = SubobjectFlags;
	Params.ExpectedBase = ReturnType;
	return StaticConstructObject_Internal(Params);
}

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	UClass* Class = const_cast<UClass*>(Params.Class);
	checkf(Class, TEXT("NewObject needs a class"));
	checkf(!Params.Template, TEXT("NewObject takes no template: objects are initialized by their constructor"));
	checkf(!Params.ExpectedBase || Class->IsChildOf(Params.ExpectedBase), TEXT("NewObject: class %s is not a %s"),
		*Class->GetName(), *Params.ExpectedBase->GetName());
	checkf(!Class->HasAnyClassFlags(CLASS_Abstract) || (Params.SetFlags & RF_ClassDefaultObject) != 0,
		TEXT("NewObject: class %s is abstract"), *Class->GetName());
	checkf(Class->ClassConstructor, TEXT("NewObject: class %s has no constructor"), *Class->GetName());
	checkf(Params.Outer || Class->IsChildOf(UPackage::StaticClass()), TEXT("NewObject: only packages have no outer"));

	if (!Class->HasAnyClassFlags(CLASS_Constructed | CLASS_Intrinsic))
	{
		// A class met through a property may be an unbuilt shell; its objects need its functions.
		UE::CoreUObject::Private::ConstructRegisteredClass(Class);
	}
	FUObjectSystem& System = FUObjectSystem::Get();
	// An unnamed object gets a generated name such as "Foo_3" from MakeUniqueObjectName.
	const FName Name = Params.Name.IsNone() ? MakeUniqueObjectName(Params.Outer, Class) : Params.Name;
	if (UObject* Existing = System.FindInHash(Params.Outer, Name))
	{
		// A destroyed object keeps its name until the collector frees it; a new object may take the name.
		checkf(Existing->IsGarbage() || Existing->IsUnreachable(),
			TEXT("NewObject: the name %s is already taken in its outer"), *Name.ToString());
		System.Unhash(Existing);
	}

	// Alignment is at least the default new alignment: a class minimum of 4 with a default of 16
	// allocates at 16.
	const int32 Alignment = std::max(Class->GetMinAlignment(), int32(__STDCPP_DEFAULT_NEW_ALIGNMENT__));
	void* Memory = FUObjectSystem::AllocateObjectMemory(Class->GetPropertiesSize(), Alignment);
	FObjectInitializer Initializer(static_cast<UObject*>(Memory), Class, Params.Outer, Name, Params.SetFlags);
	TArray<FObjectInitializer*>& Stack = FUObjectSystem::InitializerStack();
	// Pushed only for the constructor call, so FObjectInitializer::Get works inside it; the
	// constructor runs on raw memory of GetPropertiesSize bytes.
	Stack.Push(&Initializer);
	(*Class->ClassConstructor)(Initializer);
	Stack.Pop();

	UObject* Result = static_cast<UObject*>(Memory);
	System.SetAlignment(FUObjectSystem::GetInternalIndex(Result), Alignment);
	Result->PostInitProperties();
	return Result;
}

namespace UE::CoreUObject::Private
{
	UObject* GetTransientOuter()
	{
		return GetTransientPackage();
	}
}

// Tries Base_N, taking N from the class's ClassUnique counter, which advances on every try and is
// shared across all outers. With the counter at 2 and "Foo_2" taken, the result is "Foo_3" and the
// counter ends at 4. A BaseName, when given, replaces the class name as the base.
FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	check(Class);
	const FString Base = BaseName.IsNone() ? Class->GetName() : BaseName.ToString();
	UClass* MutableClass = const_cast<UClass*>(Class);
	for (;;)
	{
		const FName Candidate(Base + TEXT("_") + FString::FromInt(MutableClass->ClassUnique++));
		if (!FUObjectSystem::Get().FindInHash(Outer, Candidate))
		{
			return Candidate;
		}
	}
}

namespace
{
	bool MatchesClass(const UObject* Object, const UClass* Class, bool bExactClass)
	{
		if (!Class)
		{
			return true;
		}
		return bExactClass ? Object->GetClass() == Class : Object->IsA(Class);
	}

	/** Splits "A.B:C" into its segments. */
	TArray<FString> SplitObjectPath(const FString& Path)
	{
		TArray<FString> Segments;
		FString Current;
		for (TCHAR Char : Path)
		{
			if (Char == TEXT('.') || Char == TEXT(':'))
			{
				Segments.Add(Current);
				Current.Empty();
			}
			else
			{
				Current.AppendChar(Char);
			}
		}
		Segments.Add(Current);
		return Segments;
	}
}

// Looks up one level only: InName must be a direct child of InOuter, and an unreachable object or
// a class mismatch gives null.
UObject* StaticFindObjectFast(const UClass* Class, UObject* InOuter, FName InName, bool bExactClass)
{
	ProcessNewlyLoadedUObjects();
	UObject* Found = FUObjectSystem::Get().FindInHash(InOuter, InName);
	return Found && !Found->IsUnreachable() && MatchesClass(Found, Class, bExactClass) ? Found : nullptr;
}

// Resolves a path one segment at a time, finding each segment inside the one before it and
// starting from InOuter. "/Game/A.B:C" looks up "/Game/A", then "B" inside it, then "C" inside
// that. An empty segment, as in "A..B", or a missing or unreachable object at any step returns
// null. The class filter applies only to the final object.
UObject* StaticFindObject(const UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass)
{
	ProcessNewlyLoadedUObjects();
	if (!Name || !*Name)
	{
		return nullptr;
	}
	const TArray<FString> Segments = SplitObjectPath(FString(Name));
	const FUObjectSystem& System = FUObjectSystem::Get();
	UObject* Current = InOuter;
	for (int32 Index = 0; Index < Segments.Num(); ++Index)
	{
		if (Segments[Index].IsEmpty())
		{
			return nullptr;
		}
		Current = System.FindInHash(Current, FName(Segments[Index]));
		if (!Current || Current->IsUnreachable())
		{
			return nullptr;
		}
	}
	return MatchesClass(Current, Class, bExactClass) ? Current : nullptr;
}

// Returns the live package of that name or makes a new one. A garbage or unreachable holder of the
// name is passed over, and NewObject then unhashes it; a live object under the name that is not a
// package fails the check.
UPackage* CreatePackage(const TCHAR* PackageName)
{
	checkf(PackageName && *PackageName, TEXT("CreatePackage needs a name"));
	// Building the package class can create this very package, so it comes before the lookup.
	UClass* PackageClass = UPackage::StaticClass();
	const FName Name(PackageName);
	if (UObject* Existing = FUObjectSystem::Get().FindInHash(nullptr, Name);
		Existing && !Existing->IsGarbage() && !Existing->IsUnreachable())
	{
		checkf(Existing->IsA(UPackage::StaticClass()), TEXT("%s is not a package"), PackageName);
		return static_cast<UPackage*>(Existing);
	}
	return NewObject<UPackage>(nullptr, PackageClass, Name, RF_Public);
}

UPackage* GetTransientPackage()
{
	// Created on the first call and rooted, so every later call returns the same package.
	static UPackage* TransientPackage = nullptr;
	if (!TransientPackage)
	{
		TransientPackage = CreatePackage(TEXT("/Engine/Transient"));
		TransientPackage->SetFlags(RF_Transient);
		TransientPackage->AddToRoot();
	}
	return TransientPackage;
}

// Scans every slot and skips empty slots, objects without a class and invalid objects. A null
// class matches everything, and bIncludeDerivedClasses set to false means exact class only.
void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags)
{
	ProcessNewlyLoadedUObjects();
	const FUObjectSystem& System = FUObjectSystem::Get();
	for (int32 Index = 0; Index < System.NumItems(); ++Index)
	{
		UObject* Object = System.GetObjectAt(Index);
		if (Object && Object->GetClass() && IsValid(Object) && !Object->HasAnyFlags(ExcludeFlags) &&
			MatchesClass(Object, ClassToLookFor, !bIncludeDerivedClasses))
		{
			Results.Add(Object);
		}
	}
}

// Excludes ClassToLookFor itself. Recursive mode matches any depth through IsChildOf; otherwise
// only classes whose direct super is ClassToLookFor match.
void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive)
{
	TArray<UObject*> Classes;
	GetObjectsOfClass(UClass::StaticClass(), Classes, true, RF_NoFlags);
	for (UObject* Object : Classes)
	{
		UClass* Candidate = static_cast<UClass*>(Object);
		if (Candidate == ClassToLookFor)
		{
			continue;
		}
		if (bRecursive ? Candidate->IsChildOf(ClassToLookFor) : Candidate->GetSuperClass() == ClassToLookFor)
		{
			Results.Add(Candidate);
		}
	}
}

// Nested mode matches objects at any depth under Outer through IsIn; otherwise only direct
// children match.
void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects)
{
	const FUObjectSystem& System = FUObjectSystem::Get();
	for (int32 Index = 0; Index < System.NumItems(); ++Index)
	{
		UObject* Object = System.GetObjectAt(Index);
		if (Object && Object->GetClass() && !Object->IsUnreachable() &&
			(Object->GetOuter() == Outer || (bIncludeNestedObjects && Object->IsIn(Outer))))
		{
			Results.Add(Object);
		}
	}
}
