#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ContainerAllocationPolicies.h"
#include "Misc/Optional.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <initializer_list>
#include <type_traits>

/** Identifies an element of a TSet. It stays valid until that element is removed. */
class FSetElementId
{
public:
	FSetElementId() = default;

	bool IsValidId() const { return Index != INDEX_NONE; }
	int32 AsInteger() const { return Index; }
	static FSetElementId FromInteger(int32 Integer)
	{
		FSetElementId Id;
		Id.Index = Integer;
		return Id;
	}

	bool operator==(const FSetElementId& Other) const { return Index == Other.Index; }
	bool operator!=(const FSetElementId& Other) const { return Index != Other.Index; }

	friend uint32 GetTypeHash(const FSetElementId& Id) { return GetTypeHash(Id.Index); }

private:
	int32 Index = INDEX_NONE;
};

/** What a set needs to know of its elements: how to get the key of one, hash it and compare it. */
template <typename ElementType, typename InKeyType, bool bInAllowDuplicateKeys = false> struct BaseKeyFuncs
{
	using KeyType = InKeyType;
	using KeyInitType = const InKeyType&;
	using ElementInitType = const ElementType&;
	static constexpr bool bAllowDuplicateKeys = bInAllowDuplicateKeys;
};

/** The element is its own key, hashed with GetTypeHash and compared with ==. */
template <typename ElementType, bool bInAllowDuplicateKeys = false>
struct DefaultKeyFuncs : BaseKeyFuncs<ElementType, ElementType, bInAllowDuplicateKeys>
{
	static const ElementType& GetSetKey(const ElementType& Element) { return Element; }
	static bool Matches(const ElementType& A, const ElementType& B) { return A == B; }
	static uint32 GetKeyHash(const ElementType& Key) { return GetTypeHash(Key); }
};

/**
 * A hash set of unique elements.
 *
 * Elements live in slots; a removed element leaves a hole that the next added element fills (the
 * most recently freed hole first), as in the engine. So iteration follows insertion order while
 * nothing is removed, and removing never moves the other elements. Adding an element whose key is
 * already present replaces that element in its slot.
 */
template <typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>,
		  typename Allocator = FDefaultSetAllocator>
class TSet
{
	static_assert(!KeyFuncs::bAllowDuplicateKeys, "Sets with duplicate keys are not supported");

public:
	using ElementType = InElementType;
	using KeyInitType = typename KeyFuncs::KeyInitType;
	using SizeType = int32;

	TSet() = default;
	TSet(const TSet&) = default;
	TSet& operator=(const TSet&) = default;

	TSet(TSet&& Other) noexcept { MoveFrom(Other); }
	TSet& operator=(TSet&& Other) noexcept
	{
		if (this != &Other)
		{
			MoveFrom(Other);
		}
		return *this;
	}

	TSet(std::initializer_list<ElementType> Init)
	{
		Reserve(static_cast<int32>(Init.size()));
		for (const ElementType& Element : Init)
		{
			Add(Element);
		}
	}

	explicit TSet(const TArray<ElementType>& InArray)
	{
		Reserve(InArray.Num());
		for (const ElementType& Element : InArray)
		{
			Add(Element);
		}
	}

	// Size

	int32 Num() const { return Slots.Num() - NumFree; }
	bool IsEmpty() const { return Num() == 0; }

	/** Removes every element and keeps room for ExpectedNumElements. */
	void Empty(int32 ExpectedNumElements = 0)
	{
		Slots.Empty(ExpectedNumElements);
		Buckets.Empty();
		BucketBits = 0;
		FirstFree = INDEX_NONE;
		NumFree = 0;
		Rehash(BucketBitsFor(ExpectedNumElements));
	}

	/** Removes every element and keeps the memory. */
	void Reset()
	{
		Slots.Reset();
		for (int32& Head : Buckets)
		{
			Head = INDEX_NONE;
		}
		FirstFree = INDEX_NONE;
		NumFree = 0;
	}

	void Reserve(int32 Number)
	{
		Slots.Reserve(Number);
		const int32 Bits = BucketBitsFor(Number);
		if (Bits > BucketBits)
		{
			Rehash(Bits);
		}
	}

	// Adding

	FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSet = nullptr)
	{
		return Emplace(Element, bIsAlreadyInSet);
	}
	FSetElementId Add(ElementType&& Element, bool* bIsAlreadyInSet = nullptr)
	{
		return Emplace(MoveTemp(Element), bIsAlreadyInSet);
	}

	/** Builds an element from Arg; an element with an equal key is replaced in place. */
	template <typename ArgType> FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSet = nullptr)
	{
		ElementType Element(Forward<ArgType>(Arg));
		const uint32 Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
		const int32 Existing = FindIndexByHash(Hash, KeyFuncs::GetSetKey(Element));
		if (bIsAlreadyInSet)
		{
			*bIsAlreadyInSet = Existing != INDEX_NONE;
		}
		if (Existing != INDEX_NONE)
		{
			Slots[Existing].Element.Emplace(MoveTemp(Element));
			return FSetElementId::FromInteger(Existing);
		}

		int32 Index = FirstFree;
		if (Index != INDEX_NONE)
		{
			FirstFree = Slots[Index].Next;
			--NumFree;
		}
		else
		{
			Index = Slots.AddDefaulted();
		}
		FSlot& Slot = Slots[Index];
		Slot.Element.Emplace(MoveTemp(Element));
		Slot.Hash = Hash;

		const int32 Bits = BucketBitsFor(Num());
		if (Bits > BucketBits)
		{
			Rehash(Bits); // links the new slot with the others
		}
		else
		{
			LinkSlot(Index);
		}
		return FSetElementId::FromInteger(Index);
	}

	// Finding

	FSetElementId FindId(KeyInitType Key) const
	{
		return FSetElementId::FromInteger(FindIndexByHash(KeyFuncs::GetKeyHash(Key), Key));
	}

	ElementType* Find(KeyInitType Key)
	{
		const int32 Index = FindIndexByHash(KeyFuncs::GetKeyHash(Key), Key);
		return Index != INDEX_NONE ? &Slots[Index].Element.GetValue() : nullptr;
	}
	const ElementType* Find(KeyInitType Key) const { return const_cast<TSet*>(this)->Find(Key); }

	/** As Find, with the key's hash given as KeyFuncs computes it: saves hashing a key looked up often. */
	ElementType* FindByHash(uint32 KeyHash, KeyInitType Key)
	{
		const int32 Index = FindIndexByHash(KeyHash, Key);
		return Index != INDEX_NONE ? &Slots[Index].Element.GetValue() : nullptr;
	}
	const ElementType* FindByHash(uint32 KeyHash, KeyInitType Key) const
	{
		return const_cast<TSet*>(this)->FindByHash(KeyHash, Key);
	}

	bool Contains(KeyInitType Key) const { return FindIndexByHash(KeyFuncs::GetKeyHash(Key), Key) != INDEX_NONE; }

	bool IsValidId(FSetElementId Id) const
	{
		const int32 Index = Id.AsInteger();
		return Index >= 0 && Index < Slots.Num() && Slots[Index].Element.IsSet();
	}

	ElementType& operator[](FSetElementId Id)
	{
		check(IsValidId(Id));
		return Slots[Id.AsInteger()].Element.GetValue();
	}
	const ElementType& operator[](FSetElementId Id) const
	{
		check(IsValidId(Id));
		return Slots[Id.AsInteger()].Element.GetValue();
	}
	ElementType& Get(FSetElementId Id) { return (*this)[Id]; }
	const ElementType& Get(FSetElementId Id) const { return (*this)[Id]; }

	// Removing

	/** Removes the element with this key; returns how many were removed (0 or 1). */
	int32 Remove(KeyInitType Key)
	{
		if (Buckets.IsEmpty())
		{
			return 0;
		}
		const uint32 Hash = KeyFuncs::GetKeyHash(Key);
		for (int32* Link = &Buckets[BucketOf(Hash)]; *Link != INDEX_NONE; Link = &Slots[*Link].Next)
		{
			const FSlot& Slot = Slots[*Link];
			if (Slot.Hash == Hash && KeyFuncs::Matches(KeyFuncs::GetSetKey(Slot.Element.GetValue()), Key))
			{
				const int32 Index = *Link;
				*Link = Slot.Next;
				FreeSlot(Index);
				return 1;
			}
		}
		return 0;
	}

	void Remove(FSetElementId Id)
	{
		check(IsValidId(Id));
		const int32 Index = Id.AsInteger();
		int32* Link = &Buckets[BucketOf(Slots[Index].Hash)];
		while (*Link != Index)
		{
			Link = &Slots[*Link].Next;
		}
		*Link = Slots[Index].Next;
		FreeSlot(Index);
	}

	/** The elements in iteration order. */
	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(Num());
		for (const ElementType& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}

	// Iteration

	template <bool bConst> class TBaseIterator
	{
	public:
		using SetType = std::conditional_t<bConst, const TSet, TSet>;
		using ItElementType = std::conditional_t<bConst, const ElementType, ElementType>;

		TBaseIterator(SetType& InSet, int32 StartIndex) : Set(&InSet), Index(StartIndex) { SkipHoles(); }

		TBaseIterator& operator++()
		{
			++Index;
			SkipHoles();
			return *this;
		}

		explicit operator bool() const { return Index < Set->Slots.Num(); }
		bool operator!() const { return !static_cast<bool>(*this); }

		ItElementType& operator*() const { return Set->Slots[Index].Element.GetValue(); }
		ItElementType* operator->() const { return &**this; }

		FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }

		bool operator==(const TBaseIterator& Other) const { return Set == Other.Set && Index == Other.Index; }
		bool operator!=(const TBaseIterator& Other) const { return !(*this == Other); }

	protected:
		void SkipHoles()
		{
			while (Index < Set->Slots.Num() && !Set->Slots[Index].Element.IsSet())
			{
				++Index;
			}
		}

		SetType* Set;
		int32 Index;
	};

	/** Iterates and may remove the element it stands on; iteration then goes on with the next one. */
	class TIterator : public TBaseIterator<false>
	{
	public:
		explicit TIterator(TSet& InSet) : TBaseIterator<false>(InSet, 0) {}
		TIterator(TSet& InSet, int32 StartIndex) : TBaseIterator<false>(InSet, StartIndex) {}

		void RemoveCurrent() { this->Set->Remove(this->GetId()); }
	};

	class TConstIterator : public TBaseIterator<true>
	{
	public:
		explicit TConstIterator(const TSet& InSet) : TBaseIterator<true>(InSet, 0) {}
		TConstIterator(const TSet& InSet, int32 StartIndex) : TBaseIterator<true>(InSet, StartIndex) {}
	};

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	TIterator begin() { return TIterator(*this, 0); }
	TIterator end() { return TIterator(*this, Slots.Num()); }
	TConstIterator begin() const { return TConstIterator(*this, 0); }
	TConstIterator end() const { return TConstIterator(*this, Slots.Num()); }

