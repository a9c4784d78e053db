/*
 * Describes reflected values at run time: each property kind records where a value sits in its
 * container (offset, element size, static array count) and supplies type-erased operations to
 * construct, destroy, copy, compare and convert it to and from text. TProperty builds those
 * operations for a C++ type from placement new, destructor calls and assignment, and the numeric
 * and text layers sit on it for the plain kinds. Arrays reach their elements through an
 * FArrayPropertyOps function table that FScriptArrayHelper drives. TFieldIterator and TFieldRange
 * walk a structure's properties or functions, moving into the super structures when asked, and
 * FPropertyChangedEvent tells an object which property an edit touched.
 */
#pragma once

// Properties: the reflected description of one member of a structure or class, or one parameter
// of a function, with the operations on its values.

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Field.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPtr.h"

#include <new>
#include <type_traits>

class UEnum;
class FOutputDevice;

/** Options of text import and export. */
enum EPropertyPortFlags : uint32
{
	// The port flags are bits, so several can be combined with bitwise or; PPF_None asks for the
	// default form.
	PPF_None = 0,
	/** The text is part of a structure or array: strings are quoted and values end at ',' or ')'. */
	PPF_Delimited = 0x00000002,
};

/** A reflected value slot; the kinds are its subclasses. */
class COREUOBJECT_API FProperty : public FField
{
	DECLARE_FIELD(FProperty, FField)

public:
	// InOffset is the byte offset of the value inside its container and InElementSize the size of
	// one value; the TProperty constructor fills the size from sizeof of its C++ type.
	FProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, int32 InElementSize);

	// 1 for a single value; for a C-style static array such as int32 Values[4] it is 4, and the
	// elements sit ElementSize bytes apart.
	int32 ArrayDim = 1;
	int32 ElementSize = 0;
	EPropertyFlags PropertyFlags = CPF_None;

	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	// Returns the same offset as GetOffset_ForInternal; both read Offset_Internal.
	int32 GetOffset_ForUFunction() const { return Offset_Internal; }
	void SetOffset_Internal(int32 NewOffset) { Offset_Internal = NewOffset; }
	// Bytes taken by all ArrayDim elements: int32 Values[4] gives 4 * 4 = 16.
	int32 GetSize() const { return ArrayDim * ElementSize; }
	int32 GetElementSize() const { return ElementSize; }
	virtual int32 GetMinAlignment() const = 0;

	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	// Adds NewFlags to the existing ones with bitwise or and never clears a flag; use
	// ClearPropertyFlags for that.
	void SetPropertyFlags(EPropertyFlags NewFlags) { PropertyFlags |= NewFlags; }
	void ClearPropertyFlags(EPropertyFlags FlagsToClear) { PropertyFlags &= ~FlagsToClear; }
	// With an empty mask HasAnyPropertyFlags is false while HasAllPropertyFlags is true, since
	// every bit of zero is trivially set.
	bool HasAnyPropertyFlags(EPropertyFlags FlagsToCheck) const { return (PropertyFlags & FlagsToCheck) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags FlagsToCheck) const { return (PropertyFlags & FlagsToCheck) == FlagsToCheck; }

	template <typename ValueType>
	ValueType* ContainerPtrToValuePtr(void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		// Address of element ArrayIndex: container start plus Offset_Internal plus ElementSize per
		// index. With offset 16, ElementSize 4 and index 2 the value lies 24 bytes in. Nothing
		// here checks ArrayIndex, so callers must keep it in 0 to ArrayDim - 1.
		return reinterpret_cast<ValueType*>(static_cast<uint8*>(ContainerPtr) + Offset_Internal + ElementSize * ArrayIndex);
	}
	template <typename ValueType>
	const ValueType* ContainerPtrToValuePtr(const void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<const ValueType*>(
			static_cast<const uint8*>(ContainerPtr) + Offset_Internal + ElementSize * ArrayIndex);
	}

	/** Constructs ArrayDim values at Dest. */
	virtual void InitializeValue(void* Dest) const = 0;
	// Runs the destructors of ArrayDim values but frees no memory; pair it with InitializeValue on
	// the same storage and call neither twice.
	virtual void DestroyValue(void* Dest) const = 0;
	/** Assigns ArrayDim values. */
	virtual void CopyCompleteValue(void* Dest, const void* Src) const = 0;
	/** Compares one value. */
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const = 0;
	/** Resets ArrayDim values to their defaults. */
	void ClearValue(void* Data) const;

	// The whole-value container helpers start at element 0, so with ArrayDim above 1 they act on
	// every element of the static array at once.
	void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr<void>(Container)); }
	void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr<void>(Container)); }
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
	{
		CopyCompleteValue(ContainerPtrToValuePtr<void>(Dest), ContainerPtrToValuePtr<void>(Src));
	}
	// Unlike the helpers above, this compares only the element at ArrayIndex, not the whole static
	// array.
	bool Identical_InContainer(const void* A, const void* B, int32 ArrayIndex = 0, uint32 PortFlags = 0) const
	{
		return Identical(ContainerPtrToValuePtr<void>(A, ArrayIndex), ContainerPtrToValuePtr<void>(B, ArrayIndex), PortFlags);
	}

	/** Writes one value as text (see the README for the forms). */
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const = 0;
	/** Reads one value from text; returns the position after it, or null when the text is not a value of this kind. */
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* PropertyPtr, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText = nullptr) const;

	/** Same kind and same element, structure, class or enumeration, so values can be handed over. */
	virtual bool SameType(const FProperty* Other) const;
	/** The C++ type of the value, e.g. "FString", "TArray<int32>". */
	virtual FString GetCPPType() const = 0;

	/** Whether values can hold object references the garbage collector must see. */
	virtual bool ContainsObjectReference() const { return false; }
	/** Reports the object references in one value. */
	virtual void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const;

