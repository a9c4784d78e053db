#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Subsystem.generated.h"

class FSubsystemCollectionBase;

/**
 * An object whose life follows the object that owns its collection: made and initialized when the collection
 * is, deinitialized and released with it. One instance is made for every loaded non-abstract subclass whose
 * ShouldCreateSubsystem answers true.
 */
UCLASS(Abstract)
class USubsystem : public UObject
{
	GENERATED_BODY()

public:
	/** Asked of the class default object before an instance is made for Outer. */
	virtual bool ShouldCreateSubsystem(UObject* Outer) const;
	/** Right after the instance was made. */
	virtual void Initialize(FSubsystemCollectionBase& Collection);
	/** When the owner shuts down, before the instance is released. */
	virtual void Deinitialize();
};
