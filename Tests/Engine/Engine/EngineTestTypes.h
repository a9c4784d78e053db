#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/DataTable.h"
#include "GameFramework/Actor.h"
#include "GameFramework/SaveGame.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "EngineTestTypes.generated.h"

/** The life-cycle calls of the test types, in the order they happen. */
struct FLifecycleLog
{
	static TArray<FString>& Events();
	static void Record(const FString& Event) { Events().Add(Event); }
};

/** Records its component life cycle. */
UCLASS()
class ULifecycleTestComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	ULifecycleTestComponent();

	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void TickComponent(float DeltaTime, ELevelTick TickType,
							   FActorComponentTickFunction* ThisTickFunction) override;

protected:
	virtual void OnRegister() override;
};

/** Records its actor life cycle around the engine's own steps. */
UCLASS()
class ALifecycleTestActor : public AActor
{
	GENERATED_BODY()

public:
	ALifecycleTestActor();

	UPROPERTY()
	TObjectPtr<ULifecycleTestComponent> Probe;

	/** Kept alive by this reference alone, for the garbage collection tests. */
	UPROPERTY()
	TObjectPtr<UObject> HeldObject;

	virtual void PostInitializeComponents() override;
	virtual void Tick(float DeltaSeconds) override;
	virtual void Destroyed() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	/** Called by the timer tests. */
	virtual void CountCall();
	int32 Calls = 0;

protected:
	virtual void BeginPlay() override;
};

/** Overrides the timer target, so that a timer bound to the base method must run this one. */
UCLASS()
class ADerivedLifecycleTestActor : public ALifecycleTestActor
{
	GENERATED_BODY()

public:
	virtual void CountCall() override;
	int32 DerivedCalls = 0;
};

/** Records its subsystem life cycle. */
UCLASS()
class ULifecycleTestSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;
};

/** Exists only while a test gives it a URL; sends one report there from Deinitialize, as the plug-in does. */
UCLASS()
class UReportingTestSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	static FString& ReportUrl();
	/** The status of the report's answer once it is delivered; 0 until then, -1 for no answer. */
	static int32& DeliveredStatus();

	virtual bool ShouldCreateSubsystem(UObject* Outer) const override;
	virtual void Deinitialize() override;

	/** Posts one report to ReportUrl when there is one. */
	void SendReport();
};

/** Declines to be created. */
UCLASS()
class URefusingTestSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	virtual bool ShouldCreateSubsystem(UObject* Outer) const override;
};

/** Abstract: never created. */
UCLASS(Abstract)
class UAbstractTestSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()
};

/** A primitive with one triangle, standing in for a mesh section with collision. */
UCLASS()
class UTriangleTestComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	/** The triangle's corners in the component's own space. */
	FVector Corners[3];

	virtual bool LineTraceComponent(FHitResult& OutHit, const FVector Start, const FVector End,
									const FCollisionQueryParams& Params) override;
};

UENUM()
enum class ETestSaveMood : uint8
{
	Calm,
	Eager,
	Tired,
};

USTRUCT()
struct FTestSaveNested
{
	GENERATED_BODY()

	UPROPERTY()
	FString Note;

	UPROPERTY()
	TArray<int32> Numbers;
};

UCLASS()
class UTestSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FString PlayerName;

	UPROPERTY()
	int32 Score = 0;

	UPROPERTY()
	float Ratio = 0.f;

	UPROPERTY()
	bool bSoundOn = false;

	UPROPERTY()
	FName Region;

	UPROPERTY()
	ETestSaveMood Mood = ETestSaveMood::Calm;

	UPROPERTY()
	TArray<FString> Tags;

	UPROPERTY()
	FTestSaveNested Nested;

	UPROPERTY(Transient)
	int32 SessionCounter = 0;
};

/** A reflected class that is no save game. */
UCLASS()
class UNotASaveGame : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FString PlayerName;
};

USTRUCT()
struct FTestRow : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY()
	FString Label;

	UPROPERTY()
	int32 Value = 0;
};

USTRUCT()
struct FTestChildRow : public FTestRow
{
	GENERATED_BODY()

	UPROPERTY()
	float Extra = 0.f;
};

USTRUCT()
struct FUnrelatedRow : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY()
	FString Other;
};
