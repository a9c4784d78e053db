#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "Templates/SubclassOf.h"
#include "ReflectionTestTypes.h"
#include "ObjectTestTypes.generated.h"

UENUM()
enum ETestLegacy : int
{
	Legacy_First,
	Legacy_Second,
};

/** Counts the objects of the test classes that the collector destroyed. */
struct FTestLifetimes
{
	static int32 Destroyed;
};

UCLASS()
class UTestComponent : public UObject
{
	GENERATED_BODY()

public:
	virtual ~UTestComponent() override { ++FTestLifetimes::Destroyed; }

	UPROPERTY(EditAnywhere, Category = "Test")
	int32 Value = 7;
};

/** Records what the object system set before the constructor body ran. */
UCLASS()
class UTestInitObject : public UObject
{
	GENERATED_BODY()

public:
	UTestInitObject(const FObjectInitializer& ObjectInitializer);

	UPROPERTY(VisibleAnywhere, Category = "Test")
	TObjectPtr<UTestComponent> Component;

	FString NameInConstructor;
	UObject* OuterInConstructor = nullptr;
	UClass* ClassInConstructor = nullptr;
	bool bInitializerMatched = false;
	int32 PostInitCalls = 0;

	virtual void PostInitProperties() override;
};

USTRUCT()
struct FTestHolderData
{
	GENERATED_BODY()

	UPROPERTY()
	TObjectPtr<UObject> Held;

	UPROPERTY()
	TArray<TObjectPtr<UObject>> HeldMany;
};

/** References of every kind the collector follows, and some it must not. */
UCLASS()
class UTestHolder : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TObjectPtr<UObject> Single;

	UPROPERTY()
	UObject* Raw = nullptr;

	UPROPERTY()
	TArray<TObjectPtr<UObject>> Many;

	UPROPERTY()
	FTestHolderData Data;

	UPROPERTY()
	TArray<FTestHolderData> DataArray;

	UPROPERTY()
	TSoftObjectPtr<UTestComponent> Soft;

	/** Not reflected: the collector does not see it. */
	UObject* Hidden = nullptr;
};

/** An asset class with a property of each kind the loader reads. */
UCLASS(BlueprintType)
class UTestAsset : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Category = "Asset")
	FString Title;

	UPROPERTY(EditAnywhere, Category = "Asset")
	int32 Count = 3;

	UPROPERTY(EditAnywhere, Category = "Asset")
	float Ratio = 0.5f;

	UPROPERTY(EditAnywhere, Category = "Asset")
	double Precise = 0.0;

	UPROPERTY(EditAnywhere, Category = "Asset")
	bool bEnabled = false;

	UPROPERTY(EditAnywhere, Category = "Asset")
	FName Tag;

	UPROPERTY(EditAnywhere, Category = "Asset")
	FText Label;

	UPROPERTY(EditAnywhere, Category = "Asset")
	ETestColor Color = ETestColor::Green;

	UPROPERTY(EditAnywhere, Category = "Asset")
	TEnumAsByte<ETestLegacy> Legacy = Legacy_First;

	UPROPERTY(EditAnywhere, Category = "Asset")
	FTestPoint Point;

	UPROPERTY(EditAnywhere, Category = "Asset")
	TArray<FString> Names;

	UPROPERTY(EditAnywhere, Category = "Asset")
	TArray<FTestPoint> Points;

	UPROPERTY(EditAnywhere, Category = "Asset")
	TObjectPtr<UTestAsset> Other;

	UPROPERTY(EditAnywhere, Category = "Asset")
	TSubclassOf<UTestComponent> ComponentClass;

	int32 PostLoadCalls = 0;

	virtual void PostLoad() override;
};

/** Editor edits: clamped numbers, read-only and defaults-only properties, a nested structure. */
UCLASS()
class UTestEditable : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Visibility", meta = (ClampMin = "0", ClampMax = "90"))
	float RightAngleTolerance = 15.0f;

	UPROPERTY(EditAnywhere, Category = "Test", meta = (ClampMin = "1"))
	int32 Count = 5;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Test")
	FString ReadOnlyId;

	UPROPERTY(EditDefaultsOnly, Category = "Test")
	int32 DefaultsOnly = 0;

	UPROPERTY(EditAnywhere, Category = "Test")
	FTestPoint Point;

	TArray<FString> ChangedProperties;
	TArray<FString> ChangedMembers;

	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
};

/** Events without a native body, and a function with several defaults. */
UCLASS(Blueprintable)
class UTestEvents : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintImplementableEvent, Category = "Test")
	int32 PickNumber(int32 Seed);

	UFUNCTION(BlueprintCallable, Category = "Test")
	FString Describe(const FString& Name, int32 Times = 2, bool bShout = true, ETestColor Color = ETestColor::Blue,
		const FString& Suffix = TEXT(""));

	UFUNCTION(BlueprintCallable, Category = "Test")
	void Store(const FTestPoint& InPoint, UTestComponent* InComponent);

	UFUNCTION(BlueprintCallable, Category = "Test")
	virtual FString WhoAmI() const;

	UPROPERTY()
	FTestPoint StoredPoint;

	UPROPERTY()
	TObjectPtr<UTestComponent> StoredComponent;

	/** A listener that records what it hears; it can swap itself for Replacement on the first call. */
	UFUNCTION()
	void OnHeard(int32 NewScore, const FString& Reason);

	/** Same signature, not reflected: a dynamic delegate cannot bind it. */
	void NotReflected(int32 NewScore, const FString& Reason);

	TArray<FString> Heard;
	TObjectPtr<UTestScorer> Source;
	TObjectPtr<UTestEvents> Replacement;
};

/** Overrides native virtuals behind reflected functions, without reflecting anything itself. */
UCLASS()
class UTestDerivedEvents : public UTestEvents
{
	GENERATED_BODY()

public:
	virtual FString WhoAmI() const override;
};

UCLASS()
class UTestLoudScorer : public UTestScorer
{
	GENERATED_BODY()

public:
	virtual FString Describe_Implementation(bool bLoud) override;
	virtual int32 Poke_Implementation(int32 Strength) override;
};

/** Keeps part of its asset data outside reflected properties. */
UCLASS()
class UTestCustomAsset : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Version = 0;

	FTestPoint Extra;
	TArray<FString> UnreflectedNames;

	virtual bool PostLoadUnreflectedAssetData(const TMap<FString, FString>& MemberJsonByName) override;
};
