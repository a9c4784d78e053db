/*
 * Replaces the global operator new and delete. While a FLargestAllocationScope lives, the largest
 * single request size is kept in an atomic, which the scope resets on entry and reads back on
 * request.
 */
#include "AllocationTracker.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> GTracking{false};
std::atomic<SIZE_T> GLargest{0};

void Record(std::size_t Size)
{
	if (GTracking.load(std::memory_order_relaxed))
	{
		SIZE_T Seen = GLargest.load(std::memory_order_relaxed);
		// compare_exchange_weak reloads Seen when it fails, so the loop ends once the stored value
		// is at least Size or the swap succeeds.
		while (Size > Seen && !GLargest.compare_exchange_weak(Seen, Size, std::memory_order_relaxed))
		{
		}
	}
}

void* Allocate(std::size_t Size, std::size_t Alignment)
{
	Record(Size);
	// aligned_alloc takes a size that is a multiple of the alignment, so 100 bytes at an alignment
	// of 64 become 128.
	const std::size_t Rounded = (Size + Alignment - 1) / Alignment * Alignment;
	// Zero-byte requests still get a real block of 1 byte, or one alignment unit, because operator
	// new must return a distinct non-null pointer.
	void* Memory = Alignment <= alignof(std::max_align_t)
					   ? std::malloc(Size == 0 ? 1 : Size)
					   : std::aligned_alloc(Alignment, Rounded == 0 ? Alignment : Rounded);
	if (Memory == nullptr)
	{
		throw std::bad_alloc();
	}
	return Memory;
}
} // namespace

void* operator new(std::size_t Size)
{
	return Allocate(Size, alignof(std::max_align_t));
}

void* operator new(std::size_t Size, std::align_val_t Alignment)
{
	return Allocate(Size, static_cast<std::size_t>(Alignment));
}

void operator delete(void* Memory) noexcept
{
	std::free(Memory);
}

void operator delete(void* Memory, std::size_t) noexcept
{
	std::free(Memory);
}

void operator delete(void* Memory, std::align_val_t) noexcept
{
	std::free(Memory);
}

void operator delete(void* Memory, std::size_t, std::align_val_t) noexcept
{
	std::free(Memory);
}

namespace ImageTest
{
FLargestAllocationScope::FLargestAllocationScope()
{
	GLargest.store(0);
	GTracking.store(true);
}

FLargestAllocationScope::~FLargestAllocationScope()
{
	GTracking.store(false);
}

SIZE_T FLargestAllocationScope::GetLargest() const
{
	return GLargest.load();
}
} // namespace ImageTest