protected:
	// Each kind overrides this parser; being protected, it cannot be called from outside code,
	// which goes through ImportText_Direct.
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const = 0;

private:
	// Byte offset of the value from the start of its containing object or structure; changed only
	// through SetOffset_Internal.
	int32 Offset_Internal = 0;
};

/** The value operations of a property whose value is the C++ type InTCppType. */
template <typename InTCppType, class TInPropertyBaseClass>
class TProperty : public TInPropertyBaseClass
{
public:
	typedef InTCppType TCppType;

	// ElementSize comes from sizeof(TCppType), so the reflected size always matches the C++ type.
	TProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset)
		: TInPropertyBaseClass(InOwner, InName, InFlags, InOffset, int32(sizeof(TCppType)))
	{
	}

	virtual int32 GetMinAlignment() const override { return int32(alignof(TCppType)); }

	// Dest must be raw storage for ArrayDim values: placement new value-initializes each one (zero
	// for numbers, empty for strings). Running it over live values would overwrite them without
	// destroying them, leaking whatever they own.
	virtual void InitializeValue(void* Dest) const override
	{
		for (int32 Index = 0; Index < this->ArrayDim; ++Index)
		{
			new (static_cast<TCppType*>(Dest) + Index) TCppType();
		}
	}
	virtual void DestroyValue(void* Dest) const override
	{
		for (int32 Index = 0; Index < this->ArrayDim; ++Index)
		{
			(static_cast<TCppType*>(Dest) + Index)->~TCppType();
		}
	}
	// Uses assignment, not construction, so Dest must already hold constructed values; copying
	// element by element keeps the ownership rules of types such as FString.
	virtual void CopyCompleteValue(void* Dest, const void* Src) const override
	{
		for (int32 Index = 0; Index < this->ArrayDim; ++Index)
		{
			static_cast<TCppType*>(Dest)[Index] = static_cast<const TCppType*>(Src)[Index];
		}
	}

	// These static accessors take the address of a value, not of its container; use the
	// _InContainer forms when starting from an object or structure.
	static const TCppType& GetPropertyValue(const void* A) { return *static_cast<const TCppType*>(A); }
	static void SetPropertyValue(void* A, const TCppType& Value) { *static_cast<TCppType*>(A) = Value; }
	static TCppType* GetPropertyValuePtr(void* A) { return static_cast<TCppType*>(A); }
	static const TCppType* GetPropertyValuePtr(const void* A) { return static_cast<const TCppType*>(A); }
	// A value-initialized TCppType: 0, false, an empty string or a null pointer, depending on the
	// type.
	static TCppType GetDefaultPropertyValue() { return TCppType(); }

	// Returns a copy of the value; use GetPropertyValuePtr_InContainer to change it in place or to
	// avoid copying a large type.
	TCppType GetPropertyValue_InContainer(const void* A, int32 ArrayIndex = 0) const
	{
		return GetPropertyValue(this->template ContainerPtrToValuePtr<void>(A, ArrayIndex));
	}
	void SetPropertyValue_InContainer(void* A, const TCppType& Value, int32 ArrayIndex = 0) const
	{
		SetPropertyValue(this->template ContainerPtrToValuePtr<void>(A, ArrayIndex), Value);
	}
	TCppType* GetPropertyValuePtr_InContainer(void* A, int32 ArrayIndex = 0) const
	{
		return GetPropertyValuePtr(this->template ContainerPtrToValuePtr<void>(A, ArrayIndex));
	}
	const TCppType* GetPropertyValuePtr_InContainer(const void* A, int32 ArrayIndex = 0) const
	{
		return GetPropertyValuePtr(this->template ContainerPtrToValuePtr<void>(A, ArrayIndex));
	}
};

