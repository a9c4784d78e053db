#include "ProcessEventBenchmarkTypes.h"

// Out of line, so the direct call in the benchmark is a real call like the one behind the thunk.
int32 UBenchmarkTarget::Add(int32 A, int32 B)
{
	++Calls;
	return A + B;
}
