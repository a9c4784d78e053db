/*
 * Keeps sole ownership of a heap object in a std::unique_ptr and exposes it under engine names,
 * adding a check() before each dereference. TDefaultDelete is the default deleter, and its
 * converting constructor lets an owner of a derived type move into an owner of a base type.
 * MakeUnique news a single object and hands it straight to a TUniquePtr.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

template <typename T> struct TDefaultDelete
{
	TDefaultDelete() = default;

	/* This conversion lets TDefaultDelete<Derived> become TDefaultDelete<Base>, which the
	   converting move constructor and assignment below need when they move the deleter across. */
	template <typename U>
	requires std::is_convertible_v<U*, T*> TDefaultDelete(const TDefaultDelete<U>&) {}

	void operator()(T* Ptr) const
	{
		/* sizeof of an incomplete type does not compile, so deleting through a type that is only
		   forward-declared fails when this is instantiated. */
		static_assert(sizeof(T) > 0, "Cannot delete an incomplete type");
		delete Ptr;
	}
};

/** Sole owner of a heap object; move-only. */
template <typename T, typename Deleter = TDefaultDelete<T>> class TUniquePtr
{
public:
	using ElementType = T;

	TUniquePtr() = default;
	TUniquePtr(std::nullptr_t) {}
	explicit TUniquePtr(T* InPtr) : Owner(InPtr) {}
	TUniquePtr(T* InPtr, Deleter InDeleter) : Owner(InPtr, std::move(InDeleter)) {}

	TUniquePtr(TUniquePtr&&) noexcept = default;
	TUniquePtr& operator=(TUniquePtr&&) noexcept = default;
	TUniquePtr(const TUniquePtr&) = delete;
	TUniquePtr& operator=(const TUniquePtr&) = delete;

	template <typename OtherT, typename OtherDeleter>
	requires std::is_convertible_v<OtherT*, T*> TUniquePtr(TUniquePtr<OtherT, OtherDeleter>&& Other)
		: Owner(Other.Release(), std::move(Other.GetDeleter()))
	{
	}

	template <typename OtherT, typename OtherDeleter>
	requires std::is_convertible_v<OtherT*, T*> TUniquePtr& operator=(TUniquePtr<OtherT, OtherDeleter>&& Other)
	{
		Owner.get_deleter() = std::move(Other.GetDeleter());
		Owner.reset(Other.Release());
		return *this;
	}

	TUniquePtr& operator=(std::nullptr_t)
	{
		Owner.reset();
		return *this;
	}

	T* Get() const { return Owner.get(); }
	bool IsValid() const { return Owner != nullptr; }
	explicit operator bool() const { return Owner != nullptr; }

	T& operator*() const
	{
		/* Dereferencing an empty pointer stops at the check. */
		check(IsValid());
		return *Owner;
	}
	T* operator->() const
	{
		check(IsValid());
		return Owner.get();
	}

	/** Gives up ownership without deleting the object. */
	[[nodiscard]] T* Release() { return Owner.release(); }

	void Reset(T* InPtr = nullptr) { Owner.reset(InPtr); }

	Deleter& GetDeleter() { return Owner.get_deleter(); }
	const Deleter& GetDeleter() const { return Owner.get_deleter(); }

	/* Only addresses are compared; the deleters play no part. */
	template <typename OtherT, typename OtherDeleter>
	bool operator==(const TUniquePtr<OtherT, OtherDeleter>& Other) const
	{
		return Get() == Other.Get();
	}
	bool operator==(std::nullptr_t) const { return !IsValid(); }

	/* Hashes by address, which matches operator== comparing addresses. */
	friend uint32 GetTypeHash(const TUniquePtr& Ptr) { return PointerHash(Ptr.Get()); }

private:
	std::unique_ptr<T, Deleter> Owner;
};

/* Arrays are excluded because new T(...) builds a single object, which TDefaultDelete then frees
   with plain delete. */
template <typename T, typename... ArgTypes>
requires(!std::is_array_v<T>) TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(std::forward<ArgTypes>(Args)...));
}
