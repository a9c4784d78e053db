#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <cstddef>
#include <type_traits>

class UClass;

/**
 * A class reference restricted to T and its subclasses. It stores any class; reading it gives
 * null when the stored class is not T or derived from it.
 */
template <typename T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* From)
		: Class(From)
	{
	}
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TSubclassOf(const TSubclassOf<U>& From)
		: Class(From.Get())
	{
	}

	TSubclassOf& operator=(UClass* From)
	{
		Class = From;
		return *this;
	}

	UClass* Get() const;
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	operator UClass*() const { return Get(); }

	/** The class default object of the class, or null. */
	T* GetDefaultObject() const;

	friend bool operator==(const TSubclassOf& Lhs, const TSubclassOf& Rhs) { return Lhs.Class == Rhs.Class; }
	friend uint32 GetTypeHash(const TSubclassOf& Value) { return PointerHash(Value.Class); }

private:
	UClass* Class = nullptr;
};

#include "UObject/Class.h"

template <typename T>
UClass* TSubclassOf<T>::Get() const
{
	return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr;
}

template <typename T>
T* TSubclassOf<T>::GetDefaultObject() const
{
	UClass* Result = Get();
	return Result ? static_cast<T*>(Result->GetDefaultObject()) : nullptr;
}
