#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

/**
 * Whether the reference counts of a shared pointer may be touched from several threads at once.
 * The counts are atomic in both modes here; the mode still keeps the pointer types apart as in the engine.
 */
enum class ESPMode : uint8
{
	NotThreadSafe = 0,
	ThreadSafe = 1
};

template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedRef;
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedPtr;
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TWeakPtr;
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedFromThis;

template <class CastToType, class CastFromType, ESPMode Mode>
TSharedRef<CastToType, Mode> StaticCastSharedRef(const TSharedRef<CastFromType, Mode>& InSharedRef);

namespace SharedPointerInternals
{
/** What MakeShareable returns: a raw pointer waiting to be owned by the shared pointer it converts to. */
template <class ObjectType> struct TRawPtrProxy
{
	ObjectType* Object;
};

template <class ObjectType, class DeleterType> struct TRawPtrProxyWithDeleter
{
	ObjectType* Object;
	DeleterType Deleter;
};

/** Lets the pointer types and the casts reach each other's owner without making it public. */
struct FAccess
{
	template <class PointerType> static const auto& Owner(const PointerType& Pointer) { return Pointer.Owner; }

	template <class ResultType, class OwnerType> static ResultType Make(OwnerType&& Owner)
	{
		return ResultType(FAccess(), std::forward<OwnerType>(Owner));
	}
};
} // namespace SharedPointerInternals

/** A shared pointer that is never null. Moving one copies it, so the source stays valid too. */
template <class ObjectType, ESPMode Mode> class TSharedRef
{
public:
	using ElementType = ObjectType;

	/** Takes ownership of a new object; the pointer must not be null. */
	template <class OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	explicit TSharedRef(OtherType* InObject) : Owner(CheckedObject(InObject)) {}

	template <class OtherType, class DeleterType>
	requires std::is_convertible_v<OtherType*, ObjectType*> TSharedRef(OtherType* InObject, DeleterType&& InDeleter)
		: Owner(CheckedObject(InObject), std::forward<DeleterType>(InDeleter))
	{
	}

	template <class OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*> TSharedRef(
		const SharedPointerInternals::TRawPtrProxy<OtherType>& InRawPtrProxy)
		: Owner(CheckedObject(InRawPtrProxy.Object))
	{
	}

	template <class OtherType, class DeleterType>
	requires std::is_convertible_v<OtherType*, ObjectType*> TSharedRef(
		const SharedPointerInternals::TRawPtrProxyWithDeleter<OtherType, DeleterType>& InRawPtrProxy)
		: Owner(CheckedObject(InRawPtrProxy.Object), InRawPtrProxy.Deleter)
	{
	}

	template <class OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*> TSharedRef(const TSharedRef<OtherType, Mode>& InSharedRef)
		: Owner(SharedPointerInternals::FAccess::Owner(InSharedRef))
	{
	}

	TSharedRef(const TSharedRef& InSharedRef) = default;
	TSharedRef(TSharedRef&& InSharedRef) : Owner(InSharedRef.Owner) {}

	TSharedRef& operator=(const TSharedRef& InSharedRef) = default;
	/** Swaps, so that neither side is ever null. */
	TSharedRef& operator=(TSharedRef&& InSharedRef)
	{
		Owner.swap(InSharedRef.Owner);
		return *this;
	}

	ObjectType& Get() const { return *Owner; }
	ObjectType& operator*() const { return *Owner; }
	ObjectType* operator->() const { return Owner.get(); }

	/** Always true; there for symmetry with TSharedPtr. */
	bool IsValid() const { return Owner != nullptr; }

	int32 GetSharedReferenceCount() const { return static_cast<int32>(Owner.use_count()); }
	bool IsUnique() const { return Owner.use_count() == 1; }

	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }

private:
	friend struct SharedPointerInternals::FAccess;

	TSharedRef(SharedPointerInternals::FAccess, std::shared_ptr<ObjectType> InOwner) : Owner(std::move(InOwner))
	{
		check(Owner != nullptr);
	}

	template <class OtherType> static OtherType* CheckedObject(OtherType* InObject)
	{
		check(InObject != nullptr);
		return InObject;
	}

	std::shared_ptr<ObjectType> Owner;
};

