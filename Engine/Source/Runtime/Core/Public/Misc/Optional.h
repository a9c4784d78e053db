/*
 * Holds an optional value in an anonymous union, so the value's lifetime is managed by hand: only
 * Construct (placement new, then bIsSet = true) starts it and only Reset (clear the flag, then
 * destroy) ends it. Every accessor, assignment, comparison and the hash branch on bIsSet.
 * Assigning a value into a set optional uses the element's own assignment operator; into an empty
 * one it constructs.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

/** Tag meaning "no value", usable where a TOptional is expected. */
struct FNullOpt
{
	/* With no default constructor and an explicit int constructor, a bare {} cannot turn into
	   FNullOpt, so only the named NullOpt selects the "no value" overloads. */
	explicit constexpr FNullOpt(int32) {}
};
inline constexpr FNullOpt NullOpt{0};

/** Tag selecting the constructor that builds the value in place. */
enum EInPlace
{
	InPlace
};

/** A value that may be absent. Reading an absent value is a checked failure. */
template <typename OptionalType> class TOptional
{
public:
	using ElementType = OptionalType;

	TOptional() {}
	TOptional(FNullOpt) {}

	TOptional(const OptionalType& InValue) { Construct(InValue); }
	TOptional(OptionalType&& InValue) { Construct(std::move(InValue)); }

	template <typename... ArgTypes> explicit TOptional(EInPlace, ArgTypes&&... Args)
	{
		Construct(std::forward<ArgTypes>(Args)...);
	}

	TOptional(const TOptional& Other)
	{
		if (Other.bIsSet)
		{
			Construct(Other.Value);
		}
	}

	TOptional(TOptional&& Other) noexcept(std::is_nothrow_move_constructible_v<OptionalType>)
	{
		if (Other.bIsSet)
		{
			Construct(std::move(Other.Value));
		}
	}

	~TOptional() { Reset(); }

	TOptional& operator=(const TOptional& Other)
	{
		/* Skips self-assignment, so a set value is never copied or moved onto itself. */
		if (this != &Other)
		{
			if (Other.bIsSet)
			{
				*this = Other.Value;
			}
			else
			{
				Reset();
			}
		}
		return *this;
	}

	TOptional& operator=(TOptional&& Other) noexcept(
		std::is_nothrow_move_constructible_v<OptionalType>&& std::is_nothrow_move_assignable_v<OptionalType>)
	{
		if (this != &Other)
		{
			/* The source stays set after the move; its value is left in whatever moved-from state
			   the element type gives. */
			if (Other.bIsSet)
			{
				*this = std::move(Other.Value);
			}
			else
			{
				Reset();
			}
		}
		return *this;
	}

	TOptional& operator=(const OptionalType& InValue)
	{
		if (bIsSet)
		{
			Value = InValue;
		}
		else
		{
			Construct(InValue);
		}
		return *this;
	}

	TOptional& operator=(OptionalType&& InValue)
	{
		if (bIsSet)
		{
			Value = std::move(InValue);
		}
		else
		{
			Construct(std::move(InValue));
		}
		return *this;
	}

	TOptional& operator=(FNullOpt)
	{
		Reset();
		return *this;
	}

	/** Destroys any value first, then builds the new one from Args. */
	template <typename... ArgTypes> OptionalType& Emplace(ArgTypes&&... Args)
	{
		/* The old value is destroyed first. If the new construction throws, the optional is left
		   empty, not holding the old value. */
		Reset();
		Construct(std::forward<ArgTypes>(Args)...);
		return Value;
	}

	void Reset()
	{
		if (bIsSet)
		{
			bIsSet = false;
			std::destroy_at(&Value);
		}
	}

	bool IsSet() const { return bIsSet; }
	explicit operator bool() const { return bIsSet; }

	OptionalType& GetValue()
	{
		/* Reading an empty optional fails the check. GetPtrOrNull and Get(Default) are the
		   non-failing ways to read it. */
		check(bIsSet);
		return Value;
	}
	const OptionalType& GetValue() const
	{
		check(bIsSet);
		return Value;
	}

	/** The value, or DefaultValue when there is none. */
	const OptionalType& Get(const OptionalType& DefaultValue) const { return bIsSet ? Value : DefaultValue; }

	OptionalType* GetPtrOrNull() { return bIsSet ? &Value : nullptr; }
	const OptionalType* GetPtrOrNull() const { return bIsSet ? &Value : nullptr; }

	OptionalType& operator*() { return GetValue(); }
	const OptionalType& operator*() const { return GetValue(); }
	OptionalType* operator->() { return &GetValue(); }
	const OptionalType* operator->() const { return &GetValue(); }

	/** Two optionals are equal when both are empty, or both are set to equal values. */
	friend bool operator==(const TOptional& Lhs, const TOptional& Rhs)
	{
		if (Lhs.bIsSet != Rhs.bIsSet)
		{
			return false;
		}
		/* An empty optional equals an empty one, even without comparing any values. Set 3 against
		   set 3 is equal; set 3 against empty is not. */
		return !Lhs.bIsSet || Lhs.Value == Rhs.Value;
	}
	friend bool operator!=(const TOptional& Lhs, const TOptional& Rhs) { return !(Lhs == Rhs); }

	friend uint32 GetTypeHash(const TOptional& Optional) { return Optional.bIsSet ? GetTypeHash(Optional.Value) : 0u; }

private:
	template <typename... ArgTypes> void Construct(ArgTypes&&... Args)
	{
		::new (static_cast<void*>(std::addressof(Value))) OptionalType(std::forward<ArgTypes>(Args)...);
		/* The flag is set only after the constructor returns, so a throwing constructor leaves the
		   optional empty. */
		bIsSet = true;
	}

	/* The union keeps Value from being constructed or destroyed automatically, so OptionalType
	   needs no default constructor. */
	union
	{
		OptionalType Value;
	};
	bool bIsSet = false;
};

template <typename T> TOptional<std::decay_t<T>> MakeOptional(T&& Value)
{
	/* Decay strips references and const, so passing a const int& gives a TOptional<int>. */
	return TOptional<std::decay_t<T>>(std::forward<T>(Value));
}