/** An integer or floating-point property. */
class COREUOBJECT_API FNumericProperty : public FProperty
{
	DECLARE_FIELD(FNumericProperty, FProperty)

public:
	using FProperty::FProperty;

	virtual bool IsFloatingPoint() const = 0;
	virtual bool IsInteger() const = 0;
	/** A byte holding an enumeration (TEnumAsByte). */
	bool IsEnum() const { return GetIntPropertyEnum() != nullptr; }
	// Null by default; FByteProperty returns its Enum, which lets IsEnum tell a plain byte from an
	// enumeration byte.
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }

	// The two overloads differ only in signedness, so a plain int argument such as 5 is ambiguous
	// between them; pass an int64 or a uint64 explicitly.
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	/** Parses a decimal number (C locale); a text that is no number sets 0. */
	virtual void SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const = 0;
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	virtual FString GetNumericPropertyValueToString(const void* Data) const = 0;
};

/** The numeric operations of the C++ arithmetic type T. */
template <typename T>
class TProperty_Numeric : public TProperty<T, FNumericProperty>
{
public:
	using TProperty<T, FNumericProperty>::TProperty;

	virtual bool IsFloatingPoint() const override { return std::is_floating_point_v<T>; }
	virtual bool IsInteger() const override { return std::is_integral_v<T>; }
	// Compares with == on T, so for floating types NaN is never identical to itself and 0.0 equals
	// -0.0; PortFlags is ignored.
	virtual bool Identical(const void* A, const void* B, uint32) const override
	{
		return *static_cast<const T*>(A) == *static_cast<const T*>(B);
	}
	// Converts with a C++ cast, so out-of-range values wrap for unsigned T: storing 300 into a
	// uint8 gives 300 - 256 = 44.
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const override { *static_cast<T*>(Data) = T(Value); }
	virtual void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<T*>(Data) = T(Value); }
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const override { *static_cast<T*>(Data) = T(Value); }
	// Floating kinds parse with Atod and integer kinds with Atoi64, so an integer property given
	// "3.7" keeps only the leading 3.
	virtual void SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const override
	{
		if constexpr (std::is_floating_point_v<T>)
		{
			*static_cast<T*>(Data) = T(FCString::Atod(Value));
		}
		else
		{
			*static_cast<T*>(Data) = T(FCString::Atoi64(Value));
		}
	}
	// Casts straight from T: a float of 2.9 read as a signed integer gives 2, since the conversion
	// truncates toward zero.
	virtual int64 GetSignedIntPropertyValue(const void* Data) const override { return int64(*static_cast<const T*>(Data)); }
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const override { return uint64(*static_cast<const T*>(Data)); }
	virtual double GetFloatingPointPropertyValue(const void* Data) const override { return double(*static_cast<const T*>(Data)); }
	virtual FString GetNumericPropertyValueToString(const void* Data) const override
	{
		if constexpr (std::is_floating_point_v<T>)
		{
			// Floats and doubles both pass through a double into SanitizeFloat.
			return FString::SanitizeFloat(double(*static_cast<const T*>(Data)));
		}
		else
		{
			// Integers are narrowed to int32 and printed with %d; for the uint8 and int32 kinds
			// shown every value survives, e.g. a byte of 200 prints "200".
			return FString::Printf(TEXT("%d"), static_cast<int32>(*static_cast<const T*>(Data)));
		}
	}
};

/** uint8, or an enumeration held in a byte (TEnumAsByte) when Enum is set. */
class COREUOBJECT_API FByteProperty : public TProperty_Numeric<uint8>
{
	// The field class names FNumericProperty as its super: the TProperty_Numeric layers in between
	// are C++ templates, not reflected field classes. The int32, float and double kinds below do
	// the same.
	DECLARE_FIELD(FByteProperty, FNumericProperty)

public:
	using TProperty_Numeric<uint8>::TProperty_Numeric;

	// Null for a plain uint8; when set, the byte holds a value of this enumeration and IsEnum
	// returns true.
	UEnum* Enum = nullptr;

	virtual UEnum* GetIntPropertyEnum() const override { return Enum; }
	virtual bool SameType(const FProperty* Other) const override;
	virtual FString GetCPPType() const override;
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;
};

/** Shared text forms of the plain numeric properties. */
template <typename T>
class TProperty_NumericText : public TProperty_Numeric<T>
{
public:
	using TProperty_Numeric<T>::TProperty_Numeric;

