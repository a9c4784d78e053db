#pragma once

#include "CoreTypes.h"

namespace ImageTest
{
/**
 * Records the largest single request to the global operator new (which this test program replaces) while it lives.
 * Not nestable.
 */
class FLargestAllocationScope
{
public:
	FLargestAllocationScope();
	~FLargestAllocationScope();

	SIZE_T GetLargest() const;
};
} // namespace ImageTest
