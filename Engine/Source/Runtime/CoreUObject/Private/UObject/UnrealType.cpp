/*
 * Implements the property types that describe fields of reflected classes and structures. Each
 * type knows how to initialize, destroy, copy and compare a value at a given address, how to
 * report its object references, how to spell its C++ type, and how to turn the value into text and
 * back. Text import enters through ImportText_Direct, which rejects a null buffer and then calls
 * the type's ImportText_Internal. Each import returns the position after what it read, or null on
 * failure. Structures and arrays write "(a,b)" lists and handle their members with PPF_Delimited,
 * which makes scalars stop at ',' or ')' and makes text values quoted on export.
 */
#include "UObject/UnrealType.h"

#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <charconv>
#include <limits>
#include <string>

IMPLEMENT_FIELD(FProperty)
IMPLEMENT_FIELD(FNumericProperty)
IMPLEMENT_FIELD(FByteProperty)
IMPLEMENT_FIELD(FIntProperty)
IMPLEMENT_FIELD(FFloatProperty)
IMPLEMENT_FIELD(FDoubleProperty)
IMPLEMENT_FIELD(FBoolProperty)
IMPLEMENT_FIELD(FStrProperty)
IMPLEMENT_FIELD(FNameProperty)
IMPLEMENT_FIELD(FTextProperty)
IMPLEMENT_FIELD(FEnumProperty)
IMPLEMENT_FIELD(FStructProperty)
IMPLEMENT_FIELD(FArrayProperty)
IMPLEMENT_FIELD(FObjectPropertyBase)
IMPLEMENT_FIELD(FObjectProperty)
IMPLEMENT_FIELD(FClassProperty)
IMPLEMENT_FIELD(FSoftObjectProperty)
IMPLEMENT_FIELD(FDelegateProperty)
IMPLEMENT_FIELD(FMulticastDelegateProperty)
IMPLEMENT_FIELD(FMulticastInlineDelegateProperty)

namespace
{
	bool IsSpace(TCHAR Char)
	{
		// Only these four characters count as space; any other character is kept as part of a
		// value.
		return Char == TEXT(' ') || Char == TEXT('\t') || Char == TEXT('\r') || Char == TEXT('\n');
	}

	const TCHAR* SkipSpace(const TCHAR* Buffer)
	{
		while (IsSpace(*Buffer))
		{
			++Buffer;
		}
		return Buffer;
	}

	/**
	 * After one item of a parenthesised list (null when the item failed): the position past ")" with bOutClosed set,
	 * past "," for the next item, or null for anything else.
	 */
	const TCHAR* ReadListSeparator(const TCHAR* Buffer, bool& bOutClosed)
	{
		// bOutClosed is cleared first, so a caller sees false whenever null comes back.
		bOutClosed = false;
		if (!Buffer)
		{
			return nullptr;
		}
		Buffer = SkipSpace(Buffer);
		if (*Buffer == TEXT(')'))
		{
			bOutClosed = true;
			return Buffer + 1;
		}
		// A space-separated item fails: for "1 2)" the item "1" is followed by '2', which is
		// neither ',' nor ')'.
		return *Buffer == TEXT(',') ? Buffer + 1 : nullptr;
	}