/** A shared pointer that may be null. */
template <class ObjectType, ESPMode Mode> class TSharedPtr
{
public:
	using ElementType = ObjectType;

	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}

	/** Takes ownership of a new object. */
	template <class OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	explicit TSharedPtr(OtherType* InObject) : Owner(InObject) {}

	template <class OtherType, class DeleterType>
	requires std::is_convertible_v<OtherType*, ObjectType*> TSharedPtr(OtherType* InObject, DeleterType&& InDeleter)
		: Owner(InObject, std::forward<DeleterType>(InDeleter))
	{
	}

	template <class OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*> TSharedPtr(
		const SharedPointerInternals::TRawPtrProxy<OtherType>& InRawPtrProxy)
		: Owner(InRawPtrProxy.Object)
	{
	}

	template <class OtherType, class DeleterType>
	requires std::is_convertible_v<OtherType*, ObjectType*> TSharedPtr(
		const SharedPointerInternals::TRawPtrProxyWithDeleter<OtherType, DeleterType>& InRawPtrProxy)
		: Owner(InRawPtrProxy.Object, InRawPtrProxy.Deleter)
	{
	}

	template <class OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*> TSharedPtr(const TSharedPtr<OtherType, Mode>& InSharedPtr)
		: Owner(SharedPointerInternals::FAccess::Owner(InSharedPtr))
	{
	}

	template <class OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*> TSharedPtr(TSharedPtr<OtherType, Mode>&& InSharedPtr)
		: Owner(std::move(InSharedPtr.Owner))
	{
	}

	template <class OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*> TSharedPtr(const TSharedRef<OtherType, Mode>& InSharedRef)
		: Owner(SharedPointerInternals::FAccess::Owner(InSharedRef))
	{
	}

	TSharedPtr(const TSharedPtr&) = default;
	TSharedPtr(TSharedPtr&&) noexcept = default;
	TSharedPtr& operator=(const TSharedPtr&) = default;
	TSharedPtr& operator=(TSharedPtr&&) noexcept = default;

	TSharedPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	ObjectType* Get() const { return Owner.get(); }
	bool IsValid() const { return Owner != nullptr; }
	explicit operator bool() const { return Owner != nullptr; }

	ObjectType& operator*() const
	{
		check(IsValid());
		return *Owner;
	}
	ObjectType* operator->() const
	{
		check(IsValid());
		return Owner.get();
	}

	void Reset() { Owner.reset(); }

	/** The same object as a TSharedRef; the pointer must not be null. */
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		check(IsValid());
		return SharedPointerInternals::FAccess::Make<TSharedRef<ObjectType, Mode>>(Owner);
	}

	TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }

	int32 GetSharedReferenceCount() const { return static_cast<int32>(Owner.use_count()); }
	bool IsUnique() const { return Owner.use_count() == 1; }

private:
	friend struct SharedPointerInternals::FAccess;
	template <class, ESPMode> friend class TSharedPtr;

	TSharedPtr(SharedPointerInternals::FAccess, std::shared_ptr<ObjectType> InOwner) : Owner(std::move(InOwner)) {}

	std::shared_ptr<ObjectType> Owner;
};

