/*
 * Implements the bindings a delegate stores: a plain function, an owned function object, or a
 * member function reached through an object binding. All three share one base that holds the
 * handle and the payload tuple. Each Execute unpacks the payload with std::apply before calling
 * the target. Method bindings pin their object for the length of one call, and TRawObjectBinding
 * and TSharedPtrObjectBinding supply that pinning.
 */
#pragma once

#include "CoreTypes.h"
#include "Delegates/DelegateInstanceInterface.h"
#include "Templates/SharedPointer.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// The kinds of delegate binding. Payload values given at bind time are stored and passed after the
// call's own arguments.

/** Holds the handle and the payload that every kind of binding has. */
template <typename FuncType, typename... VarTypes>
class TCommonDelegateInstanceState : public IBaseDelegateInstance<FuncType>
{
public:
	// Each construction draws a new handle. The implicit copy constructor copies Handle, which is
	// how Clone keeps its source's handle. The forwarded values initialise the payload, converting
	// to VarTypes where needed.
	template <typename... InVarTypes>
	explicit TCommonDelegateInstanceState(InVarTypes&&... Vars)
		: Payload(std::forward<InVarTypes>(Vars)...), Handle(FDelegateHandle::GenerateNewHandle)
	{
	}

	FDelegateHandle GetHandle() const final { return Handle; }

protected:
	// Passed to the target as const references on every call, so the target cannot change it and
	// every call sees the values given at bind time.
	std::tuple<VarTypes...> Payload;

private:
	FDelegateHandle Handle;
};

template <typename FuncType, typename... VarTypes> class TBaseStaticDelegateInstance;

/** A plain function. */
template <typename RetValType, typename... ParamTypes, typename... VarTypes>
class TBaseStaticDelegateInstance<RetValType(ParamTypes...), VarTypes...> final
	: public TCommonDelegateInstanceState<RetValType(ParamTypes...), VarTypes...>
{
public:
	using FFuncPtr = RetValType (*)(ParamTypes..., VarTypes...);

	template <typename... InVarTypes>
	explicit TBaseStaticDelegateInstance(FFuncPtr InStaticFuncPtr, InVarTypes&&... Vars)
		: TCommonDelegateInstanceState<RetValType(ParamTypes...), VarTypes...>(std::forward<InVarTypes>(Vars)...),
		  StaticFuncPtr(InStaticFuncPtr)
	{
		// A null function is rejected at bind time rather than at the first call.
		check(StaticFuncPtr != nullptr);
	}

	// A plain function has no object that can go away. It is therefore always callable and never
	// compactable, and ExecuteIfSafe always reports true.
	bool IsSafeToExecute() const override { return true; }
	bool HasSameObject(const void*) const override { return false; }

	RetValType Execute(ParamTypes... Params) const override
	{
		// Example: with signature void(int32) and an FString payload, Execute(5) calls
		// StaticFuncPtr(5, the stored string). Params are taken by value and forwarded, so a
		// non-reference parameter is moved into the target.
		return std::apply([&](const VarTypes&... Vars) -> RetValType
						  { return StaticFuncPtr(std::forward<ParamTypes>(Params)..., Vars...); },
						  this->Payload);
	}

	bool ExecuteIfSafe(ParamTypes... Params) const override
	{
		(void)Execute(std::forward<ParamTypes>(Params)...);
		return true;
	}

	IBaseDelegateInstance<RetValType(ParamTypes...)>* Clone() const override
	{
		return new TBaseStaticDelegateInstance(*this);
	}

private:
	FFuncPtr StaticFuncPtr;
};

template <typename FuncType, typename FunctorType, typename... VarTypes> class TBaseFunctorDelegateInstance;

/** A lambda or other function object, owned by the binding. */
template <typename RetValType, typename... ParamTypes, typename FunctorType, typename... VarTypes>
class TBaseFunctorDelegateInstance<RetValType(ParamTypes...), FunctorType, VarTypes...> final
	: public TCommonDelegateInstanceState<RetValType(ParamTypes...), VarTypes...>
{
	static_assert(std::is_copy_constructible_v<FunctorType>, "Delegates are copyable, so their lambdas must be too");

public:
	template <typename InFunctorType, typename... InVarTypes>
	explicit TBaseFunctorDelegateInstance(InFunctorType&& InFunctor, InVarTypes&&... Vars)
		: TCommonDelegateInstanceState<RetValType(ParamTypes...), VarTypes...>(std::forward<InVarTypes>(Vars)...),
		  Functor(std::forward<InFunctorType>(InFunctor))
	{
	}

	bool IsSafeToExecute() const override { return true; }
	bool HasSameObject(const void*) const override { return false; }

	RetValType Execute(ParamTypes... Params) const override
	{
		// std::invoke works on the mutable Functor, so a lambda with a non-const call operator can
		// run from this const method.
		return std::apply([&](const VarTypes&... Vars) -> RetValType
						  { return std::invoke(Functor, std::forward<ParamTypes>(Params)..., Vars...); },
						  this->Payload);
	}

	bool ExecuteIfSafe(ParamTypes... Params) const override
	{
		(void)Execute(std::forward<ParamTypes>(Params)...);
		return true;
	}

	IBaseDelegateInstance<RetValType(ParamTypes...)>* Clone() const override
	{
		return new TBaseFunctorDelegateInstance(*this);
	}

private:
	// Mutable lambdas keep their state between calls of a const delegate.
	mutable FunctorType Functor;
};

