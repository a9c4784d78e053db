/*
 * Type-erases callables behind two owning wrappers and one non-owning reference. TFunction and
 * TUniqueFunction derive from TFunctionBase, which owns a heap TCallable through the ICallable
 * interface and forwards each call to its virtual Call. Copying a TFunction goes through Clone, so
 * each copy owns its own functor. Bind uses IsBound to decide whether a callable is stored or the
 * wrapper stays unbound. TFunctionRef keeps only the callable's address and an invoker made for
 * its exact type, so it allocates nothing.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

template <typename FuncType> class TFunction;
template <typename FuncType> class TUniqueFunction;
template <typename FuncType> class TFunctionRef;

namespace UE::Core::Private::Function
{
// Lets IsBound ask TFunction and TUniqueFunction for IsSet instead of counting them as always
// bound.
template <typename T> struct TIsFunctionWrapper : std::false_type
{
};
template <typename F> struct TIsFunctionWrapper<TFunction<F>> : std::true_type
{
};
template <typename F> struct TIsFunctionWrapper<TUniqueFunction<F>> : std::true_type
{
};

/** Null function pointers and unbound wrappers make an unbound function, not one that fails when called. */
template <typename FunctorType> bool IsBound(const FunctorType& Func)
{
	if constexpr (std::is_pointer_v<FunctorType> || std::is_member_pointer_v<FunctorType>)
	{
		return Func != nullptr;
	}
	else if constexpr (TIsFunctionWrapper<FunctorType>::value)
	{
		return Func.IsSet();
	}
	else
	{
		// Lambdas and other class objects cannot be null, so they always count as bound.
		return true;
	}
}

template <typename R, typename... ParamTypes> struct ICallable
{
	virtual ~ICallable() = default;
	// Parameters are declared exactly as ParamTypes and forwarded, so reference parameters stay
	// references and by-value parameters are moved on to the functor.
	virtual R Call(ParamTypes... Params) = 0;
	/** Only copyable wrappers call this; move-only ones never instantiate a clone. */
	virtual ICallable* Clone() const = 0;
};

template <typename FunctorType, bool bCopyable, typename R, typename... ParamTypes>
struct TCallable final : ICallable<R, ParamTypes...>
{
	// Forwarding moves an rvalue functor into storage, which is what lets TUniqueFunction hold
	// move-only functors.
	template <typename ArgType> explicit TCallable(ArgType&& InFunctor) : Functor(std::forward<ArgType>(InFunctor)) {}

	R Call(ParamTypes... Params) override
	{
		if constexpr (std::is_void_v<R>)
		{
			std::invoke(Functor, std::forward<ParamTypes>(Params)...);
		}
		else
		{
			return std::invoke(Functor, std::forward<ParamTypes>(Params)...);
		}
	}

	ICallable<R, ParamTypes...>* Clone() const override
	{
		if constexpr (bCopyable)
		{
			// The caller takes ownership of the new heap copy.
			return new TCallable(Functor);
		}
		else
		{
			checkNoEntry();
		}
	}

	FunctorType Functor;
};

/** Owns one type-erased callable. The move-only wrapper deletes the copy operations. */
template <bool bCopyable, typename R, typename... ParamTypes> class TFunctionBase
{
public:
	TFunctionBase() = default;

	// Both wrappers end up owning independent functors; an unbound source gives an unbound copy.
	TFunctionBase(const TFunctionBase& Other) : Callable(Other.Callable ? Other.Callable->Clone() : nullptr) {}

	// Moving the unique_ptr leaves Other unbound.
	TFunctionBase(TFunctionBase&& Other) noexcept : Callable(std::move(Other.Callable)) {}

	TFunctionBase& operator=(const TFunctionBase& Other)
	{
		// Skips a needless clone on self-assignment.
		if (this != &Other)
		{
			Callable.reset(Other.Callable ? Other.Callable->Clone() : nullptr);
		}
		return *this;
	}

	TFunctionBase& operator=(TFunctionBase&& Other) noexcept
	{
		Callable = std::move(Other.Callable);
		return *this;
	}

	/** Calling an unbound function is a checked failure. */
	R operator()(ParamTypes... Params) const
	{
		checkf(Callable != nullptr, TEXT("Attempting to call an unbound TFunction!"));
		return Callable->Call(std::forward<ParamTypes>(Params)...);
	}

	bool IsSet() const { return Callable != nullptr; }
	explicit operator bool() const { return Callable != nullptr; }

	void Reset() { Callable.reset(); }

	friend bool operator==(const TFunctionBase& Func, std::nullptr_t) { return !Func.Callable; }

protected:
	// Example: building a TUniqueFunction<void()> from an empty TFunction<void()> finds IsSet
	// false, so the result is unbound rather than a wrapper around an empty function that would
	// fail when called.
	template <typename FunctorType> void Bind(FunctorType&& InFunc)
	{
		using DecayedType = std::decay_t<FunctorType>;
		if (IsBound(InFunc))
		{
			using CallableType = TCallable<DecayedType, bCopyable, R, ParamTypes...>;
			Callable.reset(new CallableType(std::forward<FunctorType>(InFunc)));
		}
		else
		{
			Callable.reset();
		}
	}

private:
	std::unique_ptr<ICallable<R, ParamTypes...>> Callable;
};

