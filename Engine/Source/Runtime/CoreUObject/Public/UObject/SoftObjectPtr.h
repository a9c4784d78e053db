#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"

#include <type_traits>

class UObject;

/** A soft reference: a path, plus a weak pointer to the object once it was found or loaded. */
struct COREUOBJECT_API FSoftObjectPtr
{
	FSoftObjectPtr() = default;
	FSoftObjectPtr(const FSoftObjectPath& InPath)
		: Path(InPath)
	{
	}
	FSoftObjectPtr(const UObject* Object);

	FSoftObjectPtr& operator=(const UObject* Object);
	FSoftObjectPtr& operator=(const FSoftObjectPath& InPath);

	/** The object when it is in memory; never loads. */
	UObject* Get() const;
	UObject* LoadSynchronous() const;
	const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
	FString ToString() const { return Path.ToString(); }
	bool IsNull() const { return Path.IsNull(); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsPending() const { return !IsNull() && !IsValid(); }
	void Reset();

	friend bool operator==(const FSoftObjectPtr& Lhs, const FSoftObjectPtr& Rhs) { return Lhs.Path == Rhs.Path; }

private:
	FSoftObjectPath Path;
	mutable FWeakObjectPtr WeakPtr;
};

/** A typed FSoftObjectPtr; same layout, so reflection reads it as one. */
template <typename T>
class TSoftObjectPtr
{
public:
	TSoftObjectPtr() = default;
	TSoftObjectPtr(std::nullptr_t) {}
	TSoftObjectPtr(const FSoftObjectPath& InPath)
		: SoftPtr(InPath)
	{
	}
	TSoftObjectPtr(const T* Object)
		: SoftPtr(static_cast<const UObject*>(Object))
	{
	}

	TSoftObjectPtr& operator=(const T* Object)
	{
		SoftPtr = static_cast<const UObject*>(Object);
		return *this;
	}

	T* Get() const { return static_cast<T*>(SoftPtr.Get()); }
	T* operator->() const { return Get(); }
	/** Loads the object when needed; null when it does not load or is not a T. */
	T* LoadSynchronous() const
	{
		UObject* Object = SoftPtr.LoadSynchronous();
		return Object && Object->IsA(T::StaticClass()) ? static_cast<T*>(Object) : nullptr;
	}
	const FSoftObjectPath& ToSoftObjectPath() const { return SoftPtr.ToSoftObjectPath(); }
	FString ToString() const { return SoftPtr.ToString(); }
	bool IsNull() const { return SoftPtr.IsNull(); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsPending() const { return SoftPtr.IsPending(); }
	void Reset() { SoftPtr.Reset(); }

	friend bool operator==(const TSoftObjectPtr& Lhs, const TSoftObjectPtr& Rhs) { return Lhs.SoftPtr == Rhs.SoftPtr; }

private:
	FSoftObjectPtr SoftPtr;
};
