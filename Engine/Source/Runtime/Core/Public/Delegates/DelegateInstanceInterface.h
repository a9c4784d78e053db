#pragma once

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"

#include <type_traits>

template <typename FuncType> class IBaseDelegateInstance;

/** One binding of a delegate with this signature: a function plus what it is bound to. */
template <typename RetValType, typename... ParamTypes>
class IBaseDelegateInstance<RetValType(ParamTypes...)> : public IDelegateInstance
{
public:
	/** Calls the function; a binding whose object is gone is a checked failure. */
	virtual RetValType Execute(ParamTypes... Params) const = 0;

	/** Calls the function when its object is still there (discarding any result); false otherwise. */
	virtual bool ExecuteIfSafe(ParamTypes... Params) const = 0;

	/** A copy with the same handle. */
	virtual IBaseDelegateInstance* Clone() const = 0;
};

/** The member function pointer type of a class for a signature, const or not; a const class is taken as the class. */
template <bool bConst, class UserClass, typename FuncType> struct TMemFunPtrType;

template <class UserClass, typename RetValType, typename... ArgTypes>
struct TMemFunPtrType<false, UserClass, RetValType(ArgTypes...)>
{
	using Type = RetValType (std::remove_const_t<UserClass>::*)(ArgTypes...);
};

template <class UserClass, typename RetValType, typename... ArgTypes>
struct TMemFunPtrType<true, UserClass, RetValType(ArgTypes...)>
{
	using Type = RetValType (std::remove_const_t<UserClass>::*)(ArgTypes...) const;
};
