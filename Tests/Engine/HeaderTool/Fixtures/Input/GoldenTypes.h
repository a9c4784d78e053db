/*
 * Declares a set of reflected types that reference one another for the header tool to parse:
 * enums, a base and a derived struct, dynamic delegates, an interface pair and two classes.
 * UGoldenWidget ties them together: it implements IGoldenFocusable, holds both delegate types as
 * properties and stores FGoldenRecord and EGoldenShade values. AActor and UTexture2D are only
 * forward-declared, so every use of them goes through a raw pointer or a pointer wrapper such as
 * TObjectPtr, TSubclassOf or TSoftObjectPtr.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Interface.h"
#include "GoldenTypes.generated.h"

class AActor;
class UTexture2D;

// How bright a thing is.
UENUM(BlueprintType)
enum class EGoldenShade : uint8
{
	Dark UMETA(DisplayName = "Very dark"),
	// Between the two.
	Medium,
	Bright UMETA(DisplayName = "Bright"),
};

// A plain enum with an int base can be reflected only through TEnumAsByte, which is how Channel
// uses it below.
UENUM()
enum EGoldenChannel : int
{
	GC_First,
	// GC_First takes 0 and GC_Third takes 3, so the values 1 and 2 have no name.
	GC_Third = 3,
};

USTRUCT()
struct FGoldenBase
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Id = -1;
};

USTRUCT(BlueprintType)
struct FGoldenRecord : public FGoldenBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Golden")
	TArray<EGoldenShade> Shades;

	UPROPERTY()
	TArray<TObjectPtr<UTexture2D>> Textures;

	UPROPERTY(VisibleAnywhere, meta = (ToolTip = "0: Unknown, 1: Known"))
	uint8 Status = 0;

	UPROPERTY()
	TEnumAsByte<EGoldenChannel> Channel = GC_Third;
};

// Two type/name pairs make five macro arguments; BlueprintAssignable properties such as OnServed
// require a multicast delegate type like this one.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FGoldenServed, const UTexture2D*, Texture, const FGoldenRecord&, Record);
DECLARE_DYNAMIC_DELEGATE_OneParam(FGoldenQuery, FString&, Answer);

// The parser requires the native IGoldenFocusable to be declared in the same header as this
// UINTERFACE.
UINTERFACE(MinimalAPI, Blueprintable)
class UGoldenFocusable : public UInterface
{
	GENERATED_BODY()
};

class IGoldenFocusable
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintNativeEvent, BlueprintCallable, Category = "Focus")
	void OnFocus(AActor* Instigator, FString& OutNote);

	UFUNCTION(BlueprintImplementableEvent, Category = "Focus")
	bool CanFocus() const;
};

UCLASS(Blueprintable, config = Game, ClassGroup = (Custom), meta = (BlueprintSpawnableComponent))
class GOLDEN_API UGoldenWidget : public UObject, public IGoldenFocusable
{
	GENERATED_BODY()

public:
	UGoldenWidget();

	UPROPERTY(BlueprintAssignable, Category = "Golden")
	FGoldenServed OnServed;

	UPROPERTY()
	FGoldenQuery Query;

	// Shown in the details panel.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Golden", meta = (ClampMin = "0.0", ClampMax = "90.0"))
	float Tolerance = 15.0f;

	UPROPERTY(EditAnywhere, Category = "Golden")
	EGoldenShade Shade = EGoldenShade::Medium;

	UPROPERTY(EditAnywhere, Category = "Golden")
	FGoldenRecord Record;

	UPROPERTY(EditAnywhere, Category = "Golden")
	TSubclassOf<AActor> SpawnClass;

	UPROPERTY()
	TSoftObjectPtr<UTexture2D> LazyTexture;

	UFUNCTION(BlueprintCallable, Category = "Golden")
	FGoldenRecord Serve(const FString& Id, FString Resolution = TEXT(""), EGoldenShade Shade = EGoldenShade::Bright);

	// A const BlueprintCallable function is also flagged BlueprintPure by the parser.
	UFUNCTION(BlueprintCallable, Category = "Golden")
	float Measure() const;

	UFUNCTION(BlueprintCallable, Category = "Golden")
	static int32 Twice(int32 Value = 2);

	// Being virtual keeps the Final flag off, unlike the non-virtual callable functions.
	UFUNCTION(BlueprintCallable, Category = "Golden")
	virtual void Refresh();

	UFUNCTION(BlueprintImplementableEvent, Category = "Golden")
	void OnSetupDone();

	UFUNCTION(BlueprintNativeEvent)
	FString Describe(bool bLoud);

	virtual void OnFocus_Implementation(AActor* Instigator, FString& OutNote) override;

protected:
	UPROPERTY()
	TObjectPtr<AActor> Owner;

private:
	// AllowPrivateAccess lets a private member carry Blueprint access specifiers without the
	// parser rejecting it.
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, meta = (AllowPrivateAccess = "true"))
	UTexture2D* Texture = nullptr;

	UFUNCTION()
	void HandleServed(const UTexture2D* InTexture, const FGoldenRecord& InRecord);
};

UCLASS(Abstract)
class ULegacyGolden : public UObject
{
	GENERATED_UCLASS_BODY()
};