	// Appends the number to ValueStr rather than replacing it; the default value, parent, flags
	// and export scope are ignored, so a value is written even when it equals its default.
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32,
		UObject* = nullptr) const override
	{
		ValueStr += this->GetNumericPropertyValueToString(PropertyValue);
	}

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject*, int32) const override;
};

// These extern template declarations stop each including file from instantiating the classes
// itself; exactly one source file must instantiate them explicitly, or linking fails.
extern template class TProperty_NumericText<int32>;
extern template class TProperty_NumericText<float>;
extern template class TProperty_NumericText<double>;

// The int32, float and double kinds take their value operations and text forms from
// TProperty_NumericText and add only their C++ type name.
class COREUOBJECT_API FIntProperty : public TProperty_NumericText<int32>
{
	DECLARE_FIELD(FIntProperty, FNumericProperty)

public:
	using TProperty_NumericText<int32>::TProperty_NumericText;
	virtual FString GetCPPType() const override { return TEXT("int32"); }
};

class COREUOBJECT_API FFloatProperty : public TProperty_NumericText<float>
{
	DECLARE_FIELD(FFloatProperty, FNumericProperty)

public:
	using TProperty_NumericText<float>::TProperty_NumericText;
	virtual FString GetCPPType() const override { return TEXT("float"); }
};

class COREUOBJECT_API FDoubleProperty : public TProperty_NumericText<double>
{
	DECLARE_FIELD(FDoubleProperty, FNumericProperty)

public:
	using TProperty_NumericText<double>::TProperty_NumericText;
	virtual FString GetCPPType() const override { return TEXT("double"); }
};

/** A native bool. */
class COREUOBJECT_API FBoolProperty : public TProperty<bool, FProperty>
{
	DECLARE_FIELD(FBoolProperty, FProperty)

public:
	using TProperty<bool, FProperty>::TProperty;

	// Always true here: this kind stores a whole C++ bool of sizeof(bool) bytes.
	bool IsNativeBool() const { return true; }
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual FString GetCPPType() const override { return TEXT("bool"); }
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;
};

// Values are FStrings living at the offset, so InitializeValue builds empty strings and
// DestroyValue releases their buffers.
class COREUOBJECT_API FStrProperty : public TProperty<FString, FProperty>
{
	DECLARE_FIELD(FStrProperty, FProperty)

public:
	using TProperty<FString, FProperty>::TProperty;

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual FString GetCPPType() const override { return TEXT("FString"); }
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;
};

class COREUOBJECT_API FNameProperty : public TProperty<FName, FProperty>
{
	DECLARE_FIELD(FNameProperty, FProperty)

public:
	using TProperty<FName, FProperty>::TProperty;

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual FString GetCPPType() const override { return TEXT("FName"); }
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;
};

class COREUOBJECT_API FTextProperty : public TProperty<FText, FProperty>
{
	DECLARE_FIELD(FTextProperty, FProperty)

public:
	using TProperty<FText, FProperty>::TProperty;

	/** Texts are equal when their strings are, case included. */
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual FString GetCPPType() const override { return TEXT("FText"); }
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;
};

/** An enum class value, stored as its underlying integer property. */
class COREUOBJECT_API FEnumProperty : public FProperty
{
	DECLARE_FIELD(FEnumProperty, FProperty)

public:
	// Only the enumeration is given here; the integer that stores the value arrives later through
	// AddCppProperty.
	FEnumProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, UEnum* InEnum);
	virtual ~FEnumProperty() override;

	/** Sets the underlying integer property, which the enum property then owns. */
	void AddCppProperty(FNumericProperty* Inner);

	UEnum* GetEnum() const { return Enum; }
	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }

	// Dereferences UnderlyingProp, which is null until AddCppProperty runs, so that call must come
	// first.
	virtual int32 GetMinAlignment() const override { return UnderlyingProp->GetMinAlignment(); }
	virtual void InitializeValue(void* Dest) const override;
	virtual void DestroyValue(void* Dest) const override;
	virtual void CopyCompleteValue(void* Dest, const void* Src) const override;
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual bool SameType(const FProperty* Other) const override;
	virtual FString GetCPPType() const override;
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;

private:
	UEnum* Enum;
	// Describes the integer in which the enumeration value is actually stored; null until
	// AddCppProperty sets it.
	FNumericProperty* UnderlyingProp = nullptr;
};

