#pragma once

#include "CoreTypes.h"

#include <type_traits>
#include <utility>

/**
 * Casts to an rvalue like std::move, but refuses const objects and rvalues, where a "move" would
 * silently copy or do nothing.
 */
template <typename T> FORCEINLINE std::remove_reference_t<T>&& MoveTemp(T&& Obj) noexcept
{
	using CastType = std::remove_reference_t<T>;
	static_assert(std::is_lvalue_reference_v<T>, "MoveTemp called on an rvalue");
	static_assert(!std::is_const_v<CastType>, "MoveTemp called on a const object");
	return static_cast<CastType&&>(Obj);
}

/** Like MoveTemp, but accepts what cannot be moved (const objects, rvalues), for generic code. */
template <typename T> FORCEINLINE std::remove_reference_t<T>&& MoveTempIfPossible(T&& Obj) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

template <typename T> FORCEINLINE T&& Forward(std::remove_reference_t<T>& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T> FORCEINLINE T&& Forward(std::remove_reference_t<T>&& Obj) noexcept
{
	static_assert(!std::is_lvalue_reference_v<T>, "Forward of an rvalue as an lvalue");
	return static_cast<T&&>(Obj);
}

/** Makes a copy of the argument: an rvalue of a fresh object, whatever category the argument had. */
template <typename T> FORCEINLINE std::decay_t<T> CopyTemp(T&& Val)
{
	return std::decay_t<T>(static_cast<T&&>(Val));
}

template <typename T>
FORCEINLINE void Swap(T& A,
					  T& B) noexcept(std::is_nothrow_move_constructible_v<T>&& std::is_nothrow_move_assignable_v<T>)
{
	T Temp(MoveTemp(A));
	A = MoveTemp(B);
	B = MoveTemp(Temp);
}

/** Assigns NewValue to Value and returns the old value. */
template <typename T, typename U = T> FORCEINLINE T Exchange(T& Value, U&& NewValue)
{
	T Old(MoveTemp(Value));
	Value = static_cast<U&&>(NewValue);
	return Old;
}

// Declared only: sizeof of its result gives the count in a constant expression, for any array.
template <typename T, SIZE_T N> char (&UEArrayCountHelper(const T (&)[N]))[N + 1];

/** Number of elements of a C array; refuses pointers. */
#define UE_ARRAY_COUNT(Array) (sizeof(UEArrayCountHelper(Array)) - 1)

/** A base for types that must not be copied. */
class FNoncopyable
{
protected:
	FNoncopyable() = default;
	~FNoncopyable() = default;

public:
	FNoncopyable(const FNoncopyable&) = delete;
	FNoncopyable& operator=(const FNoncopyable&) = delete;
};
