/*
 * Base actor for ads. It keeps its own copy of the advertisement config, creates looping media
 * players with media textures bound to them, and plays a video file through a file media source.
 * In the editor, choosing a row in the ad data calls SetupAd. SetupAd, ServeAd and StopServingAd
 * do nothing at this level. IsRuntime tells game and play-in-editor worlds apart from all other
 * world types.
 */
#include "Actors/AdBase.h"

#include "Engine/World.h"
#include "FileMediaSource.h"
#include "MediaPlayer.h"
#include "MediaTexture.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

AAdBase::AAdBase()
{
	PrimaryActorTick.bCanEverTick = true;
}

#if WITH_EDITOR
void AAdBase::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);

	// Property can be null for some edits; the name then falls back to None, which never matches
	// RowName, so no setup runs.
	const FName PropertyName =
		PropertyChangedEvent.Property != nullptr ? PropertyChangedEvent.Property->GetFName() : FName(NAME_None);
	UE_LOG(LogTemp, Warning, TEXT("Property Changed: %s"), *PropertyName.ToString());

	// Choosing a row in AdData reports the handle's inner RowName.
	if (PropertyName.ToString().Equals(TEXT("RowName"), ESearchCase::IgnoreCase))
	{
		SetupAd();
	}
}
#endif

void AAdBase::BeginPlay()
{
	Super::BeginPlay();
}

void AAdBase::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
}

void AAdBase::PostInitializeComponents()
{
	Super::PostInitializeComponents();
}

void AAdBase::StopServingAd() {}

void AAdBase::SetAdvertisementData(FGameAdvertisementConfig* InGameAdvertisementConfig)
{
	// Reachable from Blueprint-facing code with nothing behind it.
	if (InGameAdvertisementConfig != nullptr)
	{
		// The struct is copied, so the actor keeps no pointer into the caller's config.
		GameAdvertisementConfig = *InGameAdvertisementConfig;
	}
}

void AAdBase::SetupAd() {}

void AAdBase::ServeAd() {}

UMediaPlayer* AAdBase::CreateMediaPlayer()
{
	// The actor is the player's outer, so the player lives only as long as the actor.
	UMediaPlayer* Player = NewObject<UMediaPlayer>(this);
	if (Player != nullptr)
	{
		Player->SetLooping(true);
	}
	return Player;
}

UMediaTexture* AAdBase::CreateMediaTexture(UObject* Outer, UMediaPlayer* Player)
{
	UMediaTexture* MediaTexture = NewObject<UMediaTexture>(Outer);
	MediaTexture->SetMediaPlayer(Player);
	// The texture's render resource is rebuilt here, after the player is bound, so that it draws
	// that player's frames.
	MediaTexture->UpdateResource();
	return MediaTexture;
}

void AAdBase::PlayVideo(UMediaPlayer* Player, const FString& FilePath)
{
	if (Player == nullptr)
	{
		UE_LOG(LogTemp, Error, TEXT("MediaPlayer is null."));
		return;
	}

	// The source goes in the transient package, so it is never saved with the level.
	UFileMediaSource* Source = NewObject<UFileMediaSource>(GetTransientPackage());
	Source->FilePath = FilePath;
	if (Player->OpenSource(Source))
	{
		UE_LOG(LogTemp, Log, TEXT("Playing video: %s"), *FilePath);
	}
	else
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to open video: %s"), *FilePath);
	}
}

bool AAdBase::IsRuntime(const UWorld* World)
{
	// A null world counts as not runtime. Editor, preview and any other world types also count as
	// not runtime.
	return World != nullptr && (World->WorldType == EWorldType::Game || World->WorldType == EWorldType::PIE);
}
