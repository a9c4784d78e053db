#pragma once

#include "CoreTypes.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

#include <type_traits>

namespace UE::CoreUObject::Private
{
	/** A native interface type: the I-class of a UINTERFACE. */
	template <typename T>
	concept CNativeInterface = !std::is_base_of_v<UObject, T> && requires { typename T::UClassType; };

	template <typename From>
	UObject* ToUObject(From* Src)
	{
		if constexpr (CNativeInterface<std::remove_cv_t<From>>)
		{
			return Src ? Src->_getUObject() : nullptr;
		}
		else
		{
			return const_cast<UObject*>(static_cast<const UObject*>(Src));
		}
	}
} // namespace UE::CoreUObject::Private

/** Src as To when it is one (To a class, or the native side of an interface), else null. */
template <typename To, typename From>
To* Cast(From* Src)
{
	using FToType = std::remove_cv_t<To>;
	UObject* Object = UE::CoreUObject::Private::ToUObject(Src);
	if (!Object)
	{
		return nullptr;
	}
	if constexpr (UE::CoreUObject::Private::CNativeInterface<FToType>)
	{
		return static_cast<To*>(Object->GetNativeInterfaceAddress(FToType::UClassType::StaticClass()));
	}
	else
	{
		return Object->IsA(FToType::StaticClass()) ? static_cast<To*>(Object) : nullptr;
	}
}

template <typename To, typename From>
To* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

/** Src as To only when its class is exactly To's. */
template <typename To, typename From>
To* ExactCast(From* Src)
{
	UObject* Object = UE::CoreUObject::Private::ToUObject(Src);
	return Object && Object->GetClass() == std::remove_cv_t<To>::StaticClass() ? static_cast<To*>(Object) : nullptr;
}

/** Like Cast; a non-null Src of another class is a checked failure. */
template <typename To, typename From>
To* CastChecked(From* Src)
{
	if (!Src)
	{
		return nullptr;
	}
	To* Result = Cast<To>(Src);
	checkf(Result, TEXT("Cast to an unrelated class"));
	return Result;
}

template <typename To, typename From>
To* CastChecked(const TObjectPtr<From>& Src)
{
	return CastChecked<To>(Src.Get());
}

template <typename T>
bool IsValid(const TObjectPtr<T>& Test)
{
	return IsValid(static_cast<const UObject*>(Test.Get()));
}