	/**
	 * Reads one text value: a quoted string with \" \\ \n \t \r escapes, or bare text up to the end
	 * (or, inside a structure or array, up to ',' or ')'), trimmed. Returns null on a bad quote.
	 */
	const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out, bool bDelimited, bool* bOutQuoted = nullptr)
	{
		// Out is emptied first, so the result holds only this token and never text from an earlier
		// call.
		Out.Empty();
		Buffer = SkipSpace(Buffer);
		if (bOutQuoted)
		{
			*bOutQuoted = *Buffer == TEXT('"');
		}
		if (*Buffer == TEXT('"'))
		{
			++Buffer;
			while (*Buffer && *Buffer != TEXT('"'))
			{
				if (*Buffer == TEXT('\\'))
				{
					++Buffer;
					switch (*Buffer)
					{
						case TEXT('n'):
							Out.AppendChar(TEXT('\n'));
							break;
						case TEXT('t'):
							Out.AppendChar(TEXT('\t'));
							break;
						case TEXT('r'):
							Out.AppendChar(TEXT('\r'));
							break;
						case 0:
							return nullptr;
						default:
							Out.AppendChar(*Buffer);
							break;
					}
					++Buffer;
					continue;
				}
				Out.AppendChar(*Buffer++);
			}
			// Text after the closing quote is not checked here; the caller's separator test
			// rejects it. A quote with no closing quote fails.
			return *Buffer == TEXT('"') ? Buffer + 1 : nullptr;
		}
		const TCHAR* Start = Buffer;
		// With bDelimited, "  Red , Blue)" gives "Red" and returns at the ','. A quote inside bare
		// text is an ordinary character.
		while (*Buffer && !(bDelimited && (*Buffer == TEXT(',') || *Buffer == TEXT(')'))))
		{
			++Buffer;
		}
		const TCHAR* End = Buffer;
		while (End > Start && IsSpace(End[-1]))
		{
			--End;
		}
		Out = FString(int32(End - Start), Start);
		// The returned position is the delimiter itself, not the character past it, so
		// ReadListSeparator can see it.
		return Buffer;
	}

	void AppendQuoted(FString& Out, const FString& Value)
	{
		// The characters escaped here are exactly those that ReadToken turns back, so a quoted
		// export reads back to the same string: a"b is written as "a\"b".
		Out.AppendChar(TEXT('"'));
		for (TCHAR Char : Value)
		{
			switch (Char)
			{
				case TEXT('"'):
					Out += TEXT("\\\"");
					break;
				case TEXT('\\'):
					Out += TEXT("\\\\");
					break;
				case TEXT('\n'):
					Out += TEXT("\\n");
					break;
				case TEXT('\t'):
					Out += TEXT("\\t");
					break;
				case TEXT('\r'):
					Out += TEXT("\\r");
					break;
				default:
					Out.AppendChar(Char);
					break;
			}
		}
		Out.AppendChar(TEXT('"'));
	}

	void AppendText(FString& Out, const FString& Value, int32 PortFlags)
	{
		// Quoting keeps a ',' or ')' inside the value from ending the item when the value sits in
		// a structure or array.
		if (PortFlags & PPF_Delimited)
		{
			AppendQuoted(Out, Value);
		}
		else
		{
			Out += Value;
		}
	}

	/** The whole token as a number in the C locale, or false. */
	template <typename T>
	bool ParseNumber(const FString& Token, T& OutValue)
	{
		std::string Ascii;
		for (TCHAR Char : Token)
		{
			// Any character outside ASCII fails at once. The rest are narrowed to char so that
			// std::from_chars can read them.
			if (Char > 127)
			{
				return false;
			}
			Ascii.push_back(static_cast<char>(Char));
		}
		const char* Begin = Ascii.data();
		const char* End = Ascii.data() + Ascii.size();
		// std::from_chars does not accept a leading '+', so it is skipped here. A lone "+" leaves
		// an empty range and fails.
		if (Begin != End && *Begin == '+')
		{
			++Begin;
		}
		if constexpr (std::is_floating_point_v<T>)
		{
			double Value = 0.0;
			// Floating values are parsed as double, then converted to T. The whole token must be
			// used: "1.5x" stops before 'x' and fails.
			const std::from_chars_result Result = std::from_chars(Begin, End, Value);
			OutValue = T(Value);
			return Begin != End && Result.ec == std::errc() && Result.ptr == End;
		}
		else
		{
			int64 Value = 0;
			const std::from_chars_result Result = std::from_chars(Begin, End, Value);
			// Integers are parsed as int64 and then checked against T's range: for uint8, "300"
			// and "-1" fail, and "0x10" fails because parsing stops at 'x'.
			if (Begin == End || Result.ec != std::errc() || Result.ptr != End || Value < int64(std::numeric_limits<T>::min()) ||
				Value > int64(std::numeric_limits<T>::max()))
			{
				return false;
			}
			OutValue = T(Value);
			return true;
		}
	}

	/** "Class'/Path.Object'" to "/Path.Object". */
	FString StripClassWrapper(const FString& Text)
	{
		int32 Quote = INDEX_NONE;
		// For "Class'/Path.Object'", the first quote is at index 5 and the length is 19, so Mid(6,
		// 12) gives "/Path.Object". Text whose only quote is the last character comes back
		// unchanged.
		if (Text.EndsWith(TEXT("'")) && Text.FindChar(TEXT('\''), Quote) && Quote < Text.Len() - 1)
		{
			return Text.Mid(Quote + 1, Text.Len() - Quote - 2);
		}
		return Text;
	}

	FString ClassPrefix(const UClass* Class)
	{
		// Walks up the superclass chain. The result is "A" if any ancestor is named Actor and has
		// an outer named /Script/Engine, and "U" otherwise.
		for (const UClass* It = Class; It; It = It->GetSuperClass())
		{
			if (It->GetFName() == FName(TEXT("Actor")) && It->GetOuter() &&
				It->GetOuter()->GetFName() == FName(TEXT("/Script/Engine")))
			{
				return TEXT("A");
			}
		}
		return TEXT("U");
	}
}

// FProperty

FProperty::FProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, int32 InElementSize)
	: FField(InOwner, InName)
	, ElementSize(InElementSize)
	, PropertyFlags(InFlags)
	, Offset_Internal(InOffset)
{
}

