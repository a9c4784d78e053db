/*
 * Declares the reflected test types: a two-parameter multicast delegate, a uint8 enum with
 * display-name metadata, a struct of editable properties, a Blueprint interface pair, and
 * UTestScorer, which implements the interface and holds fields of every other type. Each
 * GENERATED_BODY expands to a macro in ReflectionTestTypes.generated.h named by its line, so line
 * positions here are tied to that file. Poke and Describe are native events whose C++ bodies are
 * the _Implementation overrides, while OnCelebrate has no native body.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Interface.h"
#include "ReflectionTestTypes.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTestScoreChanged, int32, NewScore, const FString&, Reason);

UENUM(BlueprintType)
enum class ETestColor : uint8
{
	Red UMETA(DisplayName = "Crimson"),
	Green,
	Blue UMETA(DisplayName = "Sky Blue"),
};

USTRUCT(BlueprintType)
struct FTestPoint
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Test")
	int32 X = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Test")
	FString Label = TEXT("origin");

	UPROPERTY()
	TObjectPtr<UObject> Payload;
};

UINTERFACE(MinimalAPI, Blueprintable)
class UTestPokeable : public UInterface
{
	GENERATED_BODY()
};

class ITestPokeable
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable, Category = "Test")
	int32 Poke(int32 Strength);
};

UCLASS(Blueprintable)
class UTestScorer : public UObject, public ITestPokeable
{
	GENERATED_BODY()

public:
	/* ClampMin and ClampMax bound what the editor accepts to 0 to 90; the default of 15 lies
	   inside that range. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Test", meta = (ClampMin = "0", ClampMax = "90"))
	float Tolerance = 15.0f;

	UPROPERTY(EditAnywhere, Category = "Test")
	ETestColor Color = ETestColor::Green;

	UPROPERTY(EditAnywhere, Category = "Test")
	FTestPoint Point;

	UPROPERTY()
	TArray<TObjectPtr<UObject>> Items;

	UPROPERTY()
	TObjectPtr<UTestScorer> Partner;

	UPROPERTY(BlueprintAssignable, Category = "Test")
	FTestScoreChanged OnScoreChanged;

	UFUNCTION(BlueprintCallable, Category = "Test")
	int32 AddScore(int32 Points, const FString& Reason = TEXT("bonus"));

	UFUNCTION(BlueprintCallable, Category = "Test")
	static int32 Twice(int32 Value);

	UFUNCTION(BlueprintImplementableEvent, Category = "Test")
	void OnCelebrate(const FString& Message);

	UFUNCTION(BlueprintNativeEvent, Category = "Test")
	FString Describe(bool bLoud);

	virtual FString Describe_Implementation(bool bLoud);
	virtual int32 Poke_Implementation(int32 Strength) override;

	/* Score and Heard carry no UPROPERTY, so reflection, serialization and garbage collection do
	   not see them. */
	int32 Score = 0;
	TArray<FString> Heard;

private:
	/* Has the FTestScoreChanged signature (int32, const FString&), and being a UFUNCTION is what
	   lets a dynamic delegate bind to it by name. */
	UFUNCTION()
	void HandleScoreChanged(int32 NewScore, const FString& Reason);

	friend class FReflectionTestAccess;
};