/**
 * How a method binding holds its object. Pin() gives something that keeps the object alive for one
 * call, or null when it is gone. Object kinds with their own lifetime tracking (engine objects,
 * later) bind through one more of these.
 */
template <class UserClass> struct TRawObjectBinding
{
	using FPinned = UserClass*;

	explicit TRawObjectBinding(UserClass* InObject) : Object(InObject) {}

	/** A raw object cannot be tracked: the caller promises it outlives the binding. */
	FPinned Pin() const { return Object; }
	static UserClass* GetObject(const FPinned& Pinned) { return Pinned; }
	// A raw object cannot be tracked, so IsSafeToExecute is always true, and Pin returns null only
	// when null was bound.
	bool IsAlive() const { return true; }
	bool HasSameObject(const void* InUserObject) const { return Object == InUserObject; }

	UserClass* Object;
};

template <class UserClass, ESPMode Mode> struct TSharedPtrObjectBinding
{
	using FPinned = TSharedPtr<UserClass, Mode>;

	// Starting from a TSharedRef means an object existed at bind time. Only a weak pointer is
	// kept, so the binding never keeps its object alive.
	explicit TSharedPtrObjectBinding(const TSharedRef<UserClass, Mode>& InObject) : Object(InObject) {}

	// The returned TSharedPtr holds a strong reference for as long as the caller's local lives.
	// This keeps the object alive through one call even if every other owner lets go in the
	// meantime.
	FPinned Pin() const { return Object.Pin(); }
	static UserClass* GetObject(const FPinned& Pinned) { return Pinned.Get(); }
	bool IsAlive() const { return Object.IsValid(); }
	bool HasSameObject(const void* InUserObject) const { return Object.HasSameObject(InUserObject); }

	TWeakPtr<UserClass, Mode> Object;
};

template <bool bConst, class UserClass, typename FuncType, typename BindingType, typename... VarTypes>
class TBaseMethodDelegateInstance;

/** A member function of an object held through BindingType. */
template <bool bConst, class UserClass, typename RetValType, typename... ParamTypes, typename BindingType,
		  typename... VarTypes>
class TBaseMethodDelegateInstance<bConst, UserClass, RetValType(ParamTypes...), BindingType, VarTypes...> final
	: public TCommonDelegateInstanceState<RetValType(ParamTypes...), VarTypes...>
{
public:
	using FMethodPtr = typename TMemFunPtrType<bConst, UserClass, RetValType(ParamTypes..., VarTypes...)>::Type;

	// MethodPtr must be non-null. Its parameter list is ParamTypes followed by VarTypes, matching
	// how Call appends the payload.
	template <typename... InVarTypes>
	TBaseMethodDelegateInstance(const BindingType& InBinding, FMethodPtr InMethodPtr, InVarTypes&&... Vars)
		: TCommonDelegateInstanceState<RetValType(ParamTypes...), VarTypes...>(std::forward<InVarTypes>(Vars)...),
		  Binding(InBinding), MethodPtr(InMethodPtr)
	{
		check(MethodPtr != nullptr);
	}

	bool IsSafeToExecute() const override { return Binding.IsAlive(); }
	bool HasSameObject(const void* InUserObject) const override { return Binding.HasSameObject(InUserObject); }

	RetValType Execute(ParamTypes... Params) const override
	{
		const typename BindingType::FPinned Pinned = Binding.Pin();
		UserClass* Object = BindingType::GetObject(Pinned);
		// A gone object is a checked failure here. Callers that cannot be sure the object still
		// lives use ExecuteIfSafe.
		check(Object != nullptr);
		return Call(Object, std::forward<ParamTypes>(Params)...);
	}

	bool ExecuteIfSafe(ParamTypes... Params) const override
	{
		// Pinning first and testing the pinned pointer, instead of calling IsAlive and then Pin,
		// leaves no gap in which the object could vanish between the test and the call.
		const typename BindingType::FPinned Pinned = Binding.Pin();
		UserClass* Object = BindingType::GetObject(Pinned);
		if (Object == nullptr)
		{
			return false;
		}
		(void)Call(Object, std::forward<ParamTypes>(Params)...);
		return true;
	}

	IBaseDelegateInstance<RetValType(ParamTypes...)>* Clone() const override
	{
		return new TBaseMethodDelegateInstance(*this);
	}

private:
	RetValType Call(UserClass* Object, ParamTypes... Params) const
	{
		// std::invoke with a member pointer and an object pointer calls (Object->*MethodPtr)(...),
		// as a const or non-const member according to bConst.
		return std::apply([&](const VarTypes&... Vars) -> RetValType
						  { return std::invoke(MethodPtr, Object, std::forward<ParamTypes>(Params)..., Vars...); },
						  this->Payload);
	}

	BindingType Binding;
	FMethodPtr MethodPtr;
};