/** A value of a reflected structure. */
class COREUOBJECT_API FStructProperty : public FProperty
{
	DECLARE_FIELD(FStructProperty, FProperty)

public:
	FStructProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, UScriptStruct* InStruct);

	// The reflected structure whose instances this property holds.
	UScriptStruct* Struct;

	virtual int32 GetMinAlignment() const override;
	virtual void InitializeValue(void* Dest) const override;
	virtual void DestroyValue(void* Dest) const override;
	virtual void CopyCompleteValue(void* Dest, const void* Src) const override;
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual bool SameType(const FProperty* Other) const override;
	virtual FString GetCPPType() const override;
	virtual bool ContainsObjectReference() const override;
	virtual void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;
};

/** The operations on TArray<T> values of one element type T. */
struct FArrayPropertyOps
{
	// Byte size of the TArray object itself, not of its elements.
	int32 ArraySize;
	int32 ArrayAlignment;
	// Size of one element; element i starts at GetData() + i * ElementSize, e.g. the third int32
	// at byte 8.
	int32 ElementSize;
	// Construct placement-news an empty array into raw storage, while Copy assigns, so Copy's Dest
	// must already be constructed.
	void (*Construct)(void* Array);
	void (*Destruct)(void* Array);
	void (*Copy)(void* Dest, const void* Src);
	int32 (*Num)(const void* Array);
	// Returns the start of the element buffer as bytes, so callers step through it with
	// ElementSize.
	uint8* (*GetData)(void* Array);
	/** Grows with default-constructed elements or shrinks from the end. */
	void (*SetNum)(void* Array, int32 NewNum);
	// Inserts Count default-constructed elements starting at Index.
	void (*InsertDefaulted)(void* Array, int32 Index, int32 Count);
	void (*RemoveAt)(void* Array, int32 Index, int32 Count);
};

// Builds the operation table for one element type; each lambda has no captures, so it converts to
// the plain function pointer its field expects.
template <typename ElementType>
struct TArrayPropertyOps
{
	using ArrayType = TArray<ElementType>;

	// constexpr, so a table can be made at compile time and kept in a static that an
	// FArrayProperty points at.
	static constexpr FArrayPropertyOps Make()
	{
		// Aggregate initialization is positional: the three sizes and the functions must follow
		// the field order of FArrayPropertyOps, and swapping two of the int32 sizes would still
		// compile.
		return FArrayPropertyOps{
			int32(sizeof(ArrayType)),
			int32(alignof(ArrayType)),
			int32(sizeof(ElementType)),
			[](void* Array) { new (Array) ArrayType(); },
			[](void* Array) { static_cast<ArrayType*>(Array)->~ArrayType(); },
			[](void* Dest, const void* Src) { *static_cast<ArrayType*>(Dest) = *static_cast<const ArrayType*>(Src); },
			[](const void* Array) { return static_cast<const ArrayType*>(Array)->Num(); },
			[](void* Array) { return reinterpret_cast<uint8*>(static_cast<ArrayType*>(Array)->GetData()); },
			[](void* Array, int32 NewNum) { static_cast<ArrayType*>(Array)->SetNum(NewNum); },
			[](void* Array, int32 Index, int32 Count) {
				ArrayType& Target = *static_cast<ArrayType*>(Array);
				// Inserts one defaulted element at a time at the same Index; each pushes the
				// earlier ones right, which is harmless since all are equal but shifts the tail
				// Count times. A Count of 0 or less inserts nothing.
				for (int32 Added = 0; Added < Count; ++Added)
				{
					Target.Insert(ElementType(), Index);
				}
			},
			[](void* Array, int32 Index, int32 Count) { static_cast<ArrayType*>(Array)->RemoveAt(Index, Count); },
		};
	}
};

/** A TArray value; Inner describes the elements. */
class COREUOBJECT_API FArrayProperty : public FProperty
{
	DECLARE_FIELD(FArrayProperty, FProperty)

public:
	// The property holds the operation table by pointer (ArrayOps), so the table must outlive the
	// property.
	FArrayProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset,
		const FArrayPropertyOps* InArrayOps);
	virtual ~FArrayProperty() override;

	// Describes each element; it starts null and must be set before elements are handled.
	FProperty* Inner = nullptr;
	const FArrayPropertyOps* ArrayOps;

	void AddCppProperty(FProperty* Property);

	// Alignment of the TArray object, taken from the operation table rather than from Inner.
	virtual int32 GetMinAlignment() const override { return ArrayOps->ArrayAlignment; }
	virtual void InitializeValue(void* Dest) const override;
	virtual void DestroyValue(void* Dest) const override;
	virtual void CopyCompleteValue(void* Dest, const void* Src) const override;
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual bool SameType(const FProperty* Other) const override;
	virtual FString GetCPPType() const override;
	virtual bool ContainsObjectReference() const override;
	virtual void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;
};