// The decayed functor, called as an lvalue with the parameters, must be invocable; its result must
// convert to R unless R is void, in which case it is discarded.
template <typename FunctorType, typename R, typename... ParamTypes>
concept CFunctorFor = std::is_invocable_v < std::decay_t<FunctorType>
&, ParamTypes... > &&(std::is_void_v<R> ||
					  std::is_convertible_v<std::invoke_result_t<std::decay_t<FunctorType>&, ParamTypes...>, R>);
} // namespace UE::Core::Private::Function

/**
 * A copyable owner of any callable with a matching signature. Calling an unbound TFunction is a
 * checked failure. The callable is stored on the heap.
 */
template <typename R, typename... ParamTypes>
class TFunction<R(ParamTypes...)> : public UE::Core::Private::Function::TFunctionBase<true, R, ParamTypes...>
{
	using Super = UE::Core::Private::Function::TFunctionBase<true, R, ParamTypes...>;

public:
	TFunction() = default;
	// Gives an unbound function, the same as default construction.
	TFunction(std::nullptr_t) {}

	template <typename FunctorType>
	requires(!std::is_same_v<std::decay_t<FunctorType>, TFunction> &&
			 UE::Core::Private::Function::CFunctorFor<FunctorType, R, ParamTypes...>) TFunction(FunctorType&& InFunc)
	{
		// Needed because Clone copies the functor; the concept alone would accept move-only
		// lambdas.
		static_assert(std::is_copy_constructible_v<std::decay_t<FunctorType>>, "TFunction needs a copyable callable");
		this->Bind(std::forward<FunctorType>(InFunc));
	}

	TFunction(const TFunction&) = default;
	TFunction(TFunction&&) = default;
	TFunction& operator=(const TFunction&) = default;
	TFunction& operator=(TFunction&&) = default;

	TFunction& operator=(std::nullptr_t)
	{
		this->Reset();
		return *this;
	}
};

/** Like TFunction, but move-only, so it can own move-only callables. */
template <typename R, typename... ParamTypes>
class TUniqueFunction<R(ParamTypes...)> : public UE::Core::Private::Function::TFunctionBase<false, R, ParamTypes...>
{
public:
	TUniqueFunction() = default;
	TUniqueFunction(std::nullptr_t) {}

	template <typename FunctorType>
	requires(!std::is_same_v<std::decay_t<FunctorType>, TUniqueFunction> &&
			 UE::Core::Private::Function::CFunctorFor<FunctorType, R, ParamTypes...>)
		TUniqueFunction(FunctorType&& InFunc)
	{
		// No copyability check here, so move-only functors are accepted.
		this->Bind(std::forward<FunctorType>(InFunc));
	}

	TUniqueFunction(TUniqueFunction&&) = default;
	TUniqueFunction& operator=(TUniqueFunction&&) = default;
	// With copies deleted, Clone is never called for this wrapper.
	TUniqueFunction(const TUniqueFunction&) = delete;
	TUniqueFunction& operator=(const TUniqueFunction&) = delete;

	TUniqueFunction& operator=(std::nullptr_t)
	{
		this->Reset();
		return *this;
	}
};

/** A non-owning reference to a callable, for parameters; the callable must outlive the reference. */
template <typename R, typename... ParamTypes> class TFunctionRef<R(ParamTypes...)>
{
public:
	// The constraint rejects function types, so Object always holds the address of an object.
	template <typename FunctorType>
	requires(!std::is_same_v<std::decay_t<FunctorType>, TFunctionRef> &&
			 !std::is_function_v<std::remove_reference_t<FunctorType>> &&
			 UE::Core::Private::Function::CFunctorFor<FunctorType, R, ParamTypes...>) TFunctionRef(FunctorType&& InFunc)
		: Object(const_cast<void*>(static_cast<const void*>(std::addressof(InFunc)))),
		  Invoker(&Invoke<std::remove_reference_t<FunctorType>>)
	{
		// A null pointer or unbound wrapper fails here, at binding, rather than at the later call.
		checkf(UE::Core::Private::Function::IsBound(InFunc), TEXT("Cannot bind a TFunctionRef to an unbound callable"));
	}

	TFunctionRef(const TFunctionRef&) = default;
	// Copy construction is allowed, but assignment is deleted, so a reference never changes its
	// target.
	TFunctionRef& operator=(const TFunctionRef&) = delete;

	// Invoker was instantiated for the exact stored type and casts Object back to it.
	R operator()(ParamTypes... Params) const { return Invoker(Object, std::forward<ParamTypes>(Params)...); }

private:
	template <typename FunctorType> static R Invoke(void* Obj, ParamTypes... Params)
	{
		if constexpr (std::is_void_v<R>)
		{
			// FunctorType keeps any const of the original, so a const callable is invoked as const
			// despite the const_cast done for storage.
			std::invoke(*static_cast<FunctorType*>(Obj), std::forward<ParamTypes>(Params)...);
		}
		else
		{
			return std::invoke(*static_cast<FunctorType*>(Obj), std::forward<ParamTypes>(Params)...);
		}
	}

	void* Object;
	R (*Invoker)(void*, ParamTypes...);
};
