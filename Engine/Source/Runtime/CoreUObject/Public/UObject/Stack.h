#pragma once

#include "CoreTypes.h"

class UObject;
class UFunction;

/** One reflected call in progress: the function, the object it runs on and its parameter block. */
struct FFrame
{
	UFunction* Node;
	UObject* Object;
	/** The parameter block, laid out as the function's parameter properties describe. */
	uint8* Locals;

	FFrame(UObject* InObject, UFunction* InNode, uint8* InLocals)
		: Node(InNode)
		, Object(InObject)
		, Locals(InLocals)
	{
	}
};