/** Access to the elements of one array value through its property. */
class COREUOBJECT_API FScriptArrayHelper
{
public:
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray);

	// Every query and change on the helper goes through a function pointer of the operation table.
	int32 Num() const { return Ops->Num(Array); }
	// Checks against the current count each time, so an index valid before RemoveValues may not be
	// valid after.
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	uint8* GetRawPtr(int32 Index = 0);
	/** Sets the number of elements; new ones are default-constructed. */
	void Resize(int32 NewNum) { Ops->SetNum(Array, NewNum); }
	// Adds one element through AddValues and returns its result.
	int32 AddValue() { return AddValues(1); }
	int32 AddValues(int32 Count);
	// Count defaults to 1; the new elements are default-constructed and the elements from Index on
	// move back by Count.
	void InsertValues(int32 Index, int32 Count = 1) { Ops->InsertDefaulted(Array, Index, Count); }
	// Removes Count elements starting at Index; later elements move forward to close the gap.
	void RemoveValues(int32 Index, int32 Count = 1) { Ops->RemoveAt(Array, Index, Count); }
	// Sets the count to 0 through SetNum, destroying every element.
	void EmptyValues() { Ops->SetNum(Array, 0); }

private:
	const FArrayPropertyOps* Ops;
	FProperty* InnerProperty;
	// Address of the array value worked on; the helper holds only this address and does not own
	// the array.
	void* Array;
};

/** A reference to an object: T*, TObjectPtr<T>, or a class for FClassProperty. */
class COREUOBJECT_API FObjectPropertyBase : public FProperty
{
	DECLARE_FIELD(FObjectPropertyBase, FProperty)

public:
	// The element size comes from the subclass: through TProperty, FObjectProperty passes
	// sizeof(UObject*) and FSoftObjectProperty sizeof(FSoftObjectPtr).
	FObjectPropertyBase(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, int32 InElementSize);

	/** The class the referenced object must be of. */
	UClass* PropertyClass = nullptr;

	// Virtual because each subclass stores the reference in a different C++ type; these take the
	// address of the value, the _InContainer forms below that of the container.
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const = 0;
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const = 0;
	UObject* GetObjectPropertyValue_InContainer(const void* ContainerAddress, int32 ArrayIndex = 0) const
	{
		return GetObjectPropertyValue(ContainerPtrToValuePtr<void>(ContainerAddress, ArrayIndex));
	}
	void SetObjectPropertyValue_InContainer(void* ContainerAddress, UObject* Value, int32 ArrayIndex = 0) const
	{
		SetObjectPropertyValue(ContainerPtrToValuePtr<void>(ContainerAddress, ArrayIndex), Value);
	}

	virtual bool SameType(const FProperty* Other) const override;
};

// TProperty with UObject* gives this kind an element size of sizeof(UObject*) and value operations
// that copy the raw pointer.
class COREUOBJECT_API FObjectProperty : public TProperty<UObject*, FObjectPropertyBase>
{
	DECLARE_FIELD(FObjectProperty, FObjectPropertyBase)

public:
	FObjectProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, UClass* InClass);

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	virtual FString GetCPPType() const override;
	// True, so the garbage collector visits these values through CollectReferences.
	virtual bool ContainsObjectReference() const override { return true; }
	virtual void CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const override;
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;
};

/** A class reference: UClass* or TSubclassOf<MetaClass>. */
class COREUOBJECT_API FClassProperty : public FObjectProperty
{
	DECLARE_FIELD(FClassProperty, FObjectProperty)

public:
	FClassProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, UClass* InMetaClass);

	/** The class the referenced class must derive from. */
	UClass* MetaClass;

	virtual bool SameType(const FProperty* Other) const override;
	virtual FString GetCPPType() const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;
};

/** A soft reference: TSoftObjectPtr<T>, a path that loads on demand. */
class COREUOBJECT_API FSoftObjectProperty : public TProperty<FSoftObjectPtr, FObjectPropertyBase>
{
	// Its value is an FSoftObjectPtr; neither it nor FObjectPropertyBase overrides
	// ContainsObjectReference, so it stays false and these values are not reported as object
	// references.
	DECLARE_FIELD(FSoftObjectProperty, FObjectPropertyBase)

public:
	FSoftObjectProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, UClass* InClass);

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	/** The object when it is loaded; never loads. */
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	virtual FString GetCPPType() const override;
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;
};

