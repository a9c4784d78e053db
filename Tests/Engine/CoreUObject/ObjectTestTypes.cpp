/*
 * Bodies for the test classes: each one records what the object system handed it so tests can
 * inspect it afterwards, or returns a fixed value that shows which override ran.
 */
#include "ObjectTestTypes.h"

#include "UObject/UnrealType.h"

// Incremented by UTestComponent's destructor, so tests can count collected components.
int32 FTestLifetimes::Destroyed = 0;

UTestInitObject::UTestInitObject(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	NameInConstructor = GetName();
	OuterInConstructor = GetOuter();
	ClassInConstructor = GetClass();
	// True only when the current initializer is the very one passed in and it targets this object,
	// which shows construction uses a single initializer.
	bInitializerMatched = &FObjectInitializer::Get() == &ObjectInitializer && ObjectInitializer.GetObj() == this;
	// Made in the constructor, so it exists on the class default object as an archetype and on
	// each instance as its own object.
	Component = CreateDefaultSubobject<UTestComponent>(TEXT("Component"));
}

void UTestInitObject::PostInitProperties()
{
	Super::PostInitProperties();
	++PostInitCalls;
}

void UTestAsset::PostLoad()
{
	Super::PostLoad();
	++PostLoadCalls;
}

void UTestEditable::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	// Both the changed leaf property and the top-level member are recorded, so an edit nested
	// inside Point records two different names.
	ChangedProperties.Add(PropertyChangedEvent.GetPropertyName().ToString());
	ChangedMembers.Add(PropertyChangedEvent.GetMemberPropertyName().ToString());
}

FString UTestEvents::Describe(const FString& Name, int32 Times, bool bShout, ETestColor Color, const FString& Suffix)
{
	FString Result;
	for (int32 Index = 0; Index < Times; ++Index)
	{
		Result += bShout ? Name.ToUpper() : Name;
	}
	// The enum value is turned back into its reflected name; for example Describe("ab", 2, true,
	// Blue, "") gives ABAB, a slash, then the name of Blue. If Times is zero or less, the repeated
	// part is empty.
	return Result + TEXT("/") + StaticEnum<ETestColor>()->GetNameStringByValue(int64(Color)) + Suffix;
}

void UTestEvents::Store(const FTestPoint& InPoint, UTestComponent* InComponent)
{
	StoredPoint = InPoint;
	StoredComponent = InComponent;
}

void UTestEvents::OnHeard(int32 NewScore, const FString& Reason)
{
	Heard.Add(FString::Printf(TEXT("%d:%s"), NewScore, *Reason));
	// On the first call with both set, the handler unbinds itself, binds Replacement and clears
	// Replacement, so the swap happens only once.
	if (Source && Replacement)
	{
		Source->OnScoreChanged.RemoveDynamic(this, &UTestEvents::OnHeard);
		Source->OnScoreChanged.AddDynamic(Replacement.Get(), &UTestEvents::OnHeard);
		Replacement = nullptr;
	}
}

void UTestEvents::NotReflected(int32 NewScore, const FString& Reason)
{
	Heard.Add(FString::Printf(TEXT("unreflected %d:%s"), NewScore, *Reason));
}

FString UTestEvents::WhoAmI() const
{
	return TEXT("base");
}

FString UTestDerivedEvents::WhoAmI() const
{
	return TEXT("derived");
}

FString UTestLoudScorer::Describe_Implementation(bool bLoud)
{
	return bLoud ? FString(TEXT("LOUDER")) : FString(TEXT("louder"));
}

int32 UTestLoudScorer::Poke_Implementation(int32 Strength)
{
	return Strength * 2;
}

bool UTestCustomAsset::PostLoadUnreflectedAssetData(const TMap<FString, FString>& MemberJsonByName)
{
	for (const TPair<FString, FString>& Member : MemberJsonByName)
	{
		UnreflectedNames.Add(Member.Key);
	}
	const FString* ExtraJson = MemberJsonByName.Find(TEXT("Extra"));
	// A missing Extra entry counts as success; otherwise the result of importing its JSON into
	// Extra decides.
	return !ExtraJson || ImportStructFromAssetJson(FTestPoint::StaticStruct(), &Extra, *ExtraJson, this);
}
