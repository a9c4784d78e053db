/*
 * Groups values of any types: the general TTuple keeps its elements in a std::tuple and passes
 * Get, ApplyAfter, comparison and hashing on to std::get and std::apply. The two-element form
 * instead stores named Key and Value fields and picks between them with if constexpr. Free get
 * functions, together with std::tuple_size and std::tuple_element, let structured bindings reach
 * either form through its Get members. MakeTuple decays its argument types, so references are
 * stored as values.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

/** A fixed group of values of any types; Get<Index>() reaches them, and structured bindings work. */
template <typename... Types> struct TTuple
{
	TTuple() = default;

	// Each element gets one argument, and the tuple must not be empty. A lone argument that is
	// itself this TTuple is excluded, so that for a one-element tuple copying or moving a
	// non-const tuple still uses the copy or move constructor instead of this forwarding template.
	template <typename... ArgTypes>
	requires(sizeof...(ArgTypes) == sizeof...(Types) && sizeof...(Types) > 0 &&
			 !(sizeof...(ArgTypes) == 1 &&
			   (std::is_same_v<std::decay_t<ArgTypes>, TTuple> && ...))) explicit TTuple(ArgTypes&&... Args)
		: Values(std::forward<ArgTypes>(Args)...)
	{
	}

	template <SIZE_T Index> decltype(auto) Get() & { return std::get<Index>(Values); }
	template <SIZE_T Index> decltype(auto) Get() const& { return std::get<Index>(Values); }
	// Moving Values makes std::get yield an rvalue reference to the element, so a temporary
	// tuple's element can be moved out.
	template <SIZE_T Index> decltype(auto) Get() && { return std::get<Index>(std::move(Values)); }

	/** Calls Func with the elements as arguments. */
	template <typename FuncType> decltype(auto) ApplyAfter(FuncType&& Func) const
	{
		return std::apply(std::forward<FuncType>(Func), Values);
	}

	// Compares element by element in index order through std::tuple; every element type needs
	// operator==.
	bool operator==(const TTuple& Other) const { return Values == Other.Values; }
	bool operator!=(const TTuple& Other) const { return !(*this == Other); }

	friend uint32 GetTypeHash(const TTuple& Tuple)
	{
		return std::apply(
			[](const auto&... Elements)
			{
				// The fold combines left to right starting from 0, so an empty tuple hashes to 0
				// and two elements give HashCombineFast(HashCombineFast(0, h(A)), h(B)).
				uint32 Hash = 0;
				((Hash = HashCombineFast(Hash, GetTypeHash(Elements))), ...);
				return Hash;
			},
			Tuple.Values);
	}

private:
	std::tuple<Types...> Values;
};

/** Two values named Key and Value: the element type of TMap. */
template <typename KeyType, typename ValueType> struct TTuple<KeyType, ValueType>
{
	KeyType Key{};
	ValueType Value{};

	TTuple() = default;

	template <typename KeyArgType, typename ValueArgType>
	TTuple(KeyArgType&& InKey, ValueArgType&& InValue)
		: Key(std::forward<KeyArgType>(InKey)), Value(std::forward<ValueArgType>(InValue))
	{
	}

	template <SIZE_T Index> decltype(auto) Get() &
	{
		static_assert(Index < 2, "TPair has two elements");
		if constexpr (Index == 0)
		{
			// The parentheses make decltype(auto) deduce KeyType&, a reference to the member,
			// rather than a copy.
			return (Key);
		}
		else
		{
			return (Value);
		}
	}
	template <SIZE_T Index> decltype(auto) Get() const&
	{
		static_assert(Index < 2, "TPair has two elements");
		if constexpr (Index == 0)
		{
			return (Key);
		}
		else
		{
			return (Value);
		}
	}
	template <SIZE_T Index> decltype(auto) Get() &&
	{
		static_assert(Index < 2, "TPair has two elements");
		if constexpr (Index == 0)
		{
			// std::move yields an xvalue, so decltype(auto) deduces KeyType&& and the caller can
			// move the key out of a temporary pair.
			return std::move(Key);
		}
		else
		{
			return std::move(Value);
		}
	}

	template <typename FuncType> decltype(auto) ApplyAfter(FuncType&& Func) const
	{
		return std::forward<FuncType>(Func)(Key, Value);
	}

	bool operator==(const TTuple& Other) const { return Key == Other.Key && Value == Other.Value; }
	bool operator!=(const TTuple& Other) const { return !(*this == Other); }

	friend uint32 GetTypeHash(const TTuple& Pair)
	{
		// The key's hash is the seed here, not 0; the order still matters, so swapping key and
		// value changes the hash.
		return HashCombineFast(GetTypeHash(Pair.Key), GetTypeHash(Pair.Value));
	}
};

template <typename KeyType, typename ValueType> using TPair = TTuple<KeyType, ValueType>;

template <typename... Types> TTuple<std::decay_t<Types>...> MakeTuple(Types&&... Args)
{
	return TTuple<std::decay_t<Types>...>(std::forward<Types>(Args)...);
}

// Structured bindings: auto& [Key, Value] = Pair.
template <std::size_t Index, typename... Types> decltype(auto) get(TTuple<Types...>& Tuple)
{
	// The template keyword is needed because Tuple's type depends on template parameters.
	// Argument-dependent lookup finds these free functions for structured bindings, since TTuple
	// has no member named get.
	return Tuple.template Get<Index>();
}
template <std::size_t Index, typename... Types> decltype(auto) get(const TTuple<Types...>& Tuple)
{
	return Tuple.template Get<Index>();
}
template <std::size_t Index, typename... Types> decltype(auto) get(TTuple<Types...>&& Tuple)
{
	return std::move(Tuple).template Get<Index>();
}

// Structured bindings need these two traits to learn the element count and each element's type;
// tuple_element reuses std::tuple's answer for the same type list.
template <typename... Types>
struct std::tuple_size<TTuple<Types...>> : std::integral_constant<std::size_t, sizeof...(Types)>
{
};

template <std::size_t Index, typename... Types> struct std::tuple_element<Index, TTuple<Types...>>
{
	using type = std::tuple_element_t<Index, std::tuple<Types...>>;
};