private:
	struct FSlot
	{
		TOptional<ElementType> Element;
		uint32 Hash = 0;
		/** The next slot of the same bucket while the slot is used, the next free slot while it is free. */
		int32 Next = INDEX_NONE;
	};

	static int32 BucketBitsFor(int32 NumElements)
	{
		int32 Bits = 0;
		if (NumElements > 0)
		{
			Bits = 3;
			while ((int64(1) << Bits) < NumElements)
			{
				++Bits;
			}
		}
		return Bits;
	}

	int32 BucketOf(uint32 Hash) const
	{
		// Fibonacci hashing spreads keys whose hashes differ only in high bits (e.g. int32 * 1024).
		return static_cast<int32>((Hash * 0x9E3779B9u) >> (32 - BucketBits));
	}

	int32 FindIndexByHash(uint32 Hash, KeyInitType Key) const
	{
		if (Buckets.IsEmpty())
		{
			return INDEX_NONE;
		}
		for (int32 Index = Buckets[BucketOf(Hash)]; Index != INDEX_NONE; Index = Slots[Index].Next)
		{
			const FSlot& Slot = Slots[Index];
			if (Slot.Hash == Hash && KeyFuncs::Matches(KeyFuncs::GetSetKey(Slot.Element.GetValue()), Key))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	void LinkSlot(int32 Index)
	{
		int32& Head = Buckets[BucketOf(Slots[Index].Hash)];
		Slots[Index].Next = Head;
		Head = Index;
	}

	void Rehash(int32 Bits)
	{
		BucketBits = Bits;
		Buckets.Reset();
		if (Bits == 0)
		{
			return;
		}
		Buckets.Init(INDEX_NONE, 1 << Bits);
		for (int32 Index = 0; Index < Slots.Num(); ++Index)
		{
			if (Slots[Index].Element.IsSet())
			{
				LinkSlot(Index);
			}
		}
	}

	void FreeSlot(int32 Index)
	{
		FSlot& Slot = Slots[Index];
		Slot.Element.Reset();
		Slot.Next = FirstFree;
		FirstFree = Index;
		++NumFree;
	}

	void MoveFrom(TSet& Other)
	{
		Slots = MoveTemp(Other.Slots);
		Buckets = MoveTemp(Other.Buckets);
		BucketBits = Exchange(Other.BucketBits, 0);
		FirstFree = Exchange(Other.FirstFree, INDEX_NONE);
		NumFree = Exchange(Other.NumFree, 0);
	}

	TArray<FSlot> Slots;
	TArray<int32> Buckets;
	int32 BucketBits = 0;
	int32 FirstFree = INDEX_NONE;
	int32 NumFree = 0;
};