void FProperty::ClearValue(void* Data) const
{
	// The value is destroyed before it is set up again, so it must already hold an initialized
	// value when this is called.
	DestroyValue(Data);
	InitializeValue(Data);
}

const TCHAR* FProperty::ImportText_Direct(const TCHAR* Buffer, void* PropertyPtr, UObject* OwnerObject, int32 PortFlags,
	FOutputDevice*) const
{
	// A null buffer from an earlier failed step is passed on as failure without being read.
	if (!Buffer)
	{
		return nullptr;
	}
	return ImportText_Internal(Buffer, PropertyPtr, OwnerObject, PortFlags);
}

bool FProperty::SameType(const FProperty* Other) const
{
	// Compares only the field class; subclasses add their own checks on enum, struct or class. A
	// null Other gives false.
	return Other && GetClass() == Other->GetClass();
}

void FProperty::CollectReferences(void*, FReferenceCollector&, const UObject*) const
{
}

// Numbers

template <typename T>
const TCHAR* TProperty_NumericText<T>::ImportText_Internal(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags) const
{
	// The destination is written only after the whole token parses, so a failed import leaves the
	// old value in place.
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, (PortFlags & PPF_Delimited) != 0);
	T Value{};
	if (!End || !ParseNumber(Token, Value))
	{
		return nullptr;
	}
	*static_cast<T*>(Data) = Value;
	return End;
}

// These explicit instantiations give the int32, float and double properties their text import.
template class TProperty_NumericText<int32>;
template class TProperty_NumericText<float>;
template class TProperty_NumericText<double>;

bool FByteProperty::SameType(const FProperty* Other) const
{
	// The static_cast is sound because the base check has already shown that Other has the same
	// field class.
	return FProperty::SameType(Other) && static_cast<const FByteProperty*>(Other)->Enum == Enum;
}

FString FByteProperty::GetCPPType() const
{
	return Enum ? FString(TEXT("TEnumAsByte<")) + Enum->CppType + TEXT(">") : FString(TEXT("uint8"));
}

void FByteProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	const uint8 Value = *static_cast<const uint8*>(PropertyValue);
	if (Enum)
	{
		// With an enum, the entry's name is exported instead of the number.
		ValueStr += Enum->GetNameStringByValue(Value);
	}
	else
	{
		ValueStr += FString::FromInt(Value);
	}
}

const TCHAR* FByteProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, (PortFlags & PPF_Delimited) != 0);
	if (!End)
	{
		return nullptr;
	}
	if (Enum)
	{
		// Names are looked up in the enum. INDEX_NONE and any value outside 0..255 are rejected,
		// because only one byte is stored; a value of 256 fails.
		const int64 Value = Enum->GetValueByNameString(Token);
		if (Value == INDEX_NONE || Value < 0 || Value > 255)
		{
			return nullptr;
		}
		*static_cast<uint8*>(Data) = uint8(Value);
		return End;
	}
	uint8 Value = 0;
	// Without an enum, ParseNumber's range check limits the value to 0..255.
	if (!ParseNumber(Token, Value))
	{
		return nullptr;
	}
	*static_cast<uint8*>(Data) = Value;
	return End;
}

// Bool

bool FBoolProperty::Identical(const void* A, const void* B, uint32) const
{
	return *static_cast<const bool*>(A) == *static_cast<const bool*>(B);
}

void FBoolProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	// Export writes "True" or "False"; import accepts the spellings checked below.
	ValueStr += *static_cast<const bool*>(PropertyValue) ? TEXT("True") : TEXT("False");
}

const TCHAR* FBoolProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, (PortFlags & PPF_Delimited) != 0);
	if (!End)
	{
		return nullptr;
	}
	// Any other token fails and leaves the bool unchanged.
	if (Token == TEXT("true") || Token == TEXT("yes") || Token == TEXT("1"))
	{
		*static_cast<bool*>(Data) = true;
	}
	else if (Token == TEXT("false") || Token == TEXT("no") || Token == TEXT("0"))
	{
		*static_cast<bool*>(Data) = false;
	}
	else
	{
		return nullptr;
	}
	return End;
}

// Strings, names, texts

bool FStrProperty::Identical(const void* A, const void* B, uint32) const
{
	return static_cast<const FString*>(A)->Equals(*static_cast<const FString*>(B), ESearchCase::CaseSensitive);
}

void FStrProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	AppendText(ValueStr, *static_cast<const FString*>(PropertyValue), PortFlags);
}