/** Observes an object owned by shared pointers without keeping it alive; Pin() gets a shared pointer while it lives. */
template <class ObjectType, ESPMode Mode> class TWeakPtr
{
public:
	using ElementType = ObjectType;

	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}

	template <class OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*> TWeakPtr(const TSharedRef<OtherType, Mode>& InSharedRef)
		: Object(InSharedRef.operator->()), Observer(SharedPointerInternals::FAccess::Owner(InSharedRef))
	{
	}

	template <class OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*> TWeakPtr(const TSharedPtr<OtherType, Mode>& InSharedPtr)
		: Object(InSharedPtr.Get()), Observer(SharedPointerInternals::FAccess::Owner(InSharedPtr))
	{
	}

	template <class OtherType>
	requires(std::is_convertible_v<OtherType*, ObjectType*> && !std::is_same_v<OtherType, ObjectType>)
		TWeakPtr(const TWeakPtr<OtherType, Mode>& InWeakPtr)
		: TWeakPtr(InWeakPtr.Pin())
	{
	}

	TWeakPtr(const TWeakPtr&) = default;
	TWeakPtr(TWeakPtr&&) noexcept = default;
	TWeakPtr& operator=(const TWeakPtr&) = default;
	TWeakPtr& operator=(TWeakPtr&&) noexcept = default;

	TWeakPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	/** A shared pointer to the object, or null when it has been destroyed. */
	TSharedPtr<ObjectType, Mode> Pin() const
	{
		return SharedPointerInternals::FAccess::Make<TSharedPtr<ObjectType, Mode>>(Observer.lock());
	}

	bool IsValid() const { return !Observer.expired(); }

	void Reset()
	{
		Object = nullptr;
		Observer.reset();
	}

	bool HasSameObject(const void* InOtherPtr) const { return Pin().Get() == InOtherPtr; }

	/** Hashes the address it was made from, so the hash does not change when the object dies. */
	friend uint32 GetTypeHash(const TWeakPtr& WeakPtr) { return PointerHash(WeakPtr.Object); }

private:
	ObjectType* Object = nullptr;
	std::weak_ptr<ObjectType> Observer;
};

/**
 * Base of classes whose objects hand out shared pointers to themselves. AsShared() is a checked
 * failure unless a shared pointer owns the object (not yet inside its constructor, either).
 */
template <class ObjectType, ESPMode Mode> class TSharedFromThis : public std::enable_shared_from_this<ObjectType>
{
public:
	TSharedRef<ObjectType, Mode> AsShared()
	{
		std::shared_ptr<ObjectType> Owner = this->weak_from_this().lock();
		check(Owner != nullptr);
		return SharedPointerInternals::FAccess::Make<TSharedRef<ObjectType, Mode>>(std::move(Owner));
	}

	TSharedRef<ObjectType const, Mode> AsShared() const
	{
		std::shared_ptr<ObjectType const> Owner = this->weak_from_this().lock();
		check(Owner != nullptr);
		return SharedPointerInternals::FAccess::Make<TSharedRef<ObjectType const, Mode>>(std::move(Owner));
	}

	TWeakPtr<ObjectType, Mode> AsWeak()
	{
		return TWeakPtr<ObjectType, Mode>(
			SharedPointerInternals::FAccess::Make<TSharedPtr<ObjectType, Mode>>(this->weak_from_this().lock()));
	}

	TWeakPtr<ObjectType const, Mode> AsWeak() const
	{
		return TWeakPtr<ObjectType const, Mode>(
			SharedPointerInternals::FAccess::Make<TSharedPtr<ObjectType const, Mode>>(this->weak_from_this().lock()));
	}

	/** True while a shared pointer owns this object. */
	bool DoesSharedInstanceExist() const { return !this->weak_from_this().expired(); }

protected:
	TSharedFromThis() = default;
	TSharedFromThis(const TSharedFromThis&) = default;
	TSharedFromThis& operator=(const TSharedFromThis&) { return *this; }
	~TSharedFromThis() = default;

	/** AsShared() cast to the class of ThisPtr, for derived classes. */
	template <class OtherType> static TSharedRef<OtherType, Mode> SharedThis(OtherType* ThisPtr)
	{
		return StaticCastSharedRef<OtherType>(ThisPtr->AsShared());
	}

	template <class OtherType> static TSharedRef<OtherType const, Mode> SharedThis(const OtherType* ThisPtr)
	{
		return StaticCastSharedRef<OtherType const>(ThisPtr->AsShared());
	}
};

/** Creates the object and its reference counts in one allocation. */
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe, class... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	return SharedPointerInternals::FAccess::Make<TSharedRef<ObjectType, Mode>>(
		std::make_shared<ObjectType>(std::forward<ArgTypes>(Args)...));
}

