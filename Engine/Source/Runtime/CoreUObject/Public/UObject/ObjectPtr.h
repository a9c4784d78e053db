#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <cstddef>
#include <type_traits>

class UObject;

/**
 * A reference to an object held by a reflected member, as the engine writes it: behaves like T*
 * and has its layout, so reflection reads it as a plain pointer.
 */
template <typename T>
class TObjectPtr
{
public:
	using ElementType = T;

	TObjectPtr() = default;
	TObjectPtr(std::nullptr_t) {}
	TObjectPtr(T* InObject)
		: Object(InObject)
	{
	}
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TObjectPtr(const TObjectPtr<U>& Other)
		: Object(Other.Get())
	{
	}

	TObjectPtr& operator=(T* InObject)
	{
		Object = InObject;
		return *this;
	}
	TObjectPtr& operator=(std::nullptr_t)
	{
		Object = nullptr;
		return *this;
	}
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TObjectPtr& operator=(const TObjectPtr<U>& Other)
	{
		Object = Other.Get();
		return *this;
	}

	T* Get() const { return Object; }
	operator T*() const { return Object; }
	T* operator->() const { return Object; }
	T& operator*() const { return *Object; }
	explicit operator bool() const { return Object != nullptr; }

	// Templates only, so that no comparison needs a conversion and C++20's reversed candidates never tie.
	template <typename U>
	friend bool operator==(const TObjectPtr& Lhs, const TObjectPtr<U>& Rhs)
	{
		return Lhs.Object == Rhs.Get();
	}
	template <typename U>
	friend bool operator==(const TObjectPtr& Lhs, U* Rhs)
	{
		return Lhs.Object == Rhs;
	}
	friend bool operator==(const TObjectPtr& Lhs, std::nullptr_t) { return Lhs.Object == nullptr; }
	friend uint32 GetTypeHash(const TObjectPtr& Ptr) { return PointerHash(Ptr.Object); }

private:
	T* Object = nullptr;
};

template <typename T>
T* ToRawPtr(const TObjectPtr<T>& Ptr)
{
	return Ptr.Get();
}

template <typename T>
T* ToRawPtr(T* Ptr)
{
	return Ptr;
}
