#pragma once

#include "CoreMinimal.h"
#include "UObject/UObjectGlobals.h"

/**
 * A native object that keeps engine objects alive: while it exists, the garbage collector treats
 * what its AddReferencedObjects reports as roots.
 */
class COREUOBJECT_API FGCObject
{
public:
	FGCObject();
	FGCObject(const FGCObject&);
	FGCObject& operator=(const FGCObject&) { return *this; }
	virtual ~FGCObject();

	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const = 0;
};