/** Marks a new object for ownership by the TSharedPtr or TSharedRef it is converted to. */
template <class ObjectType> SharedPointerInternals::TRawPtrProxy<ObjectType> MakeShareable(ObjectType* InObject)
{
	return SharedPointerInternals::TRawPtrProxy<ObjectType>{InObject};
}

template <class ObjectType, class DeleterType>
SharedPointerInternals::TRawPtrProxyWithDeleter<ObjectType, std::decay_t<DeleterType>> MakeShareable(
	ObjectType* InObject, DeleterType&& InDeleter)
{
	return SharedPointerInternals::TRawPtrProxyWithDeleter<ObjectType, std::decay_t<DeleterType>>{
		InObject, std::forward<DeleterType>(InDeleter)};
}

// Casts

template <class CastToType, class CastFromType, ESPMode Mode>
TSharedRef<CastToType, Mode> StaticCastSharedRef(const TSharedRef<CastFromType, Mode>& InSharedRef)
{
	return SharedPointerInternals::FAccess::Make<TSharedRef<CastToType, Mode>>(
		std::static_pointer_cast<CastToType>(SharedPointerInternals::FAccess::Owner(InSharedRef)));
}

template <class CastToType, class CastFromType, ESPMode Mode>
TSharedPtr<CastToType, Mode> StaticCastSharedPtr(const TSharedPtr<CastFromType, Mode>& InSharedPtr)
{
	return SharedPointerInternals::FAccess::Make<TSharedPtr<CastToType, Mode>>(
		std::static_pointer_cast<CastToType>(SharedPointerInternals::FAccess::Owner(InSharedPtr)));
}

template <class CastToType, class CastFromType, ESPMode Mode>
TSharedRef<CastToType, Mode> ConstCastSharedRef(const TSharedRef<CastFromType, Mode>& InSharedRef)
{
	return SharedPointerInternals::FAccess::Make<TSharedRef<CastToType, Mode>>(
		std::const_pointer_cast<CastToType>(SharedPointerInternals::FAccess::Owner(InSharedRef)));
}

template <class CastToType, class CastFromType, ESPMode Mode>
TSharedPtr<CastToType, Mode> ConstCastSharedPtr(const TSharedPtr<CastFromType, Mode>& InSharedPtr)
{
	return SharedPointerInternals::FAccess::Make<TSharedPtr<CastToType, Mode>>(
		std::const_pointer_cast<CastToType>(SharedPointerInternals::FAccess::Owner(InSharedPtr)));
}

// Comparisons: by the address of the object.

template <class A, class B, ESPMode Mode>
bool operator==(const TSharedRef<A, Mode>& Lhs, const TSharedRef<B, Mode>& Rhs)
{
	return Lhs.operator->() == Rhs.operator->();
}

template <class A, class B, ESPMode Mode>
bool operator==(const TSharedPtr<A, Mode>& Lhs, const TSharedPtr<B, Mode>& Rhs)
{
	return Lhs.Get() == Rhs.Get();
}

template <class A, class B, ESPMode Mode>
bool operator==(const TSharedPtr<A, Mode>& Lhs, const TSharedRef<B, Mode>& Rhs)
{
	return Lhs.Get() == Rhs.operator->();
}

template <class A, ESPMode Mode> bool operator==(const TSharedPtr<A, Mode>& Lhs, std::nullptr_t)
{
	return !Lhs.IsValid();
}

/** Weak pointers are equal when they lead to the same live object, or both to none. */
template <class A, class B, ESPMode Mode> bool operator==(const TWeakPtr<A, Mode>& Lhs, const TWeakPtr<B, Mode>& Rhs)
{
	return Lhs.Pin().Get() == Rhs.Pin().Get();
}

template <class ObjectType, ESPMode Mode> uint32 GetTypeHash(const TSharedRef<ObjectType, Mode>& InSharedRef)
{
	return PointerHash(InSharedRef.operator->());
}

template <class ObjectType, ESPMode Mode> uint32 GetTypeHash(const TSharedPtr<ObjectType, Mode>& InSharedPtr)
{
	return PointerHash(InSharedPtr.Get());
}