const TCHAR* FStrProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags) const
{
	if (!(PortFlags & PPF_Delimited) && *SkipSpace(Buffer) != TEXT('"'))
	{
		// Outside a structure the whole text is the string, spaces included.
		*static_cast<FString*>(Data) = FString(Buffer);
		// The whole rest of the text is taken, leading spaces included, since Buffer was not
		// advanced. The returned position is the terminator.
		return Buffer + FCString::Strlen(Buffer);
	}
	FString Token;
	// Quoted or delimited text goes through ReadToken, and the string is written only on success.
	const TCHAR* End = ReadToken(Buffer, Token, (PortFlags & PPF_Delimited) != 0);
	if (End)
	{
		*static_cast<FString*>(Data) = MoveTemp(Token);
	}
	return End;
}

bool FNameProperty::Identical(const void* A, const void* B, uint32) const
{
	return *static_cast<const FName*>(A) == *static_cast<const FName*>(B);
}

void FNameProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	// The name is exported as its string and quoted inside a structure or array.
	AppendText(ValueStr, static_cast<const FName*>(PropertyValue)->ToString(), PortFlags);
}

const TCHAR* FNameProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, (PortFlags & PPF_Delimited) != 0);
	if (End)
	{
		*static_cast<FName*>(Data) = FName(Token);
	}
	return End;
}

bool FTextProperty::Identical(const void* A, const void* B, uint32) const
{
	// Texts are compared by their display strings, character for character.
	return static_cast<const FText*>(A)->ToString().Equals(static_cast<const FText*>(B)->ToString(), ESearchCase::CaseSensitive);
}

void FTextProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	AppendText(ValueStr, static_cast<const FText*>(PropertyValue)->ToString(), PortFlags);
}

const TCHAR* FTextProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags) const
{
	FString Value;
	const TCHAR* End;
	// Follows the same rule as string import: unquoted text outside a structure is taken whole.
	if (!(PortFlags & PPF_Delimited) && *SkipSpace(Buffer) != TEXT('"'))
	{
		Value = FString(Buffer);
		End = Buffer + FCString::Strlen(Buffer);
	}
	else
	{
		End = ReadToken(Buffer, Value, (PortFlags & PPF_Delimited) != 0);
	}
	if (End)
	{
		*static_cast<FText*>(Data) = FText::FromString(MoveTemp(Value));
	}
	return End;
}

// Enum

FEnumProperty::FEnumProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, UEnum* InEnum)
	: FProperty(InOwner, InName, InFlags, InOffset, 0)
	, Enum(InEnum)
{
}

FEnumProperty::~FEnumProperty()
{
	// UnderlyingProp is owned by this property and deleted with it.
	delete UnderlyingProp;
}

void FEnumProperty::AddCppProperty(FNumericProperty* Inner)
{
	// Takes exactly one integer property, once. ElementSize comes from it because the constructor
	// passed 0.
	check(!UnderlyingProp && Inner && Inner->IsInteger());
	UnderlyingProp = Inner;
	ElementSize = Inner->ElementSize;
}

void FEnumProperty::InitializeValue(void* Dest) const
{
	// Every value operation goes to UnderlyingProp, so AddCppProperty must have run before any
	// value is touched.
	UnderlyingProp->InitializeValue(Dest);
}

void FEnumProperty::DestroyValue(void* Dest) const
{
	UnderlyingProp->DestroyValue(Dest);
}

void FEnumProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	UnderlyingProp->CopyCompleteValue(Dest, Src);
}

bool FEnumProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return UnderlyingProp->Identical(A, B, PortFlags);
}

bool FEnumProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FEnumProperty*>(Other)->Enum == Enum;
}

FString FEnumProperty::GetCPPType() const
{
	return Enum ? Enum->CppType : FString(TEXT("uint8"));
}

void FEnumProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	// The stored integer is read through the underlying property, at whatever width it has, and
	// exported as the enum entry's name.
	ValueStr += Enum->GetNameStringByValue(UnderlyingProp->GetSignedIntPropertyValue(PropertyValue));
}

const TCHAR* FEnumProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, (PortFlags & PPF_Delimited) != 0);
	if (!End)
	{
		return nullptr;
	}
	// Looks up name, then index, then value, and writes the value through the underlying property
	// so that its storage width is respected. An unknown name fails.
	const int32 Index = Enum->GetIndexByNameString(Token);
	if (Index == INDEX_NONE)
	{
		return nullptr;
	}
	UnderlyingProp->SetIntPropertyValue(Data, Enum->GetValueByIndex(Index));
	return End;
}

// Struct

FStructProperty::FStructProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, UScriptStruct* InStruct)
	: FProperty(InOwner, InName, InFlags, InOffset, InStruct->GetStructureSize())
	, Struct(InStruct)
{
}

int32 FStructProperty::GetMinAlignment() const
{
	return Struct->GetMinAlignment();
}

