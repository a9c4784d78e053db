#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Templates/Tuple.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <initializer_list>
#include <type_traits>

/** Key functions of a map: the key of a pair is its Key, hashed with GetTypeHash and compared with ==. */
template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys>
struct TDefaultMapKeyFuncs : BaseKeyFuncs<TPair<KeyType, ValueType>, KeyType, bInAllowDuplicateKeys>
{
	using KeyInitType = const KeyType&;
	using ElementInitType = const TPair<KeyType, ValueType>&;

	static KeyInitType GetSetKey(ElementInitType Element) { return Element.Key; }
	static bool Matches(KeyInitType A, KeyInitType B) { return A == B; }
	static uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys>
struct TDefaultMapHashableKeyFuncs : TDefaultMapKeyFuncs<KeyType, ValueType, bInAllowDuplicateKeys>
{
};

/**
 * A hash map from unique keys to values: a TSet of TPair elements keyed by their Key.
 *
 * Iteration follows insertion order while nothing is removed. Setting a key that is present
 * (Add, Emplace) replaces the whole pair in its place, so the position stays and the key takes
 * the spelling of the new one. A removed pair leaves a hole that the next added pair fills.
 */
template <typename InKeyType, typename InValueType, typename SetAllocator = FDefaultSetAllocator,
		  typename KeyFuncs = TDefaultMapHashableKeyFuncs<InKeyType, InValueType, false>>
class TMap
{
public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;
	using KeyInitType = typename KeyFuncs::KeyInitType;
	using ElementSetType = TSet<ElementType, KeyFuncs, SetAllocator>;
	using SizeType = int32;

	TMap() = default;

	TMap(std::initializer_list<ElementType> Init)
	{
		Reserve(static_cast<int32>(Init.size()));
		for (const ElementType& Pair : Init)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	// Size

	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.IsEmpty(); }
	void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
	void Reset() { Pairs.Reset(); }
	void Reserve(int32 Number) { Pairs.Reserve(Number); }

	// Setting

	ValueType& Add(const KeyType& InKey, const ValueType& InValue) { return Emplace(InKey, InValue); }
	ValueType& Add(const KeyType& InKey, ValueType&& InValue) { return Emplace(InKey, MoveTemp(InValue)); }
	ValueType& Add(KeyType&& InKey, const ValueType& InValue) { return Emplace(MoveTemp(InKey), InValue); }
	ValueType& Add(KeyType&& InKey, ValueType&& InValue) { return Emplace(MoveTemp(InKey), MoveTemp(InValue)); }
	/** Sets the key to a default-constructed value. */
	ValueType& Add(const KeyType& InKey) { return Emplace(InKey); }
	ValueType& Add(KeyType&& InKey) { return Emplace(MoveTemp(InKey)); }
	ValueType& Add(const ElementType& InPair) { return Emplace(InPair.Key, InPair.Value); }
	ValueType& Add(ElementType&& InPair) { return Emplace(MoveTemp(InPair.Key), MoveTemp(InPair.Value)); }

	template <typename InitKeyType, typename InitValueType>
	ValueType& Emplace(InitKeyType&& InKey, InitValueType&& InValue)
	{
		const FSetElementId Id =
			Pairs.Emplace(ElementType(Forward<InitKeyType>(InKey), Forward<InitValueType>(InValue)));
		return Pairs[Id].Value;
	}

	template <typename InitKeyType> ValueType& Emplace(InitKeyType&& InKey)
	{
		const FSetElementId Id = Pairs.Emplace(ElementType(Forward<InitKeyType>(InKey), ValueType()));
		return Pairs[Id].Value;
	}

	/** The value of the key; a default-constructed one is added first when the key is missing. */
	ValueType& FindOrAdd(const KeyType& InKey)
	{
		if (ValueType* Found = Find(InKey))
		{
			return *Found;
		}
		return Emplace(InKey);
	}
	ValueType& FindOrAdd(KeyType&& InKey)
	{
		if (ValueType* Found = Find(InKey))
		{
			return *Found;
		}
		return Emplace(MoveTemp(InKey));
	}

	/** The value of the key; InValue is added only when the key is missing. */
	template <typename InitValueType> ValueType& FindOrAdd(const KeyType& InKey, InitValueType&& InValue)
	{
		if (ValueType* Found = Find(InKey))
		{
			return *Found;
		}
		return Emplace(InKey, Forward<InitValueType>(InValue));
	}

	// Finding

	ValueType* Find(KeyInitType Key)
	{
		ElementType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}
	const ValueType* Find(KeyInitType Key) const { return const_cast<TMap*>(this)->Find(Key); }

