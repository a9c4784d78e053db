/*
 * Wraps the untyped weak reference so callers read and compare typed pointers without casting.
 * Every constructor and assignment first narrows its source to const T*, so only types convertible
 * to T* compile, and the base stores the object's identity. Get casts the base's resolved UObject
 * back to T*. Two wrappers compare by stored identity, while a comparison against a raw pointer
 * resolves the wrapper first.
 */
#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <type_traits>

/** A typed FWeakObjectPtr. */
template <typename T, typename TWeakObjectPtrBase = FWeakObjectPtr>
class TWeakObjectPtr
{
public:
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TWeakObjectPtr(U* Object)
		: WeakPtr(static_cast<const T*>(Object))
	{
	}
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TWeakObjectPtr(const TObjectPtr<U>& Object)
		: WeakPtr(static_cast<const T*>(Object.Get()))
	{
	}
	/* Copies the other wrapper's base as it is, so a stale source stays stale rather than being
	   resolved again. */
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other)
		: WeakPtr(Other.GetWeakPtr())
	{
	}

	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TWeakObjectPtr& operator=(U* Object)
	{
		WeakPtr = static_cast<const T*>(Object);
		return *this;
	}
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TWeakObjectPtr& operator=(const TObjectPtr<U>& Object)
	{
		WeakPtr = static_cast<const T*>(Object.Get());
		return *this;
	}

	T* Get(bool bEvenIfGarbage = false) const { return static_cast<T*>(WeakPtr.Get(bEvenIfGarbage)); }
	/* Resolves through Get() with default arguments, so an object marked as garbage yields null
	   here. */
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	bool IsValid(bool bEvenIfGarbage = false) const { return WeakPtr.IsValid(bEvenIfGarbage); }
	bool IsStale() const { return WeakPtr.IsStale(); }
	bool IsExplicitlyNull() const { return WeakPtr.IsExplicitlyNull(); }
	explicit operator bool() const { return IsValid(); }
	void Reset() { WeakPtr.Reset(); }
	const TWeakObjectPtrBase& GetWeakPtr() const { return WeakPtr; }

	friend bool operator==(const TWeakObjectPtr& Lhs, const TWeakObjectPtr& Rhs) { return Lhs.WeakPtr == Rhs.WeakPtr; }
	/* Resolves with bEvenIfGarbage set, so a wrapper still matches its object after it is marked
	   as garbage, and a null Rhs matches any wrapper that no longer resolves. */
	friend bool operator==(const TWeakObjectPtr& Lhs, const T* Rhs) { return Lhs.Get(true) == Rhs; }
	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.WeakPtr); }

private:
	TWeakObjectPtrBase WeakPtr;
};

template <typename T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
	/* T is deduced from the argument, so the wrapper takes the pointer's static type. */
	return TWeakObjectPtr<T>(Object);
}
