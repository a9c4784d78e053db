/*
 * Describes reflected members that are not engine objects. Each field type gets one FFieldClass,
 * built on first use by IMPLEMENT_FIELD and identified by one bit from EFieldClassId. Type tests
 * compare bits: IsChildOf ANDs a class's cast flags with another class's id, and IsA and CastField
 * build on that. A field records its owner in an FFieldVariant, which holds either an engine
 * object or another field.
 */
#pragma once

#include "CoreMinimal.h"
#include "Containers/Map.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UClass;
class UStruct;
class FField;

/** The class of a field (property kind). A field is a child of a class when its cast flags hold the class's id. */
class COREUOBJECT_API FFieldClass
{
public:
	FFieldClass(const TCHAR* InCPPName, uint64 InId, FFieldClass* InSuperClass);
	/* Copying is disabled because ExactCastField compares classes by address, so each class must
	   exist exactly once. */
	FFieldClass(const FFieldClass&) = delete;
	FFieldClass& operator=(const FFieldClass&) = delete;

	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	uint64 GetId() const { return Id; }
	uint64 GetCastFlags() const { return CastFlags; }
	FFieldClass* GetSuperClass() const { return SuperClass; }
	/* True when this class's cast flags hold InClass's id bit; InClass must not be null. For
	   example, FieldId_FIntProperty is bit 4 (16), so any class whose cast flags include 16 is a
	   child of the int property class. */
	bool IsChildOf(const FFieldClass* InClass) const { return (CastFlags & InClass->GetId()) != 0; }

private:
	FName Name;
	uint64 Id;
	uint64 CastFlags;
	FFieldClass* SuperClass;
};

/** The ids of the field classes. */
enum EFieldClassId : uint64
{
	/* Each id is a distinct single bit, so any set of classes fits in one uint64 of cast flags;
	   the ids use bits 0 to 20. */
	FieldId_FField = 1ull << 0,
	FieldId_FProperty = 1ull << 1,
	FieldId_FNumericProperty = 1ull << 2,
	FieldId_FByteProperty = 1ull << 3,
	FieldId_FIntProperty = 1ull << 4,
	FieldId_FFloatProperty = 1ull << 5,
	FieldId_FDoubleProperty = 1ull << 6,
	FieldId_FBoolProperty = 1ull << 7,
	FieldId_FStrProperty = 1ull << 8,
	FieldId_FNameProperty = 1ull << 9,
	FieldId_FTextProperty = 1ull << 10,
	FieldId_FEnumProperty = 1ull << 11,
	FieldId_FStructProperty = 1ull << 12,
	FieldId_FArrayProperty = 1ull << 13,
	FieldId_FObjectPropertyBase = 1ull << 14,
	FieldId_FObjectProperty = 1ull << 15,
	FieldId_FClassProperty = 1ull << 16,
	FieldId_FSoftObjectProperty = 1ull << 17,
	FieldId_FDelegateProperty = 1ull << 18,
	FieldId_FMulticastDelegateProperty = 1ull << 19,
	FieldId_FMulticastInlineDelegateProperty = 1ull << 20,
};

/** The static field class of a field type. */
#define DECLARE_FIELD(TClass, TSuperClass) \
public: \
	typedef TSuperClass Super; \
	typedef TClass ThisClass; \
	static FFieldClass* StaticClass(); \
	virtual FFieldClass* GetClass() const override { return StaticClass(); }

/* The class is a function-local static built on the first call. The super's StaticClass is
   evaluated as an argument, so the super is built first. TClass needs a FieldId_ entry with the
   same name. */
#define IMPLEMENT_FIELD(TClass) \
	FFieldClass* TClass::StaticClass() \
	{ \
		static FFieldClass Class(TEXT(#TClass), FieldId_##TClass, TClass::Super::StaticClass()); \
		return &Class; \
	}

/** The owner of a field: a structure, class or function, or another field (an array's element). */
class COREUOBJECT_API FFieldVariant
{
public:
	FFieldVariant() = default;
	/* Each constructor sets only one pointer, so IsUObject tells which one is in use; a default
	   variant has neither and is not valid. */
	FFieldVariant(UObject* InObject)
		: Object(InObject)
	{
	}
	FFieldVariant(FField* InField)
		: Field(InField)
	{
	}

	bool IsUObject() const { return Object != nullptr; }
	UObject* ToUObject() const { return Object; }
	FField* ToField() const { return Field; }
	bool IsValid() const { return Object || Field; }

private:
	UObject* Object = nullptr;
	FField* Field = nullptr;
};

/** A member of a reflected type that is not an object: the base of every property. */
class COREUOBJECT_API FField
{
public:
	typedef FField ThisClass;
	static FFieldClass* StaticClass();
	virtual FFieldClass* GetClass() const { return StaticClass(); }

	FField(FFieldVariant InOwner, FName InName);
	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;
	virtual ~FField();

	/** The next own property of the owning structure. */
	FField* Next = nullptr;

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	FString GetAuthoredName() const { return GetName(); }
	/** "<OwnerPath>:<Name>". */
	FString GetPathName() const;

	FFieldVariant GetOwnerVariant() const { return Owner; }
	UObject* GetOwnerUObject() const;
	UStruct* GetOwnerStruct() const;
	UClass* GetOwnerClass() const;

	/* Tests by cast flags rather than by exact class, so a derived field type also matches. */
	bool IsA(const FFieldClass* FieldType) const { return GetClass()->IsChildOf(FieldType); }
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}

	const FString& GetMetaData(const TCHAR* Key) const;
	const FString& GetMetaData(const FName& Key) const;
	const FString* FindMetaData(const FName& Key) const;
	bool HasMetaData(const TCHAR* Key) const;
	bool HasMetaData(const FName& Key) const;
	void SetMetaData(const FName& Key, const FString& Value);
	const TMap<FName, FString>* GetMetaDataMap() const { return MetaDataMap; }

private:
	FFieldVariant Owner;
	FName NamePrivate;
	/* Starts null, so GetMetaDataMap can return null and callers must check it. */
	TMap<FName, FString>* MetaDataMap = nullptr;
};

/** The field as FieldType, or null when it is not one. */
template <typename FieldType>
FieldType* CastField(FField* Src)
{
	/* A null Src gives null. The static_cast relies on the cast-flag test alone. */
	return Src && Src->GetClass()->IsChildOf(FieldType::StaticClass()) ? static_cast<FieldType*>(Src) : nullptr;
}

template <typename FieldType>
const FieldType* CastField(const FField* Src)
{
	return Src && Src->GetClass()->IsChildOf(FieldType::StaticClass()) ? static_cast<const FieldType*>(Src) : nullptr;
}

template <typename FieldType>
FieldType* CastFieldChecked(FField* Src)
{
	FieldType* Result = CastField<FieldType>(Src);
	/* Asserts on a null result, which covers both a null Src and a field of an unrelated class. */
	check(Result);
	return Result;
}

template <typename FieldType>
const FieldType* CastFieldChecked(const FField* Src)
{
	const FieldType* Result = CastField<FieldType>(Src);
	check(Result);
	return Result;
}

template <typename FieldType>
FieldType* ExactCastField(FField* Src)
{
	/* Compares class addresses, so a field of a derived class gives null even where CastField
	   would succeed. */
	return Src && Src->GetClass() == FieldType::StaticClass() ? static_cast<FieldType*>(Src) : nullptr;
}
