/*
 * Keeps the engine's list of on-screen debug messages and finds the world that belongs to a
 * context object. Each Add call appends a message with the key, color, display time, scale and
 * ordering flag exactly as passed. ClearOnScreenDebugMessages removes every entry.
 * GetWorldFromContextObject handles a null object and an object that has no world the same way: it
 * asserts, logs or stays silent depending on the error mode, then returns null.
 */
#include "Engine/Engine.h"

#include "Engine/World.h"
#include "EngineLogs.h"

// The global engine pointer starts as null, so code that reads it before it is assigned must check
// it first.
UEngine* GEngine = nullptr;

// Each call appends a new entry, even when an entry with the same Key is already in the log.
void UEngine::AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
									  bool bNewerOnTop, const FVector2D& TextScale)
{
	FScreenMessageString Message;
	Message.Key = Key;
	Message.ScreenMessage = DebugMessage;
	Message.DisplayColor = DisplayColor;
	Message.TimeToDisplay = TimeToDisplay;
	Message.TextScale = TextScale;
	Message.bNewerOnTop = bNewerOnTop;
	OnScreenDebugMessageLog.Add(MoveTemp(Message));
}

void UEngine::AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
									  bool bNewerOnTop, const FVector2D& TextScale)
{
	// -1 stays "a new message" as a 64-bit key.
	AddOnScreenDebugMessage(static_cast<uint64>(static_cast<int64>(Key)), TimeToDisplay, DisplayColor, DebugMessage,
							bNewerOnTop, TextScale);
}

void UEngine::ClearOnScreenDebugMessages()
{
	OnScreenDebugMessageLog.Empty();
}

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
	if (Object == nullptr)
	{
		switch (ErrorMode)
		{
			case EGetWorldErrorMode::Assert:
				// If checks are compiled out, the Assert mode falls through to the null return
				// just like the other modes.
				checkf(
					false,
					TEXT(
						"A null object was passed as a world context object to UEngine::GetWorldFromContextObject()."));
				break;
			case EGetWorldErrorMode::LogAndReturnNull:
				UE_LOG(
					LogEngine, Warning,
					TEXT(
						"A null object was passed as a world context object to UEngine::GetWorldFromContextObject()."));
				break;
			case EGetWorldErrorMode::ReturnNull:
				break;
		}
		return nullptr;
	}

	UWorld* World = Object->GetWorld();
	if (World == nullptr)
	{
		switch (ErrorMode)
		{
			case EGetWorldErrorMode::Assert:
				checkf(false,
					   TEXT("No world was found for object (%s) passed in to UEngine::GetWorldFromContextObject()."),
					   *Object->GetFullName());
				break;
			case EGetWorldErrorMode::LogAndReturnNull:
				UE_LOG(LogEngine, Warning,
					   TEXT("No world was found for object (%s) passed in to UEngine::GetWorldFromContextObject()."),
					   *Object->GetFullName());
				break;
			case EGetWorldErrorMode::ReturnNull:
				break;
		}
	}
	return World;
}
