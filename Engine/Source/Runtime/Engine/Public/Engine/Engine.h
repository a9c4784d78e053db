#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine.generated.h"

class UGameViewportClient;
class UWorld;

/** What GetWorldFromContextObject does when the object has no world. */
enum class EGetWorldErrorMode
{
	/** Return null. */
	ReturnNull,
	/** Log a warning and return null. */
	LogAndReturnNull,
	/** A checked failure. */
	Assert,
};

/** One call of AddOnScreenDebugMessage, as the engine keeps it. */
struct FScreenMessageString
{
	/** The key given; INDEX_NONE (as uint64) adds a new message, any other key replaces the message of that key. */
	uint64 Key = 0;
	FString ScreenMessage;
	FColor DisplayColor;
	/** Seconds the message stays on screen. */
	float TimeToDisplay = 0.f;
	FVector2D TextScale = FVector2D::UnitVector;
	bool bNewerOnTop = true;
};

/**
 * The engine: the game viewport and the on-screen debug messages. The host makes one and stores it in GEngine.
 * The stand-in draws no messages; it keeps every call so tests and the sample game can read them.
 */
UCLASS(Transient, Config = Engine)
class UEngine : public UObject
{
	GENERATED_BODY()

public:
	/** The viewport of the game; null without one. */
	UPROPERTY(Transient)
	TObjectPtr<UGameViewportClient> GameViewport;

	void AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
								 bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D::UnitVector);
	void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
								 bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D::UnitVector);
	void ClearOnScreenDebugMessages();

	/** Every AddOnScreenDebugMessage call since the last clear, in call order. */
	const TArray<FScreenMessageString>& GetOnScreenDebugMessageLog() const { return OnScreenDebugMessageLog; }

	/** The world of a context object (an actor, a component, a subsystem, ...), or null as ErrorMode says. */
	UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const;

private:
	TArray<FScreenMessageString> OnScreenDebugMessageLog;
};

/** The engine of the process, set by the host; null without one. */
extern ENGINE_API UEngine* GEngine;