void FStructProperty::InitializeValue(void* Dest) const
{
	// Passes ArrayDim as the count of consecutive values to set up.
	Struct->InitializeStruct(Dest, ArrayDim);
}

void FStructProperty::DestroyValue(void* Dest) const
{
	Struct->DestroyStruct(Dest, ArrayDim);
}

void FStructProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	Struct->CopyScriptStruct(Dest, Src, ArrayDim);
}

bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// The comparison of members is left to the structure.
	return Struct->CompareScriptStruct(A, B, PortFlags);
}

bool FStructProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FStructProperty*>(Other)->Struct == Struct;
}

FString FStructProperty::GetCPPType() const
{
	// The type is "F" followed by the structure's name.
	return FString(TEXT("F")) + Struct->GetName();
}

bool FStructProperty::ContainsObjectReference() const
{
	// True if any member reports an object reference; members that are structures or arrays answer
	// through their own ContainsObjectReference.
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		if (It->ContainsObjectReference())
		{
			return true;
		}
	}
	return false;
}

void FStructProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	Struct->CollectReferences(Value, Collector, ReferencingObject);
}

void FStructProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32, UObject*) const
{
	// The output is "(X=1,Y=2)" with no spaces, and an empty structure gives "()". Members are
	// written with PPF_Delimited, so their strings come out quoted.
	ValueStr.AppendChar(TEXT('('));
	bool bFirst = true;
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		if (!bFirst)
		{
			ValueStr.AppendChar(TEXT(','));
		}
		bFirst = false;
		ValueStr += It->GetName() + TEXT("=");
		It->ExportTextItem_Direct(ValueStr, It->ContainerPtrToValuePtr<void>(PropertyValue), nullptr, Parent, PPF_Delimited);
	}
	ValueStr.AppendChar(TEXT(')'));
}

const TCHAR* FStructProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32) const
{
	Buffer = SkipSpace(Buffer);
	// The text must start with '(' after any spaces. Otherwise the import fails.
	if (*Buffer++ != TEXT('('))
	{
		return nullptr;
	}
	Buffer = SkipSpace(Buffer);
	// "()" is accepted and leaves every member unchanged.
	if (*Buffer == TEXT(')'))
	{
		return Buffer + 1;
	}
	for (;;)
	{
		const TCHAR* NameStart = SkipSpace(Buffer);
		const TCHAR* NameEnd = NameStart;
		// A member name ends at '=', a space or the end of text, so "(X = 1)" reads the name "X".
		while (*NameEnd && *NameEnd != TEXT('=') && !IsSpace(*NameEnd))
		{
			++NameEnd;
		}
		// An unknown name fails the whole import. Members not named keep their old values, and
		// names may come in any order.
		FProperty* Member = Struct->FindPropertyByName(FName(FString(int32(NameEnd - NameStart), NameStart)));
		Buffer = SkipSpace(NameEnd);
		if (!Member || *Buffer++ != TEXT('='))
		{
			return nullptr;
		}
		bool bClosed = false;
		// Traced for "(X=1,Y=2)": X reads "1" and stops at ','; the separator continues the loop;
		// Y reads "2" and stops at ')'; bClosed ends the import at the position past ')'.
		Buffer = ReadListSeparator(
			Member->ImportText_Direct(Buffer, Member->ContainerPtrToValuePtr<void>(Data), OwnerObject, PPF_Delimited),
			bClosed);
		if (!Buffer || bClosed)
		{
			return Buffer;
		}
	}
}

// Array

FArrayProperty::FArrayProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset,
	const FArrayPropertyOps* InArrayOps)
	: FProperty(InOwner, InName, InFlags, InOffset, InArrayOps->ArraySize)
	, ArrayOps(InArrayOps)
{
}

FArrayProperty::~FArrayProperty()
{
	// Inner is owned by the array property and deleted with it.
	delete Inner;
}

void FArrayProperty::AddCppProperty(FProperty* Property)
{
	check(!Inner && Property);
	// The element property's size must match the size that ArrayOps uses to step between elements.
	checkf(Property->ElementSize == ArrayOps->ElementSize, TEXT("Array %s: element property of size %d for elements of %d"),
		*GetName(), Property->ElementSize, ArrayOps->ElementSize);
	Inner = Property;
}

void FArrayProperty::InitializeValue(void* Dest) const
{
	// ElementSize here is the size of one array container, set from ArrayOps->ArraySize, so each
	// step moves to the next container when ArrayDim is greater than 1.
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		ArrayOps->Construct(static_cast<uint8*>(Dest) + Index * ElementSize);
	}
}

void FArrayProperty::DestroyValue(void* Dest) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		ArrayOps->Destruct(static_cast<uint8*>(Dest) + Index * ElementSize);
	}
}

void FArrayProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		ArrayOps->Copy(static_cast<uint8*>(Dest) + Index * ElementSize, static_cast<const uint8*>(Src) + Index * ElementSize);
	}
}

bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptArrayHelper HelperA(this, A);
	FScriptArrayHelper HelperB(this, B);
	// Arrays of different lengths differ; otherwise each pair of elements is compared with Inner.
	if (HelperA.Num() != HelperB.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < HelperA.Num(); ++Index)
	{
		if (!Inner->Identical(HelperA.GetRawPtr(Index), HelperB.GetRawPtr(Index), PortFlags))
		{
			return false;
		}
	}
	return true;
}

bool FArrayProperty::SameType(const FProperty* Other) const
{
	// Both arrays must also hold elements of the same type.
	return FProperty::SameType(Other) && Inner->SameType(static_cast<const FArrayProperty*>(Other)->Inner);
}

FString FArrayProperty::GetCPPType() const
{
	return FString(TEXT("TArray<")) + Inner->GetCPPType() + TEXT(">");
}

bool FArrayProperty::ContainsObjectReference() const
{
	return Inner->ContainsObjectReference();
}

void FArrayProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	// Each element reports its own references through Inner.
	FScriptArrayHelper Helper(this, Value);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		Inner->CollectReferences(Helper.GetRawPtr(Index), Collector, ReferencingObject);
	}
}

void FArrayProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32, UObject*) const
{
	FScriptArrayHelper Helper(this, PropertyValue);
	// The output is "(a,b,c)", and an empty array gives "()"; elements are written delimited.
	ValueStr.AppendChar(TEXT('('));
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		if (Index > 0)
		{
			ValueStr.AppendChar(TEXT(','));
		}
		Inner->ExportTextItem_Direct(ValueStr, Helper.GetRawPtr(Index), nullptr, Parent, PPF_Delimited);
	}
	ValueStr.AppendChar(TEXT(')'));
}

const TCHAR* FArrayProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32) const
{
	Buffer = SkipSpace(Buffer);
	if (*Buffer++ != TEXT('('))
	{
		return nullptr;
	}
	FScriptArrayHelper Helper(this, Data);
	// The array is emptied before parsing, so an import replaces the old contents. If it fails
	// partway, the array keeps the elements read so far and the slot being read.
	Helper.EmptyValues();
	Buffer = SkipSpace(Buffer);
	if (*Buffer == TEXT(')'))
	{
		return Buffer + 1;
	}
	for (;;)
	{
		// A default slot is appended, then filled in place. Traced for "(1, 2)": slot 0 reads 1
		// and stops at ','; slot 1 reads 2 and stops at ')', which closes the list.
		const int32 Index = Helper.AddValue();
		bool bClosed = false;
		Buffer = ReadListSeparator(
			Inner->ImportText_Direct(Buffer, Helper.GetRawPtr(Index), OwnerObject, PPF_Delimited), bClosed);
		if (!Buffer || bClosed)
		{
			return Buffer;
		}
	}
}

FScriptArrayHelper::FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
	: Ops(InProperty->ArrayOps)
	, InnerProperty(InProperty->Inner)
	, Array(const_cast<void*>(InArray))
{
}

uint8* FScriptArrayHelper::GetRawPtr(int32 Index)
{
	// Index 0 is allowed on an empty array so a caller can get the start of the data; any other
	// index must be in range.
	check(Index >= 0 && (Index < Num() || (Index == 0 && Num() == 0)));
	return Ops->GetData(Array) + Index * Ops->ElementSize;
}

int32 FScriptArrayHelper::AddValues(int32 Count)
{
	// Returns the old count, which is the index of the first new element: with 3 elements,
	// AddValues(2) sets 5 and returns 3.
	const int32 OldNum = Num();
	Ops->SetNum(Array, OldNum + Count);
	return OldNum;
}

// Object references

FObjectPropertyBase::FObjectPropertyBase(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, int32 InElementSize)
	: FProperty(InOwner, InName, InFlags, InOffset, InElementSize)
{
}

bool FObjectPropertyBase::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FObjectPropertyBase*>(Other)->PropertyClass == PropertyClass;
}

FObjectProperty::FObjectProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, UClass* InClass)
	: TProperty<UObject*, FObjectPropertyBase>(InOwner, InName, InFlags, InOffset)
{
	// PropertyClass is set in the body because the base constructor does not take it.
	PropertyClass = InClass;
}

bool FObjectProperty::Identical(const void* A, const void* B, uint32) const
{
	// Object references are identical only when they point to the same object.
	return GetObjectPropertyValue(A) == GetObjectPropertyValue(B);
}

