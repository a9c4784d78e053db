#pragma once

#include "CoreMinimal.h"
#include "UObject/NameTypes.h"
#include "UObject/WeakObjectPtr.h"

class UObject;

/** A dynamic delegate binding: an object, held weakly, and the name of one of its reflected functions. */
class COREUOBJECT_API FScriptDelegate
{
public:
	FScriptDelegate() = default;

	void BindUFunction(UObject* InObject, const FName& InFunctionName);
	/** The object is alive and has a reflected function of that name. */
	bool IsBound() const;
	bool IsBoundToObject(const UObject* InUserObject) const;
	/** Bound once, but the object is gone. */
	bool IsCompactable() const;
	void Unbind();
	UObject* GetUObject() const { return Object.Get(); }
	FName GetFunctionName() const { return FunctionName; }
	FString ToString() const;

	friend bool operator==(const FScriptDelegate& Lhs, const FScriptDelegate& Rhs)
	{
		return Lhs.Object == Rhs.Object && Lhs.FunctionName == Rhs.FunctionName;
	}

	/** Calls the bound function with the parameter block; calling an unbound delegate is a checked failure. */
	template <typename UObjectTemplate>
	void ProcessDelegate(void* Parameters) const
	{
		ProcessDelegateInternal(Parameters);
	}

private:
	void ProcessDelegateInternal(void* Parameters) const;

	FWeakObjectPtr Object;
	FName FunctionName;

	friend class FMulticastScriptDelegate;
};

/** An ordered list of dynamic delegate bindings. */
class COREUOBJECT_API FMulticastScriptDelegate
{
public:
	FMulticastScriptDelegate() = default;

	/** Whether any binding was added and not removed. */
	bool IsBound() const { return InvocationList.Num() > 0; }
	bool Contains(const FScriptDelegate& InDelegate) const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;
	/** Appends a binding; bindings to objects that are gone are dropped first. */
	void Add(const FScriptDelegate& InDelegate);
	void AddUnique(const FScriptDelegate& InDelegate);
	void Remove(const FScriptDelegate& InDelegate);
	void Remove(const UObject* InObject, FName InFunctionName);
	void RemoveAll(const UObject* Object);
	void Clear() { InvocationList.Empty(); }
	/** The objects of the live bindings. */
	TArray<UObject*> GetAllObjects() const;
	FString ToString() const;

	friend bool operator==(const FMulticastScriptDelegate& Lhs, const FMulticastScriptDelegate& Rhs)
	{
		return Lhs.InvocationList == Rhs.InvocationList;
	}

	/**
	 * Calls every binding whose object is alive with the same parameter block, over a copy of the
	 * list, so bindings may be added or removed while it runs.
	 */
	template <typename UObjectTemplate>
	void ProcessMulticastDelegate(void* Parameters) const
	{
		ProcessMulticastDelegateInternal(Parameters);
	}

private:
	void ProcessMulticastDelegateInternal(void* Parameters) const;
	void CompactInvocationList();

	TArray<FScriptDelegate> InvocationList;
};

template <typename TWeakPtr = FWeakObjectPtr>
using TScriptDelegate = FScriptDelegate;

template <typename TWeakPtr = FWeakObjectPtr>
using TMulticastScriptDelegate = FMulticastScriptDelegate;
