#pragma once

#include "CoreMinimal.h"
#include "EngineHost.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

/** Builds and runs small scenes on a host: actors, walls, the camera, and time. */
class ENGINEHOST_API FHostScene
{
public:
	explicit FHostScene(FEngineHost& InHost);

	FEngineHost& GetHost() const { return Host; }
	UWorld* GetWorld() const { return Host.GetWorld(); }

	template <class T>
	T* SpawnActor(const FVector& Location = FVector::ZeroVector, const FRotator& Rotation = FRotator::ZeroRotator)
	{
		return GetWorld()->SpawnActor<T>(T::StaticClass(), Location, Rotation);
	}

	/**
	 * Spawns an actor that Configure sets up before its PostInitializeComponents, as an actor loaded with a level
	 * has its properties before it initializes.
	 */
	template <class T> T* SpawnActor(const FTransform& Transform, TFunctionRef<void(T&)> Configure)
	{
		T* Actor = GetWorld()->SpawnActorDeferred<T>(T::StaticClass(), Transform);
		Configure(*Actor);
		Actor->FinishSpawning(Transform);
		return Actor;
	}

	/** A box that blocks every trace channel, as a level's wall: HalfExtent around Center, turned by Rotation. */
	AActor* AddWall(const FVector& Center, const FVector& HalfExtent, const FRotator& Rotation = FRotator::ZeroRotator);

	/** Puts the player's camera at Location looking along Rotation, with a horizontal field of view in degrees. */
	void PlaceCamera(const FVector& Location, const FRotator& Rotation, float FOVDegrees = 90.f);
	/** Puts the camera at Location looking at Target. */
	void PlaceCameraLookingAt(const FVector& Location, const FVector& Target, float FOVDegrees = 90.f);

	void TickSeconds(double Seconds) { Host.TickSeconds(Seconds); }

private:
	FEngineHost& Host;
};