	/** As Find, with the key's hash given, which must be the one KeyFuncs computes (GetTypeHash by default). */
	ValueType* FindByHash(uint32 KeyHash, KeyInitType Key)
	{
		ElementType* Pair = Pairs.FindByHash(KeyHash, Key);
		return Pair ? &Pair->Value : nullptr;
	}
	const ValueType* FindByHash(uint32 KeyHash, KeyInitType Key) const
	{
		return const_cast<TMap*>(this)->FindByHash(KeyHash, Key);
	}

	/** A copy of the value, or a default-constructed value when the key is missing. */
	ValueType FindRef(KeyInitType Key) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : ValueType();
	}

	ValueType& FindChecked(KeyInitType Key)
	{
		ValueType* Found = Find(Key);
		check(Found != nullptr);
		return *Found;
	}
	const ValueType& FindChecked(KeyInitType Key) const { return const_cast<TMap*>(this)->FindChecked(Key); }

	ValueType& operator[](KeyInitType Key) { return FindChecked(Key); }
	const ValueType& operator[](KeyInitType Key) const { return FindChecked(Key); }

	bool Contains(KeyInitType Key) const { return Pairs.Contains(Key); }

	// Removing

	/** Removes the pair of the key; returns how many were removed (0 or 1). */
	int32 Remove(KeyInitType Key) { return Pairs.Remove(Key); }

	/** Moves the value of the key out and removes the pair; false (OutRemovedValue untouched) when missing. */
	bool RemoveAndCopyValue(KeyInitType Key, ValueType& OutRemovedValue)
	{
		const FSetElementId Id = Pairs.FindId(Key);
		if (!Id.IsValidId())
		{
			return false;
		}
		OutRemovedValue = MoveTemp(Pairs[Id].Value);
		Pairs.Remove(Id);
		return true;
	}

	/** Moves the value of the key out and removes the pair; the key must be present. */
	ValueType FindAndRemoveChecked(KeyInitType Key)
	{
		const FSetElementId Id = Pairs.FindId(Key);
		check(Id.IsValidId());
		ValueType Result(MoveTemp(Pairs[Id].Value));
		Pairs.Remove(Id);
		return Result;
	}

	// Bulk reads

	/** Fills OutKeys with the keys in iteration order; returns their number. */
	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		GenerateKeyArray(OutKeys);
		return OutKeys.Num();
	}

	int32 GetKeys(TSet<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& Pair : Pairs)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}

	void GenerateKeyArray(TArray<KeyType>& OutArray) const
	{
		OutArray.Empty(Pairs.Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Key);
		}
	}

	void GenerateValueArray(TArray<ValueType>& OutArray) const
	{
		OutArray.Empty(Pairs.Num());
		for (const ElementType& Pair : Pairs)
		{
			OutArray.Add(Pair.Value);
		}
	}

	/** Same keys mapping to equal values, whatever the order. */
	bool OrderIndependentCompareEqual(const TMap& Other) const
	{
		if (Num() != Other.Num())
		{
			return false;
		}
		for (const ElementType& Pair : Pairs)
		{
			const ValueType* OtherValue = Other.Find(Pair.Key);
			if (!OtherValue || !(*OtherValue == Pair.Value))
			{
				return false;
			}
		}
		return true;
	}

	// Iteration

	template <bool bConst> class TBaseIterator
	{
	public:
		using SetIteratorType =
			std::conditional_t<bConst, typename ElementSetType::TConstIterator, typename ElementSetType::TIterator>;
		using ItElementType = std::conditional_t<bConst, const ElementType, ElementType>;
		using ItKeyType = std::conditional_t<bConst, const KeyType, KeyType>;
		using ItValueType = std::conditional_t<bConst, const ValueType, ValueType>;

		explicit TBaseIterator(const SetIteratorType& InIt) : It(InIt) {}

		TBaseIterator& operator++()
		{
			++It;
			return *this;
		}

		explicit operator bool() const { return static_cast<bool>(It); }
		bool operator!() const { return !It; }

		ItKeyType& Key() const { return It->Key; }
		ItValueType& Value() const { return It->Value; }
		ItElementType& operator*() const { return *It; }
		ItElementType* operator->() const { return &*It; }

		bool operator==(const TBaseIterator& Other) const { return It == Other.It; }
		bool operator!=(const TBaseIterator& Other) const { return It != Other.It; }

	protected:
		SetIteratorType It;
	};

	/** Iterates and may remove the pair it stands on; iteration then goes on with the next one. */
	class TIterator : public TBaseIterator<false>
	{
	public:
		explicit TIterator(TMap& InMap) : TBaseIterator<false>(InMap.Pairs.CreateIterator()) {}

		void RemoveCurrent() { this->It.RemoveCurrent(); }
	};

	class TConstIterator : public TBaseIterator<true>
	{
	public:
		explicit TConstIterator(const TMap& InMap) : TBaseIterator<true>(InMap.Pairs.CreateConstIterator()) {}
	};

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	auto begin() { return Pairs.begin(); }
	auto end() { return Pairs.end(); }
	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

private:
	ElementSetType Pairs;
};
