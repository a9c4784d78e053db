#pragma once

/** Heap allocation, the engine's default for containers. Only the type is used: TArray manages its own buffer. */
class FDefaultAllocator
{
};

/** The default allocation of TSet and TMap; like FDefaultAllocator, a tag only. */
class FDefaultSetAllocator
{
};