UObject* FObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	return *static_cast<UObject* const*>(PropertyValueAddress);
}

void FObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	// Null is always accepted. Any other value must be a PropertyClass or a subclass of it, or the
	// checkf fires.
	checkf(!Value || Value->IsA(PropertyClass), TEXT("%s cannot hold a %s"), *GetName(), *Value->GetClass()->GetName());
	*static_cast<UObject**>(PropertyValueAddress) = Value;
}

FString FObjectProperty::GetCPPType() const
{
	const FString Type = ClassPrefix(PropertyClass) + PropertyClass->GetName();
	// For the Engine's Actor class, the type is "TObjectPtr<AActor>" with CPF_UObjectWrapper and
	// "AActor*" without it.
	return HasAnyPropertyFlags(CPF_UObjectWrapper) ? FString(TEXT("TObjectPtr<")) + Type + TEXT(">") : Type + TEXT("*");
}

void FObjectProperty::CollectReferences(void* Value, FReferenceCollector& Collector, const UObject* ReferencingObject) const
{
	// The stored pointer goes to the collector along with the referencing object and this
	// property.
	Collector.AddReferencedObject(*static_cast<UObject**>(Value), ReferencingObject, this);
}

void FObjectProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const UObject* Object = GetObjectPropertyValue(PropertyValue);
	if (Object)
	{
		// Exports the object's path name, quoted when delimited. A null reference is written as
		// None, unquoted.
		AppendText(ValueStr, Object->GetPathName(), PortFlags);
	}
	else
	{
		ValueStr += TEXT("None");
	}
}

const TCHAR* FObjectProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, (PortFlags & PPF_Delimited) != 0);
	if (!End)
	{
		return nullptr;
	}
	// Empty text or None sets the reference to null.
	if (Token.IsEmpty() || Token == TEXT("None"))
	{
		SetObjectPropertyValue(Data, nullptr);
		return End;
	}
	// The class wrapper is stripped first, so "Class'/Game/A.A'" loads "/Game/A.A". If nothing
	// loads, the import fails and the old value stays.
	UObject* Object = StaticLoadObject(PropertyClass, nullptr, *StripClassWrapper(Token));
	if (!Object)
	{
		return nullptr;
	}
	SetObjectPropertyValue(Data, Object);
	return End;
}

FClassProperty::FClassProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, UClass* InMetaClass)
	: FObjectProperty(InOwner, InName, InFlags, InOffset, UClass::StaticClass())
	, MetaClass(InMetaClass)
{
}

bool FClassProperty::SameType(const FProperty* Other) const
{
	// Two class properties match only if their MetaClass values match as well as their
	// PropertyClass.
	return FObjectProperty::SameType(Other) && static_cast<const FClassProperty*>(Other)->MetaClass == MetaClass;
}

FString FClassProperty::GetCPPType() const
{
	// For the Engine's Actor class as MetaClass, this gives "TSubclassOf<AActor>".
	return FString(TEXT("TSubclassOf<")) + ClassPrefix(MetaClass) + MetaClass->GetName() + TEXT(">");
}

const TCHAR* FClassProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, (PortFlags & PPF_Delimited) != 0);
	if (!End)
	{
		return nullptr;
	}
	if (Token.IsEmpty() || Token == TEXT("None"))
	{
		SetObjectPropertyValue(Data, nullptr);
		return End;
	}
	// The class is looked up with FindObject, not loaded. It must be MetaClass or derived from it.
	UClass* Class = FindObject<UClass>(nullptr, *StripClassWrapper(Token));
	if (!Class || !Class->IsChildOf(MetaClass))
	{
		return nullptr;
	}
	SetObjectPropertyValue(Data, Class);
	return End;
}

FSoftObjectProperty::FSoftObjectProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset, UClass* InClass)
	: TProperty<FSoftObjectPtr, FObjectPropertyBase>(InOwner, InName, InFlags, InOffset)
{
	PropertyClass = InClass;
}

bool FSoftObjectProperty::Identical(const void* A, const void* B, uint32) const
{
	return *static_cast<const FSoftObjectPtr*>(A) == *static_cast<const FSoftObjectPtr*>(B);
}

UObject* FSoftObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	return static_cast<const FSoftObjectPtr*>(PropertyValueAddress)->Get();
}

void FSoftObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<FSoftObjectPtr*>(PropertyValueAddress) = Value;
}

FString FSoftObjectProperty::GetCPPType() const
{
	return FString(TEXT("TSoftObjectPtr<")) + ClassPrefix(PropertyClass) + PropertyClass->GetName() + TEXT(">");
}

void FSoftObjectProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FSoftObjectPtr& Value = *static_cast<const FSoftObjectPtr*>(PropertyValue);
	if (Value.IsNull())
	{
		// A null soft reference is written as None, unquoted.
		ValueStr += TEXT("None");
	}
	else
	{
		AppendText(ValueStr, Value.ToString(), PortFlags);
	}
}

const TCHAR* FSoftObjectProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, UObject*, int32 PortFlags) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, (PortFlags & PPF_Delimited) != 0);
	if (!End)
	{
		return nullptr;
	}
	FSoftObjectPath Path;
	// Empty text or None stores a default path. Any other text must give a non-null path after the
	// wrapper is stripped, or the import fails.
	if (!Token.IsEmpty() && Token != TEXT("None"))
	{
		Path.SetPath(StripClassWrapper(Token));
		if (Path.IsNull())
		{
			return nullptr;
		}
	}
	*static_cast<FSoftObjectPtr*>(Data) = Path;
	return End;
}

// Delegates

FDelegateProperty::FDelegateProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset,
	UFunction* InSignatureFunction)
	: TProperty<FScriptDelegate, FProperty>(InOwner, InName, InFlags, InOffset)
	, SignatureFunction(InSignatureFunction)
{
}

bool FDelegateProperty::Identical(const void* A, const void* B, uint32) const
{
	return *static_cast<const FScriptDelegate*>(A) == *static_cast<const FScriptDelegate*>(B);
}

FString FDelegateProperty::GetCPPType() const
{
	// LeftChop removes the last 19 characters whatever they are, so "OnHit__DelegateSignature"
	// becomes "FOnHit".
	return FString(TEXT("F")) + SignatureFunction->GetName().LeftChop(FCString::Strlen(TEXT("__DelegateSignature")));
}

void FDelegateProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	AppendText(ValueStr, static_cast<const FScriptDelegate*>(PropertyValue)->ToString(), PortFlags);
}

const TCHAR* FDelegateProperty::ImportText_Internal(const TCHAR*, void*, UObject*, int32) const
{
	// Always returns null, so text import of this type fails, and so does the import of any
	// structure or array that holds it.
	return nullptr;
}

FMulticastDelegateProperty::FMulticastDelegateProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags, int32 InOffset,
	int32 InElementSize)
	: FProperty(InOwner, InName, InFlags, InOffset, InElementSize)
{
}

FMulticastInlineDelegateProperty::FMulticastInlineDelegateProperty(FFieldVariant InOwner, FName InName, EPropertyFlags InFlags,
	int32 InOffset, UFunction* InSignatureFunction)
	: TProperty<FMulticastScriptDelegate, FMulticastDelegateProperty>(InOwner, InName, InFlags, InOffset)
{
	// SignatureFunction belongs to the base class and is set here after construction.
	SignatureFunction = InSignatureFunction;
}

bool FMulticastInlineDelegateProperty::Identical(const void* A, const void* B, uint32) const
{
	return *static_cast<const FMulticastScriptDelegate*>(A) == *static_cast<const FMulticastScriptDelegate*>(B);
}

FString FMulticastInlineDelegateProperty::GetCPPType() const
{
	// Follows the same naming rule as FDelegateProperty: the signature suffix is dropped and "F"
	// is prefixed.
	return FString(TEXT("F")) + SignatureFunction->GetName().LeftChop(FCString::Strlen(TEXT("__DelegateSignature")));
}

const FMulticastScriptDelegate* FMulticastInlineDelegateProperty::GetMulticastDelegate(const void* PropertyValue) const
{
	return static_cast<const FMulticastScriptDelegate*>(PropertyValue);
}

void FMulticastInlineDelegateProperty::AddDelegate(FScriptDelegate ScriptDelegate, UObject*, void* PropertyValue) const
{
	static_cast<FMulticastScriptDelegate*>(PropertyValue)->AddUnique(ScriptDelegate);
}

void FMulticastInlineDelegateProperty::RemoveDelegate(const FScriptDelegate& ScriptDelegate, UObject*, void* PropertyValue) const
{
	static_cast<FMulticastScriptDelegate*>(PropertyValue)->Remove(ScriptDelegate);
}

void FMulticastInlineDelegateProperty::ClearDelegate(UObject*, void* PropertyValue) const
{
	static_cast<FMulticastScriptDelegate*>(PropertyValue)->Clear();
}

void FMulticastInlineDelegateProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*,
	int32 PortFlags, UObject*) const
{
	// Exports the delegate list's string form, quoted when delimited.
	AppendText(ValueStr, static_cast<const FMulticastScriptDelegate*>(PropertyValue)->ToString(), PortFlags);
}

const TCHAR* FMulticastInlineDelegateProperty::ImportText_Internal(const TCHAR*, void*, UObject*, int32) const
{
	// Always returns null, so text import of this type always fails.
	return nullptr;
}
