/*
 * Keeps elements in one heap buffer, Data, where the first ArrayNum slots hold constructed
 * elements and the slots up to ArrayMax are raw memory. Every growth path goes through Grow, which
 * picks the new capacity, and then Reallocate, which moves the elements into a fresh buffer and
 * frees the old one. Removals compact the array by moving later elements down, and may then hand
 * memory back through ShrinkIfSparse. Any reallocation moves every element, so references into the
 * array die when it grows. This is why Emplace, Insert, Append and Remove copy their argument
 * before touching the buffer.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/ContainerAllocationPolicies.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

/**
 * The engine's dynamic array: contiguous elements, int32 counts, checked indexing.
 * Storage is a raw buffer (not std::vector) so that TArray<bool> has real elements and GetData().
 */
template <typename InElementType, typename InAllocatorType = FDefaultAllocator> class TArray
{
public:
	using ElementType = InElementType;
	using AllocatorType = InAllocatorType;
	using SizeType = int32;

	TArray() = default;

	// Goes through Append, whose Grow sets the capacity to max(Count, 4), so a two-element list
	// leaves Num 2 and Max 4.
	TArray(std::initializer_list<ElementType> Init) { Append(Init.begin(), static_cast<SizeType>(Init.size())); }

	TArray(const ElementType* Ptr, SizeType Count) { Append(Ptr, Count); }

	// Copies only Other's elements, not its slack, so the copy's capacity comes from Grow rather
	// than from Other.Max().
	TArray(const TArray& Other) { Append(Other.Data, Other.ArrayNum); }

	// Takes Other's buffer without touching any element, leaving Other with no allocation, Num 0
	// and Max 0.
	TArray(TArray&& Other) noexcept
		: Data(std::exchange(Other.Data, nullptr)), ArrayNum(std::exchange(Other.ArrayNum, 0)),
		  ArrayMax(std::exchange(Other.ArrayMax, 0))
	{
	}

	// Builds each element from the other type through Emplace, so ElementType must be
	// constructible from OtherElementType; reserving first means the loop never reallocates.
	template <typename OtherElementType, typename OtherAllocator>
	explicit TArray(const TArray<OtherElementType, OtherAllocator>& Other)
	{
		Reserve(Other.Num());
		for (const OtherElementType& Element : Other)
		{
			Emplace(Element);
		}
	}

	~TArray() { DestroyAndFree(); }

	TArray& operator=(const TArray& Other)
	{
		if (this != &Other)
		{
			// Empty sets the capacity to exactly Other's count, freeing it when that count is 0,
			// so the Append that follows never regrows; the self check stops Empty from destroying
			// the source.
			Empty(Other.ArrayNum);
			Append(Other.Data, Other.ArrayNum);
		}
		return *this;
	}

	TArray& operator=(TArray&& Other) noexcept
	{
		if (this != &Other)
		{
			// The current buffer is freed before Other's is taken; without the self check this
			// would free the very buffer it then takes.
			DestroyAndFree();
			Data = std::exchange(Other.Data, nullptr);
			ArrayNum = std::exchange(Other.ArrayNum, 0);
			ArrayMax = std::exchange(Other.ArrayMax, 0);
		}
		return *this;
	}

	TArray& operator=(std::initializer_list<ElementType> Init)
	{
		Empty(static_cast<SizeType>(Init.size()));
		Append(Init.begin(), static_cast<SizeType>(Init.size()));
		return *this;
	}

	// Size and access

	FORCEINLINE SizeType Num() const { return ArrayNum; }
	FORCEINLINE SizeType Max() const { return ArrayMax; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE bool IsValidIndex(SizeType Index) const { return Index >= 0 && Index < ArrayNum; }
	FORCEINLINE ElementType* GetData() { return Data; }
	FORCEINLINE const ElementType* GetData() const { return Data; }
	static constexpr uint32 GetTypeSize() { return sizeof(ElementType); }
	// Counts the whole capacity, not just the Num elements in use.
	SIZE_T GetAllocatedSize() const { return static_cast<SIZE_T>(ArrayMax) * sizeof(ElementType); }

	FORCEINLINE ElementType& operator[](SizeType Index)
	{
		RangeCheck(Index);
		return Data[Index];
	}
	FORCEINLINE const ElementType& operator[](SizeType Index) const
	{
		RangeCheck(Index);
		return Data[Index];
	}

	// An IndexFromTheEnd of 0 is the last element and 1 the one before it; an empty array or an
	// offset that is too large fails the range check.
	ElementType& Last(SizeType IndexFromTheEnd = 0) { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
	const ElementType& Last(SizeType IndexFromTheEnd = 0) const { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
	ElementType& Top() { return Last(); }
	const ElementType& Top() const { return Last(); }

	// Adding

	SizeType Add(const ElementType& Item) { return Emplace(Item); }
	SizeType Add(ElementType&& Item) { return Emplace(std::move(Item)); }
	ElementType& Add_GetRef(const ElementType& Item) { return Emplace_GetRef(Item); }
	ElementType& Add_GetRef(ElementType&& Item) { return Emplace_GetRef(std::move(Item)); }
	void Push(const ElementType& Item) { Emplace(Item); }
	void Push(ElementType&& Item) { Emplace(std::move(Item)); }

	template <typename... ArgsType> SizeType Emplace(ArgsType&&... Args)
	{
		// Build first: an argument may refer to an element that growing would move.
		ElementType Temp(std::forward<ArgsType>(Args)...);
		Grow(ArrayNum + 1);
		// Placement new is used because the slot past ArrayNum is raw memory, not an element that
		// could be assigned to.
		new (Data + ArrayNum) ElementType(std::move(Temp));
		// Returns the old count, which is the index of the new element.
		return ArrayNum++;
	}

	template <typename... ArgsType> ElementType& Emplace_GetRef(ArgsType&&... Args)
	{
		// Not Data[Emplace(...)]: the subscript reads Data before Emplace may reallocate it.
		const SizeType Index = Emplace(std::forward<ArgsType>(Args)...);
		return Data[Index];
	}

	/** Adds the item unless an equal one (by ==) is present; returns the index of the item either way. */
	SizeType AddUnique(const ElementType& Item)
	{
		const SizeType Existing = Find(Item);
		// Find is a linear search by ==, so each AddUnique costs O(Num).
		return Existing != INDEX_NONE ? Existing : Add(Item);
	}
	SizeType AddUnique(ElementType&& Item)
	{
		const SizeType Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Add(std::move(Item));
	}

	// ElementType() value-initializes, so scalar elements start at zero; the return is the index
	// of the first added element, which for Count 0 is Num and names no element.
	SizeType AddDefaulted(SizeType Count = 1)
	{
		check(Count >= 0);
		const SizeType First = ArrayNum;
		Grow(ArrayNum + Count);
		for (SizeType Index = 0; Index < Count; ++Index)
		{
			new (Data + ArrayNum) ElementType();
			++ArrayNum;
		}
		return First;
	}

	SizeType AddZeroed(SizeType Count = 1)
	{
		check(Count >= 0);
		const SizeType First = ArrayNum;
		Grow(ArrayNum + Count);
		if constexpr (std::is_trivial_v<ElementType>)
		{
			// One pass for plain data: a loop over byte elements cannot be vectorised, as they may alias ArrayNum.
			if (Count > 0)
			{
				std::memset(static_cast<void*>(Data + ArrayNum), 0, static_cast<SIZE_T>(Count) * sizeof(ElementType));
			}
			ArrayNum += Count;
			return First;
		}
		// Non-trivial types are value-initialized with {}, which runs their default constructor
		// instead of zeroing bytes.
		for (SizeType Index = 0; Index < Count; ++Index)
		{
			new (Data + ArrayNum) ElementType{};
			++ArrayNum;
		}
		return First;
	}

	/** Value-initializes instead of leaving memory undefined; only trivial element types may use it. */
	SizeType AddUninitialized(SizeType Count = 1)
	{
		static_assert(std::is_trivially_copyable_v<ElementType>, "AddUninitialized needs a trivial element type");
		return AddZeroed(Count);
	}

	SizeType Insert(const ElementType& Item, SizeType Index)
	{
		// Item is copied into a local before InsertMoved grows the buffer, since it may be an
		// element of this array.
		ElementType Temp(Item);
		return InsertMoved(std::move(Temp), Index);
	}
	SizeType Insert(ElementType&& Item, SizeType Index)
	{
		ElementType Temp(std::move(Item));
		return InsertMoved(std::move(Temp), Index);
	}
	SizeType Insert(const TArray& Items, SizeType Index)
	{
		check(Index >= 0 && Index <= ArrayNum);
		// Copy guards against Items being this array, which SetNum and Append would disturb; for
		// [a,b,c] with [x,y] inserted at 1, Tail is [b,c], then the array goes [a], [a,x,y],
		// [a,x,y,b,c].
		const TArray Copy(Items);
		TArray Tail(Data + Index, ArrayNum - Index);
		SetNum(Index);
		Append(Copy);
		Append(std::move(Tail));
		return Index;
	}

	void Append(const ElementType* Ptr, SizeType Count)
	{
		check(Count >= 0);
		if (Count == 0)
		{
			return;
		}
		// Copy first when the source lies inside this array, since growing may free it. std::less orders any two
		// pointers, also unrelated ones.
		if (ArrayNum > 0 && !std::less<const ElementType*>()(Ptr, Data) &&
			std::less<const ElementType*>()(Ptr, Data + ArrayNum))
		{
			// The copy owns its elements, so moving them in survives the reallocation done by
			// Grow.
			TArray Copy(Ptr, Count);
			Append(std::move(Copy));
			return;
		}
		Grow(ArrayNum + Count);
		// Trivially copyable elements are copied as bytes in one memcpy rather than through one
		// constructor call each.
		if constexpr (std::is_trivially_copyable_v<ElementType>)
		{
			std::memcpy(static_cast<void*>(Data + ArrayNum), Ptr, static_cast<SIZE_T>(Count) * sizeof(ElementType));
			ArrayNum += Count;
			return;
		}
		for (SizeType Index = 0; Index < Count; ++Index)
		{
			new (Data + ArrayNum) ElementType(Ptr[Index]);
			++ArrayNum;
		}
	}
	void Append(const TArray& Other) { Append(Other.Data, Other.ArrayNum); }
	void Append(TArray&& Other)
	{
		// An empty target takes Other's buffer whole, so its capacity becomes Other's and no
		// element is moved.
		if (ArrayNum == 0)
		{
			*this = std::move(Other);
			return;
		}
		Grow(ArrayNum + Other.ArrayNum);
		for (SizeType Index = 0; Index < Other.ArrayNum; ++Index)
		{
			new (Data + ArrayNum) ElementType(std::move(Other.Data[Index]));
			++ArrayNum;
		}
		// Frees Other's buffer, whose elements are by now moved-from.
		Other.Empty();
	}
	void Append(std::initializer_list<ElementType> Init) { Append(Init.begin(), static_cast<SizeType>(Init.size())); }

	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}
	TArray& operator+=(TArray&& Other)
	{
		Append(std::move(Other));
		return *this;
	}

	void Init(const ElementType& Value, SizeType Count)
	{
		// Empty sets the capacity to exactly Count, so the Adds that follow never reallocate.
		Empty(Count);
		for (SizeType Index = 0; Index < Count; ++Index)
		{
			Add(Value);
		}
	}

	// Capacity

	void Reserve(SizeType Number)
	{
		// Only grows; a smaller Number leaves the capacity as it is.
		if (Number > ArrayMax)
		{
			Reallocate(Number);
		}
	}

	/** Removes every element and keeps room for Slack elements. */
	void Empty(SizeType Slack = 0)
	{
		DestroyRange(0, ArrayNum);
		ArrayNum = 0;
		// Reallocates whenever the capacity differs from Slack, up or down, so Empty() with no
		// argument frees the buffer.
		if (ArrayMax != Slack)
		{
			Reallocate(Slack);
		}
	}

	/** Removes every element and keeps the allocation. */
	void Reset(SizeType NewSize = 0)
	{
		DestroyRange(0, ArrayNum);
		ArrayNum = 0;
		// NewSize is a capacity to keep at least, not a count of elements; no element is added.
		Reserve(NewSize);
	}

	// Growing default-constructs the new elements; shrinking removes the tail through RemoveAt,
	// which may also cut the capacity when bAllowShrinking is true.
	void SetNum(SizeType NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddDefaulted(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	void SetNumZeroed(SizeType NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else
		{
			// A NewNum at or below Num adds nothing, so SetNum handles both the shrinking case and
			// the equal case.
			SetNum(NewNum, bAllowShrinking);
		}
	}

	void SetNumUninitialized(SizeType NewNum, bool bAllowShrinking = true)
	{
		static_assert(std::is_trivially_copyable_v<ElementType>, "SetNumUninitialized needs a trivial element type");
		SetNumZeroed(NewNum, bAllowShrinking);
	}

	void Shrink()
	{
		if (ArrayMax != ArrayNum)
		{
			Reallocate(ArrayNum);
		}
	}

	// Searching

	SizeType Find(const ElementType& Item) const
	{
		for (SizeType Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	bool Find(const ElementType& Item, SizeType& Index) const
	{
		Index = Find(Item);
		return Index != INDEX_NONE;
	}
	SizeType FindLast(const ElementType& Item) const
	{
		// On an empty array Index starts at -1, so the loop does not run.
		for (SizeType Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	bool FindLast(const ElementType& Item, SizeType& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}

	// Compares each element with Key using ==, so only an operator== between ElementType and
	// KeyType is needed; no hash is involved.
	template <typename KeyType> SizeType IndexOfByKey(const KeyType& Key) const
	{
		for (SizeType Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template <typename Predicate> SizeType IndexOfByPredicate(Predicate Pred) const
	{
		for (SizeType Index = 0; Index < ArrayNum; ++Index)
		{
			if (Pred(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template <typename KeyType> ElementType* FindByKey(const KeyType& Key)
	{
		const SizeType Index = IndexOfByKey(Key);
		return Index != INDEX_NONE ? Data + Index : nullptr;
	}
	template <typename KeyType> const ElementType* FindByKey(const KeyType& Key) const
	{
		// The non-const overload does not modify the array, so casting away const here only shares
		// its code.
		return const_cast<TArray*>(this)->FindByKey(Key);
	}

	template <typename Predicate> ElementType* FindByPredicate(Predicate Pred)
	{
		const SizeType Index = IndexOfByPredicate(Pred);
		return Index != INDEX_NONE ? Data + Index : nullptr;
	}
	template <typename Predicate> const ElementType* FindByPredicate(Predicate Pred) const
	{
		return const_cast<TArray*>(this)->FindByPredicate(Pred);
	}

	template <typename KeyType> bool Contains(const KeyType& Key) const { return IndexOfByKey(Key) != INDEX_NONE; }

	template <typename Predicate> bool ContainsByPredicate(Predicate Pred) const
	{
		return IndexOfByPredicate(Pred) != INDEX_NONE;
	}

	template <typename Predicate> TArray FilterByPredicate(Predicate Pred) const
	{
		TArray Result;
		for (const ElementType& Element : *this)
		{
			if (Pred(Element))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	// Removing

	void RemoveAt(SizeType Index, SizeType Count = 1, bool bAllowShrinking = true)
	{
		// Later elements are move-assigned down over the hole, then the last Count slots, now
		// moved-from, are destroyed; [a,b,c,d,e] with RemoveAt(1, 2) becomes [a,d,e].
		check(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum);
		if (Count == 0)
		{
			return;
		}
		std::move(Data + Index + Count, Data + ArrayNum, Data + Index);
		DestroyRange(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
		if (bAllowShrinking)
		{
			ShrinkIfSparse();
		}
	}

	/** Removes by moving the last elements into the hole; the order of the rest changes. */
	void RemoveAtSwap(SizeType Index, SizeType Count = 1, bool bAllowShrinking = true)
	{
		check(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum);
		// Fills the hole from the end backwards and skips sources inside the removed range, so the
		// moved elements land in reverse; [a,b,c,d,e] with RemoveAtSwap(1, 2) becomes [a,e,d], and
		// with RemoveAtSwap(2, 2) becomes [a,b,e].
		for (SizeType Offset = 0; Offset < Count; ++Offset)
		{
			const SizeType Source = ArrayNum - 1 - Offset;
			if (Source >= Index + Count)
			{
				Data[Index + Offset] = std::move(Data[Source]);
			}
		}
		DestroyRange(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
		if (bAllowShrinking)
		{
			ShrinkIfSparse();
		}
	}

	/** Removes every element equal to Item, keeping the order of the rest; returns how many went. */
	SizeType Remove(const ElementType& Item)
	{
		const ElementType Copy(Item); // Item may be an element of this array
		return RemoveAll([&Copy](const ElementType& Element) { return Element == Copy; });
	}

	SizeType RemoveSingle(const ElementType& Item)
	{
		const SizeType Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}

	SizeType RemoveSwap(const ElementType& Item)
	{
		const ElementType Copy(Item);
		SizeType Removed = 0;
		for (SizeType Index = 0; Index < ArrayNum;)
		{
			if (Data[Index] == Copy)
			{
				// Index is not advanced, because the element swapped into it has not been tested
				// yet; shrinking is off so the buffer stays put during the loop.
				RemoveAtSwap(Index, 1, false);
				++Removed;
			}
			else
			{
				++Index;
			}
		}
		return Removed;
	}

	template <typename Predicate> SizeType RemoveAll(Predicate Pred)
	{
		// Survivors keep their order as each is moved down to Write; Pred runs once per element
		// from first to last, and the capacity is left unchanged.
		SizeType Write = 0;
		for (SizeType Read = 0; Read < ArrayNum; ++Read)
		{
			if (!Pred(Data[Read]))
			{
				if (Write != Read)
				{
					Data[Write] = std::move(Data[Read]);
				}
				++Write;
			}
		}
		const SizeType Removed = ArrayNum - Write;
		DestroyRange(Write, ArrayNum);
		ArrayNum = Write;
		return Removed;
	}

	ElementType Pop(bool bAllowShrinking = true)
	{
		// Fails the check on an empty array; the last element is moved out before RemoveAt
		// destroys its moved-from slot.
		RangeCheck(0);
		ElementType Result(std::move(Data[ArrayNum - 1]));
		RemoveAt(ArrayNum - 1, 1, bAllowShrinking);
		return Result;
	}

	// Ordering

	void Sort() { std::sort(begin(), end()); }
	template <typename Predicate> void Sort(Predicate Pred) { std::sort(begin(), end(), Pred); }
	// Unlike Sort, which uses std::sort, this keeps equal elements in their existing order.
	void StableSort() { std::stable_sort(begin(), end()); }
	template <typename Predicate> void StableSort(Predicate Pred) { std::stable_sort(begin(), end(), Pred); }

	void Swap(SizeType First, SizeType Second)
	{
		RangeCheck(First);
		RangeCheck(Second);
		std::swap(Data[First], Data[Second]);
	}

	// Comparison and iteration

	bool operator==(const TArray& Other) const
	{
		if (ArrayNum != Other.ArrayNum)
		{
			return false;
		}
		for (SizeType Index = 0; Index < ArrayNum; ++Index)
		{
			if (!(Data[Index] == Other.Data[Index]))
			{
				return false;
			}
		}
		return true;
	}
	bool operator!=(const TArray& Other) const { return !(*this == Other); }

	FORCEINLINE ElementType* begin() { return Data; }
	FORCEINLINE ElementType* end() { return Data + ArrayNum; }
	FORCEINLINE const ElementType* begin() const { return Data; }
	FORCEINLINE const ElementType* end() const { return Data + ArrayNum; }

private:
	FORCEINLINE void RangeCheck(SizeType Index) const { check(Index >= 0 && Index < ArrayNum); }

	SizeType InsertMoved(ElementType&& Item, SizeType Index)
	{
		check(Index >= 0 && Index <= ArrayNum);
		// Grow comes first: Item is a local of Insert, so the reallocation cannot invalidate it.
		Grow(ArrayNum + 1);
		if (Index == ArrayNum)
		{
			new (Data + ArrayNum) ElementType(std::move(Item));
		}
		else
		{
			// The new last slot is raw memory, so it is move-constructed from the old last
			// element; the rest shift up by move assignment and Item fills the freed slot, so
			// [a,b,c] with x inserted at 1 goes [a,b,c,c], [a,b,b,c], [a,x,b,c].
			new (Data + ArrayNum) ElementType(std::move(Data[ArrayNum - 1]));
			std::move_backward(Data + Index, Data + ArrayNum - 1, Data + ArrayNum);
			Data[Index] = std::move(Item);
		}
		++ArrayNum;
		return Index;
	}

	void Grow(SizeType Needed)
	{
		check(Needed >= 0);
		if (Needed > ArrayMax)
		{
			// Takes the largest of the need, twice the old capacity and 4, in int64 so that
			// doubling cannot overflow before the clamp to INT32_MAX; Max 4 needing 5 becomes 8,
			// Max 0 needing 1 becomes 4, and Max 8 needing 100 becomes 100.
			const int64 Doubled = static_cast<int64>(ArrayMax) * 2;
			const int64 NewMax = std::max<int64>({Needed, Doubled, 4});
			Reallocate(static_cast<SizeType>(std::min<int64>(NewMax, INT32_MAX)));
		}
	}

	void ShrinkIfSparse()
	{
		// An emptied array frees its buffer; otherwise a capacity above 16 that is less than a
		// quarter used shrinks to exactly Num, so Max 32 with 7 elements becomes Max 7, while Max
		// 16 is never shrunk here.
		if (ArrayNum == 0 && ArrayMax > 0)
		{
			Reallocate(0);
		}
		else if (ArrayMax > 16 && ArrayNum < ArrayMax / 4)
		{
			Reallocate(ArrayNum);
		}
	}

	void Reallocate(SizeType NewMax)
	{
		// Requires room for every current element; elements move to the new buffer first, then the
		// moved-from originals are destroyed and the old buffer freed, and NewMax 0 leaves Data
		// null.
		check(NewMax >= ArrayNum);
		ElementType* NewData = nullptr;
		if (NewMax > 0)
		{
			const SIZE_T Bytes = static_cast<SIZE_T>(NewMax) * sizeof(ElementType);
			// The aligned form costs a check and a slower allocator path that most element types do not need.
			if constexpr (alignof(ElementType) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
			{
				// Aligned operator new must be matched by aligned operator delete, so FreeData
				// tests the same alignof condition.
				NewData = static_cast<ElementType*>(::operator new(Bytes, std::align_val_t(alignof(ElementType))));
			}
			else
			{
				NewData = static_cast<ElementType*>(::operator new(Bytes));
			}
			if constexpr (std::is_trivially_copyable_v<ElementType>)
			{
				if (ArrayNum > 0)
				{
					std::memcpy(static_cast<void*>(NewData), Data, static_cast<SIZE_T>(ArrayNum) * sizeof(ElementType));
				}
			}
			else
			{
				for (SizeType Index = 0; Index < ArrayNum; ++Index)
				{
					new (NewData + Index) ElementType(std::move(Data[Index]));
				}
			}
		}
		const SizeType OldNum = ArrayNum;
		DestroyRange(0, OldNum);
		FreeData();
		Data = NewData;
		ArrayNum = OldNum;
		ArrayMax = NewMax;
	}

	void DestroyRange(SizeType First, SizeType Last)
	{
		// Destroys the half-open range [First, Last) and does nothing for trivially destructible
		// types; it never changes ArrayNum, so callers update the count themselves.
		if constexpr (!std::is_trivially_destructible_v<ElementType>)
		{
			for (SizeType Index = First; Index < Last; ++Index)
			{
				Data[Index].~ElementType();
			}
		}
	}

	void FreeData()
	{
		if (Data)
		{
			if constexpr (alignof(ElementType) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
			{
				::operator delete(Data, std::align_val_t(alignof(ElementType)));
			}
			else
			{
				::operator delete(Data);
			}
			Data = nullptr;
		}
	}

	void DestroyAndFree()
	{
		// Leaves the array with no elements and no allocation, the same state as a
		// default-constructed one.
		DestroyRange(0, ArrayNum);
		FreeData();
		ArrayNum = 0;
		ArrayMax = 0;
	}

	// Slots [0, ArrayNum) hold constructed elements and [ArrayNum, ArrayMax) hold raw memory; Data
	// is null exactly when ArrayMax is 0.
	ElementType* Data = nullptr;
	SizeType ArrayNum = 0;
	SizeType ArrayMax = 0;
};
