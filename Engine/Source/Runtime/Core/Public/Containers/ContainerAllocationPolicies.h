#pragma once

/** Heap allocation, the engine's default for containers. Only the type is used: TArray manages its own buffer. */
class FDefaultAllocator
{
};