/** A single-cast dynamic delegate. */
class COREUOBJECT_API FDelegateProperty : public TProperty<FScriptDelegate, FProperty>
{
	// Stores an FScriptDelegate; ContainsObjectReference is not overridden, so it keeps
	// FProperty's false.
	DECLARE_FIELD(FDelegateProperty, FProperty)

public:
	FDelegateProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, UFunction* InSignatureFunction);

	UFunction* SignatureFunction;

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual FString GetCPPType() const override;
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;
};

/** A multicast dynamic delegate. */
class COREUOBJECT_API FMulticastDelegateProperty : public FProperty
{
	// Abstract: the storage type is left to subclasses, so callers reach the delegate only through
	// the virtual get, add, remove and clear operations.
	DECLARE_FIELD(FMulticastDelegateProperty, FProperty)

public:
	FMulticastDelegateProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, int32 InElementSize);

	UFunction* SignatureFunction = nullptr;

	// Gives read-only access; changes go through AddDelegate, RemoveDelegate and ClearDelegate.
	virtual const FMulticastScriptDelegate* GetMulticastDelegate(const void* PropertyValue) const = 0;
	// ScriptDelegate is taken by value, so the call receives its own copy to add.
	virtual void AddDelegate(FScriptDelegate ScriptDelegate, UObject* Parent, void* PropertyValue) const = 0;
	virtual void RemoveDelegate(const FScriptDelegate& ScriptDelegate, UObject* Parent, void* PropertyValue) const = 0;
	virtual void ClearDelegate(UObject* Parent, void* PropertyValue) const = 0;
};

/** A multicast dynamic delegate held in the object (DECLARE_DYNAMIC_MULTICAST_DELEGATE). */
class COREUOBJECT_API FMulticastInlineDelegateProperty : public TProperty<FMulticastScriptDelegate, FMulticastDelegateProperty>
{
	// Stores an FMulticastScriptDelegate directly at the offset, with the element size of that
	// type.
	DECLARE_FIELD(FMulticastInlineDelegateProperty, FMulticastDelegateProperty)

public:
	FMulticastInlineDelegateProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset,
		UFunction* InSignatureFunction);

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual FString GetCPPType() const override;
	virtual const FMulticastScriptDelegate* GetMulticastDelegate(const void* PropertyValue) const override;
	virtual void AddDelegate(FScriptDelegate ScriptDelegate, UObject* Parent, void* PropertyValue) const override;
	virtual void RemoveDelegate(const FScriptDelegate& ScriptDelegate, UObject* Parent, void* PropertyValue) const override;
	virtual void ClearDelegate(UObject* Parent, void* PropertyValue) const override;
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags) const override;
};

/** Whether TFieldIterator walks into the super structures. */
namespace EFieldIteratorFlags
{
	enum SuperClassFlags
	{
		// ExcludeSuper is 0 and IncludeSuper 1; only IncludeSuper lets the iterator continue into
		// super structures.
		ExcludeSuper = 0,
		IncludeSuper,
	};
}

/**
 * Iterates the fields of type FieldType of a structure: properties (FProperty and kinds) or
 * functions (UFunction). Own fields come first in declaration order, then those of the supers.
 */
template <typename FieldType>
class TFieldIterator
{
	// True for FField kinds such as properties, false for UField kinds such as UFunction; it picks
	// which chain, ChildProperties or Children, is walked.
	static constexpr bool bIsProperty = std::is_base_of_v<FField, FieldType>;
	using FFieldBase = std::conditional_t<bIsProperty, FField, UField>;

public:
	// A null structure gives an iterator already at its end. SkipToMatch runs in the body, after
	// every member is initialized, because it reads bIncludeSuper.
	explicit TFieldIterator(const UStruct* InStruct,
		EFieldIteratorFlags::SuperClassFlags InSuperClassFlags = EFieldIteratorFlags::IncludeSuper)
		: Struct(InStruct)
		, Field(InStruct ? FirstOf(InStruct) : nullptr)
		, bIncludeSuper(InSuperClassFlags == EFieldIteratorFlags::IncludeSuper)
	{
		SkipToMatch();
	}

	explicit operator bool() const { return Field != nullptr; }
	bool operator!() const { return Field == nullptr; }
	// The iterator must not be at its end, since Field->Next is read without a check.
	TFieldIterator& operator++()
	{
		Field = Field->Next;
		SkipToMatch();
		return *this;
	}
	// The static_cast holds because SkipToMatch stops only on fields that pass Matches.
	FieldType* operator*() const { return static_cast<FieldType*>(Field); }
	FieldType* operator->() const { return static_cast<FieldType*>(Field); }
	/** The structure that declares the current field. */
	const UStruct* GetStruct() const { return Struct; }

