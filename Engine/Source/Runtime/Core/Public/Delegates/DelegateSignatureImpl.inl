#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/DelegateInstanceInterface.h"
#include "Delegates/DelegateInstancesImpl.h"
#include "Delegates/IDelegateInstance.h"
#include "Templates/SharedPointer.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

template <typename FuncType> class TDelegate;
template <typename FuncType> class TMulticastDelegate;

/**
 * A single-cast delegate: at most one function, bound to a static function, a lambda, a raw object
 * or an object owned by a shared pointer. Copying a delegate copies its binding (and a lambda's state).
 *
 * A shared-pointer binding holds the object weakly: once the object is gone the delegate counts as
 * unbound and ExecuteIfBound does nothing. A raw binding cannot know; its object must outlive it.
 */
template <typename InRetValType, typename... ParamTypes> class TDelegate<InRetValType(ParamTypes...)>
{
public:
	using RetValType = InRetValType;
	using TFuncType = InRetValType(ParamTypes...);
	using FDelegateInstance = IBaseDelegateInstance<TFuncType>;

	TDelegate() = default;
	TDelegate(std::nullptr_t) {}

	TDelegate(const TDelegate& Other) : Instance(Other.Instance ? Other.Instance->Clone() : nullptr) {}
	TDelegate(TDelegate&& Other) noexcept = default;

	TDelegate& operator=(const TDelegate& Other)
	{
		if (this != &Other)
		{
			Instance.reset(Other.Instance ? Other.Instance->Clone() : nullptr);
		}
		return *this;
	}
	TDelegate& operator=(TDelegate&& Other) noexcept = default;

	// Creating

	template <typename... VarTypes>
	[[nodiscard]] static TDelegate CreateStatic(RetValType (*InFunc)(ParamTypes..., std::decay_t<VarTypes>...),
												VarTypes&&... Vars)
	{
		return TDelegate(new TBaseStaticDelegateInstance<TFuncType, std::decay_t<VarTypes>...>(
			InFunc, std::forward<VarTypes>(Vars)...));
	}

	template <typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		return TDelegate(
			new TBaseFunctorDelegateInstance<TFuncType, std::decay_t<FunctorType>, std::decay_t<VarTypes>...>(
				std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...));
	}

	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) [[nodiscard]] static TDelegate CreateRaw(
		UserClass* InUserObject,
		typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		return CreateMethod<false, UserClass>(TRawObjectBinding<UserClass>(CheckedObject(InUserObject)), InFunc,
											  std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateRaw(
		UserClass* InUserObject,
		typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		return CreateMethod<true, UserClass>(TRawObjectBinding<UserClass>(CheckedObject(InUserObject)), InFunc,
											 std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) [[nodiscard]] static TDelegate CreateSP(
		const TSharedRef<UserClass, Mode>& InUserObjectRef,
		typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		return CreateMethod<false, UserClass>(TSharedPtrObjectBinding<UserClass, Mode>(InUserObjectRef), InFunc,
											  std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(
		const TSharedRef<UserClass, Mode>& InUserObjectRef,
		typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		return CreateMethod<true, UserClass>(TSharedPtrObjectBinding<UserClass, Mode>(InUserObjectRef), InFunc,
											 std::forward<VarTypes>(Vars)...);
	}

	/** For an object of a TSharedFromThis class, already owned by a shared pointer. */
	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) [[nodiscard]] static TDelegate CreateSP(
		UserClass* InUserObject,
		typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		return CreateSP(StaticCastSharedRef<UserClass>(CheckedObject(InUserObject)->AsShared()), InFunc,
						std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(
		UserClass* InUserObject,
		typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		return CreateSP(StaticCastSharedRef<UserClass>(CheckedObject(InUserObject)->AsShared()), InFunc,
						std::forward<VarTypes>(Vars)...);
	}

	// Binding: the same kinds, replacing any earlier binding.

	template <typename... VarTypes>
	void BindStatic(RetValType (*InFunc)(ParamTypes..., std::decay_t<VarTypes>...), VarTypes&&... Vars)
	{
		*this = CreateStatic(InFunc, std::forward<VarTypes>(Vars)...);
	}

	template <typename FunctorType, typename... VarTypes> void BindLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		*this = CreateLambda(std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) void BindRaw(
		UserClass* InUserObject,
		typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		*this = CreateRaw(InUserObject, InFunc, std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, typename... VarTypes>
	void BindRaw(
		UserClass* InUserObject,
		typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		*this = CreateRaw(InUserObject, InFunc, std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) void BindSP(
		const TSharedRef<UserClass, Mode>& InUserObjectRef,
		typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		*this = CreateSP(InUserObjectRef, InFunc, std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	void BindSP(
		const TSharedRef<UserClass, Mode>& InUserObjectRef,
		typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		*this = CreateSP(InUserObjectRef, InFunc, std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) void BindSP(
		UserClass* InUserObject,
		typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		*this = CreateSP(InUserObject, InFunc, std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, typename... VarTypes>
	void BindSP(
		UserClass* InUserObject,
		typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		*this = CreateSP(InUserObject, InFunc, std::forward<VarTypes>(Vars)...);
	}

	void Unbind() { Instance.reset(); }

	// Calling

	/** True when bound to something that can be called (a shared-pointer binding's object still lives). */
	bool IsBound() const { return Instance && Instance->IsSafeToExecute(); }

	bool IsBoundToObject(const void* InUserObject) const
	{
		return InUserObject && Instance && Instance->HasSameObject(InUserObject);
	}

	/** Calls the bound function; calling an unbound delegate is a checked failure. */
	RetValType Execute(ParamTypes... Params) const
	{
		check(Instance != nullptr);
		// The binding may unbind or rebind this delegate while it runs; keep it alive until it returns.
		const std::shared_ptr<FDelegateInstance> Running = Instance;
		return Running->Execute(std::forward<ParamTypes>(Params)...);
	}

	/** Calls the bound function when there is one that can be called; returns whether it was called. */
	bool ExecuteIfBound(ParamTypes... Params) const requires std::is_void_v<RetValType>
	{
		const std::shared_ptr<FDelegateInstance> Running = Instance;
		return Running && Running->ExecuteIfSafe(std::forward<ParamTypes>(Params)...);
	}

	/** The handle of the binding; an invalid handle when unbound. */
	FDelegateHandle GetHandle() const { return Instance ? Instance->GetHandle() : FDelegateHandle(); }

	/** The binding itself, for the multicast delegate and for binding kinds defined outside Core. */
	const FDelegateInstance* GetDelegateInstance() const { return Instance.get(); }

	/** Binds a binding made elsewhere; the delegate takes ownership. */
	explicit TDelegate(FDelegateInstance* InInstance) : Instance(InInstance) {}

private:
	template <typename ObjectPointerType> static ObjectPointerType* CheckedObject(ObjectPointerType* InUserObject)
	{
		check(InUserObject != nullptr);
		return InUserObject;
	}

	template <bool bConst, typename UserClass, typename BindingType, typename MethodPtrType, typename... VarTypes>
	static TDelegate CreateMethod(const BindingType& Binding, MethodPtrType InFunc, VarTypes&&... Vars)
	{
		return TDelegate(
			new TBaseMethodDelegateInstance<bConst, UserClass, TFuncType, BindingType, std::decay_t<VarTypes>...>(
				Binding, InFunc, std::forward<VarTypes>(Vars)...));
	}

	std::shared_ptr<FDelegateInstance> Instance;
};

/**
 * A multicast delegate: any number of void functions, called together by Broadcast.
 *
 * Broadcast calls the listeners newest first, as the engine does, over a snapshot of the list: a
 * listener added during a broadcast is called from the next one on, a listener removed during a
 * broadcast is not called any more, and the delegate may even be destroyed by a listener.
 * Listeners whose shared-pointer object is gone are skipped and dropped.
 */
template <typename... ParamTypes> class TMulticastDelegate<void(ParamTypes...)>
{
public:
	using RetValType = void;
	using FDelegate = TDelegate<void(ParamTypes...)>;

	TMulticastDelegate() = default;

	TMulticastDelegate(const TMulticastDelegate& Other) { CopyFrom(Other); }
	TMulticastDelegate(TMulticastDelegate&&) noexcept = default;

	/** A broadcast still running over this delegate calls none of its listeners any more. */
	~TMulticastDelegate() { Clear(); }

	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		if (this != &Other)
		{
			CopyFrom(Other);
		}
		return *this;
	}

	TMulticastDelegate& operator=(TMulticastDelegate&& Other) noexcept
	{
		if (this != &Other)
		{
			Clear();
			InvocationList = MoveTemp(Other.InvocationList);
		}
		return *this;
	}

	// Adding: each returns the handle that removes the listener again, or an invalid handle when
	// the delegate given is unbound.

	FDelegateHandle Add(const FDelegate& InNewDelegate) { return Add(FDelegate(InNewDelegate)); }

	FDelegateHandle Add(FDelegate&& InNewDelegate)
	{
		if (!InNewDelegate.IsBound())
		{
			return FDelegateHandle();
		}
		CompactInvocationList();
		FDelegate& Stored = InvocationList.Add_GetRef(std::make_shared<FListener>(MoveTemp(InNewDelegate)))->Delegate;
		return Stored.GetHandle();
	}

	template <typename... VarTypes>
	FDelegateHandle AddStatic(RetValType (*InFunc)(ParamTypes..., std::decay_t<VarTypes>...), VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateStatic(InFunc, std::forward<VarTypes>(Vars)...));
	}

	template <typename FunctorType, typename... VarTypes>
	FDelegateHandle AddLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateLambda(std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...));
	}

	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) FDelegateHandle AddRaw(
		UserClass* InUserObject,
		typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateRaw(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}

	template <typename UserClass, typename... VarTypes>
	FDelegateHandle AddRaw(
		UserClass* InUserObject,
		typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateRaw(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}

	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) FDelegateHandle AddSP(
		const TSharedRef<UserClass, Mode>& InUserObjectRef,
		typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObjectRef, InFunc, std::forward<VarTypes>(Vars)...));
	}

	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	FDelegateHandle AddSP(
		const TSharedRef<UserClass, Mode>& InUserObjectRef,
		typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObjectRef, InFunc, std::forward<VarTypes>(Vars)...));
	}

	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) FDelegateHandle AddSP(
		UserClass* InUserObject,
		typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}

	template <typename UserClass, typename... VarTypes>
	FDelegateHandle AddSP(
		UserClass* InUserObject,
		typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc,
		VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}

	// Removing

	/** Removes the listener added with this handle; returns whether there was one. */
	bool Remove(FDelegateHandle Handle)
	{
		if (!Handle.IsValid())
		{
			return false;
		}
		for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
		{
			if (InvocationList[Index]->Delegate.GetHandle() == Handle)
			{
				RemoveAt(Index);
				return true;
			}
		}
		return false;
	}

	/** Removes every listener bound to a method of this object; returns how many went. */
	int32 RemoveAll(const void* InUserObject)
	{
		int32 Removed = 0;
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			if (InvocationList[Index]->Delegate.IsBoundToObject(InUserObject))
			{
				RemoveAt(Index);
				++Removed;
			}
		}
		return Removed;
	}

	void Clear()
	{
		for (const std::shared_ptr<FListener>& Listener : InvocationList)
		{
			Listener->bRemoved = true;
		}
		InvocationList.Empty();
	}

	// Calling

	/** True when at least one listener can be called. */
	bool IsBound() const
	{
		for (const std::shared_ptr<FListener>& Listener : InvocationList)
		{
			if (Listener->Delegate.IsBound())
			{
				return true;
			}
		}
		return false;
	}

	bool IsBoundToObject(const void* InUserObject) const
	{
		for (const std::shared_ptr<FListener>& Listener : InvocationList)
		{
			if (Listener->Delegate.IsBoundToObject(InUserObject))
			{
				return true;
			}
		}
		return false;
	}

	void Broadcast(ParamTypes... Params) const
	{
		const TArray<std::shared_ptr<FListener>> Snapshot(InvocationList);
		for (int32 Index = Snapshot.Num() - 1; Index >= 0; --Index)
		{
			const FListener& Listener = *Snapshot[Index];
			if (!Listener.bRemoved)
			{
				// Every listener gets the same arguments, so they are passed on as lvalues.
				Listener.Delegate.ExecuteIfBound(Params...);
			}
		}
	}

private:
	struct FListener
	{
		explicit FListener(FDelegate&& InDelegate) : Delegate(MoveTemp(InDelegate)) {}

		FDelegate Delegate;
		bool bRemoved = false;
	};

	void RemoveAt(int32 Index)
	{
		InvocationList[Index]->bRemoved = true;
		InvocationList.RemoveAt(Index);
	}

	void CompactInvocationList()
	{
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			const IDelegateInstance* Instance = InvocationList[Index]->Delegate.GetDelegateInstance();
			if (Instance->IsCompactable())
			{
				RemoveAt(Index);
			}
		}
	}

	void CopyFrom(const TMulticastDelegate& Other)
	{
		TArray<std::shared_ptr<FListener>> Copied;
		for (const std::shared_ptr<FListener>& Listener : Other.InvocationList)
		{
			Copied.Add(std::make_shared<FListener>(FDelegate(Listener->Delegate)));
		}
		Clear();
		InvocationList = MoveTemp(Copied);
	}

	TArray<std::shared_ptr<FListener>> InvocationList;
};
