#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "GameInstance.generated.h"

class ULocalPlayer;
class UWorld;

/**
 * One running game: its local players and its subsystems. Init makes and initializes the subsystems;
 * Shutdown deinitializes and releases them.
 */
UCLASS(Transient, BlueprintType, Blueprintable, Config = Game)
class UGameInstance : public UObject
{
	GENERATED_BODY()

public:
	/** Makes one instance of every loaded non-abstract UGameInstanceSubsystem class that agrees, then initializes it.
	 */
	virtual void Init();
	/** Deinitializes the subsystems and releases them, and forgets the local players. */
	virtual void Shutdown();

	/** The world the instance runs, set by the host. */
	virtual UWorld* GetWorld() const override;
	void SetWorld(UWorld* InWorld);

	/** The subsystem of that class (or, failing that, the first one derived from it), or null. */
	template <typename TSubsystemClass> TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

	template <typename TSubsystemClass> static TSubsystemClass* GetSubsystem(const UGameInstance* GameInstance)
	{
		return GameInstance ? GameInstance->GetSubsystem<TSubsystemClass>() : nullptr;
	}

	UGameInstanceSubsystem* GetSubsystemBase(TSubclassOf<UGameInstanceSubsystem> SubsystemClass) const;

	/** Adds a local player; returns its index. */
	int32 AddLocalPlayer(ULocalPlayer* NewPlayer);
	const TArray<TObjectPtr<ULocalPlayer>>& GetLocalPlayers() const { return LocalPlayers; }

private:
	UPROPERTY(Transient)
	TArray<TObjectPtr<ULocalPlayer>> LocalPlayers;

	FObjectSubsystemCollection<UGameInstanceSubsystem> SubsystemCollection;
	TWeakObjectPtr<UWorld> World;
};