	// Compares only the current field, so two finished iterators are equal whatever structure they
	// began on.
	bool operator==(const TFieldIterator& Other) const { return Field == Other.Field; }

private:
	// Head of one structure's chain: FField nodes from ChildProperties or UField nodes from
	// Children, both linked through Next.
	static FFieldBase* FirstOf(const UStruct* InStruct)
	{
		if constexpr (bIsProperty)
		{
			return InStruct->ChildProperties;
		}
		else
		{
			return InStruct->Children;
		}
	}

	// IsA also accepts subclasses, so a TFieldIterator<FNumericProperty> visits FIntProperty,
	// FFloatProperty and FByteProperty fields.
	static bool Matches(FFieldBase* Candidate)
	{
		if constexpr (bIsProperty)
		{
			return Candidate->IsA(FieldType::StaticClass());
		}
		else
		{
			return Candidate->IsA(FieldType::StaticClass());
		}
	}

	// Moves to the next matching field, climbing to the super structure when the current chain
	// runs out. For a class B derived from A, where B declares X and A declares Y, iteration
	// yields X, then Y with GetStruct returning A.
	void SkipToMatch()
	{
		for (;;)
		{
			while (Field && !Matches(Field))
			{
				Field = Field->Next;
			}
			// Stops when a match is found, when supers are excluded, or when no structure is left
			// to climb from.
			if (Field || !bIncludeSuper || !Struct)
			{
				return;
			}
			// Past the last super Struct becomes null, so GetStruct returns null once an iteration
			// that includes supers has finished.
			Struct = Struct->GetSuperStruct();
			if (!Struct)
			{
				return;
			}
			// Restarts at the head of the super structure's own chain, so its fields come after
			// all of the derived structure's.
			Field = FirstOf(Struct);
		}
	}

	const UStruct* Struct;
	FFieldBase* Field;
	bool bIncludeSuper;
};

/** TFieldIterator for range-based for loops. */
template <typename FieldType>
struct TFieldRange
{
	explicit TFieldRange(const UStruct* InStruct,
		EFieldIteratorFlags::SuperClassFlags InSuperClassFlags = EFieldIteratorFlags::IncludeSuper)
		: Begin(InStruct, InSuperClassFlags)
	{
	}

	// An empty end marker: the loop ends when the iterator converts to false, not by comparing
	// positions.
	struct FSentinel
	{
	};
	struct FIterator
	{
		TFieldIterator<FieldType> It;
		FieldType* operator*() const { return *It; }
		FIterator& operator++()
		{
			++It;
			return *this;
		}
		// True while fields remain, which is what range-based for needs in order to keep looping.
		bool operator!=(FSentinel) const { return static_cast<bool>(It); }
	};

	// Copies Begin, so each loop starts from the first field and the same range can be walked more
	// than once.
	FIterator begin() const { return FIterator{Begin}; }
	FSentinel end() const { return {}; }

private:
	TFieldIterator<FieldType> Begin;
};

/** What kind of edit a property change was. */
namespace EPropertyChangeType
{
	// Bit flags, so one change type can combine kinds: ValueSet | Interactive is 16 + 64 = 80.
	typedef uint32 Type;
	inline constexpr Type Unspecified = 1 << 0;
	inline constexpr Type ArrayAdd = 1 << 1;
	inline constexpr Type ArrayRemove = 1 << 2;
	inline constexpr Type ArrayClear = 1 << 3;
	inline constexpr Type ValueSet = 1 << 4;
	inline constexpr Type Duplicate = 1 << 5;
	inline constexpr Type Interactive = 1 << 6;
}

/** Tells an object which property the editor changed: the innermost one and the object's member holding it. */
struct FPropertyChangedEvent
{
	// MemberProperty starts equal to Property; for a change inside a structure, the caller then
	// sets the object's member with SetActiveMemberProperty.
	explicit FPropertyChangedEvent(FProperty* InProperty, EPropertyChangeType::Type InChangeType = EPropertyChangeType::Unspecified)
		: Property(InProperty)
		, MemberProperty(InProperty)
		, ChangeType(InChangeType)
	{
	}

	void SetActiveMemberProperty(FProperty* InActiveMemberProperty) { MemberProperty = InActiveMemberProperty; }
	// Returns a default-constructed FName when the property is null.
	FName GetPropertyName() const { return Property ? Property->GetFName() : FName(); }
	FName GetMemberPropertyName() const { return MemberProperty ? MemberProperty->GetFName() : FName(); }

	/** The property that changed; inside a structure, the structure's member. */
	FProperty* Property;
	/** The property of the edited object that holds the change. */
	FProperty* MemberProperty;
	// Defaults to Unspecified and may hold several EPropertyChangeType bits at once.
	EPropertyChangeType::Type ChangeType;
};
