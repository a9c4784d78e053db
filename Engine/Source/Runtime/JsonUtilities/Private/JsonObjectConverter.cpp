#include "JsonObjectConverter.h"

#include "JsonGlobals.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
/** How a property is read, found once per property and conversion rather than for every value. */
enum class EReadAs : uint8
{
	Array,
	Struct,
	Enum,
	/** A byte or integer that names its values by an enumeration. */
	NumericEnum,
	Number,
	Bool,
	String,
	Name,
	Text,
	/** A property that JSON does not fill. */
	Unread
};

EReadAs ReadAsOf(const FProperty* Property)
{
	if (Property->IsA<FArrayProperty>())
	{
		return EReadAs::Array;
	}
	if (Property->IsA<FStructProperty>())
	{
		return EReadAs::Struct;
	}
	if (Property->IsA<FEnumProperty>())
	{
		return EReadAs::Enum;
	}
	if (const FNumericProperty* NumericProperty = CastField<FNumericProperty>(Property))
	{
		return NumericProperty->GetIntPropertyEnum() != nullptr ? EReadAs::NumericEnum : EReadAs::Number;
	}
	if (Property->IsA<FBoolProperty>())
	{
		return EReadAs::Bool;
	}
	if (Property->IsA<FStrProperty>())
	{
		return EReadAs::String;
	}
	if (Property->IsA<FNameProperty>())
	{
		return EReadAs::Name;
	}
	return Property->IsA<FTextProperty>() ? EReadAs::Text : EReadAs::Unread;
}

/** A property with how it and, for an array, its elements are read. */
struct FPropertyRead
{
	FProperty* Property = nullptr;
	EReadAs As = EReadAs::Unread;
	EReadAs ElementAs = EReadAs::Unread;

	explicit FPropertyRead(FProperty* InProperty) : Property(InProperty), As(ReadAsOf(InProperty))
	{
		if (As == EReadAs::Array)
		{
			ElementAs = ReadAsOf(static_cast<const FArrayProperty*>(Property)->Inner);
		}
	}

	/** An array's element, which is never an array itself. */
	FPropertyRead(FProperty* Inner, EReadAs InAs) : Property(Inner), As(InAs) {}
};

/** What one conversion was asked to do, and where and why it failed. */
struct FJsonToStructContext
{
	int64 CheckFlags = 0;
	int64 SkipFlags = 0;
	bool bStrictMode = false;
	const FJsonObjectConverter::CustomImportCallback* ImportCb = nullptr;

	/** A property that the flags let through, with its name as the JSON member is looked up by, and its hash. */
	struct FReadProperty
	{
		FPropertyRead Read;
		FString Name;
		uint32 NameHash = 0;
	};

	/** The properties of a structure that the flags let through. */
	struct FReadStruct
	{
		TArray<FReadProperty> Properties;
	};

	/** Made once per structure and conversion: an array of many elements of one structure reads the same list. */
	const FReadStruct& StructOf(const UStruct& Struct)
	{
		// A conversion meets few structures, so a short list finds them sooner than a hash map does.
		for (const FKnownStruct& Known : ReadStructs)
		{
			if (Known.Struct == &Struct)
			{
				return *Known.Read;
			}
		}
		FReadStruct& Read = *ReadStructs[ReadStructs.Add(FKnownStruct{&Struct, std::make_unique<FReadStruct>()})].Read;
		for (TFieldIterator<FProperty> It(&Struct); It; ++It)
		{
			FProperty* Property = *It;
			if ((CheckFlags == 0 || Property->HasAnyPropertyFlags(EPropertyFlags(CheckFlags))) &&
				!Property->HasAnyPropertyFlags(EPropertyFlags(SkipFlags)))
			{
				FReadProperty Added{FPropertyRead(Property), Property->GetName(), 0};
				Added.NameHash = GetTypeHash(Added.Name);
				Read.Properties.Add(MoveTemp(Added));
			}
		}
		return Read;
	}

	struct FKnownStruct
	{
		const UStruct* Struct = nullptr;
		/** On the heap, so that the list a reader walks stays in place while a nested structure adds its own. */
		std::unique_ptr<FReadStruct> Read;
	};
	TArray<FKnownStruct> ReadStructs;

	/** Filled on the way out of a failure, innermost segment first, so a success never builds it. */
	FString FailPath;
	FString FailReason;

	bool Fail(FString&& Reason)
	{
		FailReason = MoveTemp(Reason);
		return false;
	}

	void PrependMember(const FString& Name) { FailPath = Name + Separator() + FailPath; }

	void PrependIndex(int32 Index) { FailPath = FString::Printf(TEXT("[%d]"), Index) + Separator() + FailPath; }

	const TCHAR* Separator() const { return FailPath.IsEmpty() || FailPath[0] == TEXT('[') ? TEXT("") : TEXT("."); }
};

/* The rules below read members and elements, which are shared value pointers, through these small helpers. */

EJson KindOf(const FJsonValue& Value)
{
	return Value.Type;
}

/** The value behind a member or element, as the scalar rules read it. */
const FJsonValue& ScalarOf(const TSharedPtr<FJsonValue>& Value)
{
	return *Value;
}

/** A missing value pointer, or a JSON null, leaves the property alone. */
bool IsAbsentOrNull(const TSharedPtr<FJsonValue>& Value)
{
	return !Value.IsValid() || Value->IsNull();
}

bool TryImport(const TSharedPtr<FJsonValue>& Value, FProperty* Property, void* Dest,
			   const FJsonToStructContext& Context)
{
	return Context.ImportCb && Context.ImportCb->IsBound() && Context.ImportCb->Execute(Value, Property, Dest);
}

const TArray<TSharedPtr<FJsonValue>>* ElementsOf(const TSharedPtr<FJsonValue>& Value)
{
	const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
	return Value->TryGetArray(Elements) ? Elements : nullptr;
}

int32 NumElements(const TArray<TSharedPtr<FJsonValue>>& Elements)
{
	return Elements.Num();
}

const TSharedPtr<FJsonValue>& ElementAt(const TArray<TSharedPtr<FJsonValue>>& Elements, int32 Index)
{
	return Elements[Index];
}

const TCHAR* DescribeKind(EJson Kind)
{
	switch (Kind)
	{
		case EJson::String:
			return TEXT("a string");
		case EJson::Number:
			return TEXT("a number");
		case EJson::Boolean:
			return TEXT("a boolean");
		case EJson::Array:
			return TEXT("an array");
		case EJson::Object:
			return TEXT("an object");
		case EJson::None:
		case EJson::Null:
			break;
	}
	return TEXT("null");
}

FString WrongKind(const TCHAR* Wanted, EJson Kind)
{
	return FString::Printf(TEXT("expected %s, got %s"), Wanted, DescribeKind(Kind));
}

/** The index of the enumerator named Name (short or full, any case), leaving out the generated "<Enum>_MAX". */
int32 FindDeclaredEnumerator(const UEnum& Enum, const FString& Name)
{
	const int32 Index = Enum.GetIndexByNameString(Name);
	if (Index != INDEX_NONE && Index == Enum.NumEnums() - 1 &&
		Enum.GetNameStringByIndex(Index).Equals(Enum.GetName() + TEXT("_MAX"), ESearchCase::CaseSensitive))
	{
		return INDEX_NONE;
	}
	return Index;
}

template <typename ScalarType>
bool ReadEnum(const ScalarType& Value, const UEnum& Enum, const FNumericProperty& Underlying, void* Dest,
			  FJsonToStructContext& Context)
{
	int32 Index = INDEX_NONE;
	if (KindOf(Value) == EJson::String)
	{
		FString Name;
		Value.TryGetString(Name);
		Index = FindDeclaredEnumerator(Enum, Name);
		if (Index == INDEX_NONE)
		{
			return Context.Fail(FString::Printf(TEXT("'%s' names no value of %s"), *Name, *Enum.GetName()));
		}
	}
	else if (KindOf(Value) == EJson::Number)
	{
		double Number = 0.0;
		Value.TryGetNumber(Number);
		// Only whole numbers inside int64 can name a value; the bounds keep the cast defined.
		if (std::trunc(Number) == Number && Number >= -0x1p63 && Number < 0x1p63)
		{
			Index = Enum.GetIndexByValue(static_cast<int64>(Number));
			if (Index != INDEX_NONE && FindDeclaredEnumerator(Enum, Enum.GetNameStringByIndex(Index)) != Index)
			{
				Index = INDEX_NONE;
			}
		}
		if (Index == INDEX_NONE)
		{
			return Context.Fail(
				FString::Printf(TEXT("%s is no value of %s"), *FString::SanitizeFloat(Number, 0), *Enum.GetName()));
		}
	}
	else
	{
		return Context.Fail(WrongKind(TEXT("an enumerator name"), KindOf(Value)));
	}
	Underlying.SetIntPropertyValue(Dest, Enum.GetValueByIndex(Index));
	return true;
}

bool GetIntegerRange(const FNumericProperty& Property, double& OutLowest, double& OutHighest)
{
	if (Property.IsA<FByteProperty>())
	{
		OutLowest = 0.0;
		OutHighest = static_cast<double>(std::numeric_limits<uint8>::max());
		return true;
	}
	if (Property.IsA<FIntProperty>())
	{
		OutLowest = static_cast<double>(std::numeric_limits<int32>::min());
		OutHighest = static_cast<double>(std::numeric_limits<int32>::max());
		return true;
	}
	return false;
}

template <typename ScalarType>
bool ReadNumber(const ScalarType& Value, const FNumericProperty& Property, void* Dest, FJsonToStructContext& Context)
{
	double Number = 0.0;
	if (!Value.TryGetNumber(Number))
	{
		return Context.Fail(KindOf(Value) == EJson::String ? TEXT("expected a number, got a string that is not numeric")
														   : WrongKind(TEXT("a number"), KindOf(Value)));
	}
	if (Property.IsFloatingPoint())
	{
		if (Property.IsA<FFloatProperty>() && std::isfinite(Number) && std::fabs(Number) > FLT_MAX)
		{
			return Context.Fail(
				FString::Printf(TEXT("%s is outside the range of float"), *FString::SanitizeFloat(Number, 0)));
		}
		Property.SetFloatingPointPropertyValue(Dest, Number);
		return true;
	}
	double Lowest = 0.0;
	double Highest = 0.0;
	if (!Property.IsInteger() || !GetIntegerRange(Property, Lowest, Highest))
	{
		return Context.Fail(FString::Printf(TEXT("%s properties are not read from JSON"), *Property.GetCPPType()));
	}
	// Fractions are cut toward zero, as the engine's converter does; what does not fit is refused, not wrapped.
	const double Whole = std::trunc(Number);
	if (!(Whole >= Lowest && Whole <= Highest))
	{
		return Context.Fail(FString::Printf(TEXT("%s is outside the range of %s"), *FString::SanitizeFloat(Number, 0),
											*Property.GetCPPType()));
	}
	Property.SetIntPropertyValue(Dest, static_cast<int64>(Whole));
	return true;
}

bool ReadStruct(const FJsonObject& Object, const UStruct& Struct, void* Data, FJsonToStructContext& Context);

bool ReadObject(const TSharedPtr<FJsonValue>& Value, const UStruct& Struct, void* Dest, FJsonToStructContext& Context)
{
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!Value->TryGetObject(Object))
	{
		return Context.Fail(WrongKind(TEXT("an object"), Value->Type));
	}
	// An object value without an object is written as null, and read as one.
	return !Object->IsValid() || ReadStruct(**Object, Struct, Dest, Context);
}

/** Value is a member's or an element's value that is present and not null. */
template <typename ValueType>
bool ReadValue(const ValueType& Value, const FPropertyRead& Read, void* Dest, FJsonToStructContext& Context)
{
	FProperty* const Property = Read.Property;
	if (TryImport(Value, Property, Dest, Context))
	{
		return true;
	}

	if (Read.As == EReadAs::Array)
	{
		const FArrayProperty* ArrayProperty = static_cast<const FArrayProperty*>(Property);
		const auto* Elements = ElementsOf(Value);
		if (Elements == nullptr)
		{
			return Context.Fail(WrongKind(TEXT("an array"), KindOf(ScalarOf(Value))));
		}
		// Emptied first, so every element starts from its default rather than from what was there.
		const int32 Count = NumElements(*Elements);
		FScriptArrayHelper Helper(ArrayProperty, Dest);
		Helper.EmptyValues();
		Helper.Resize(Count);
		const FPropertyRead ElementRead(ArrayProperty->Inner, Read.ElementAs);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const auto& Element = ElementAt(*Elements, Index);
			if (!IsAbsentOrNull(Element) && !ReadValue(Element, ElementRead, Helper.GetRawPtr(Index), Context))
			{
				Context.PrependIndex(Index);
				return false;
			}
		}
		return true;
	}
	if (Read.As == EReadAs::Struct)
	{
		return ReadObject(Value, *static_cast<const FStructProperty*>(Property)->Struct, Dest, Context);
	}
	const auto& Scalar = ScalarOf(Value);
	switch (Read.As)
	{
		case EReadAs::Enum:
		{
			const FEnumProperty* EnumProperty = static_cast<const FEnumProperty*>(Property);
			return ReadEnum(Scalar, *EnumProperty->GetEnum(), *EnumProperty->GetUnderlyingProperty(), Dest, Context);
		}
		case EReadAs::NumericEnum:
		{
			const FNumericProperty* NumericProperty = static_cast<const FNumericProperty*>(Property);
			return ReadEnum(Scalar, *NumericProperty->GetIntPropertyEnum(), *NumericProperty, Dest, Context);
		}
		case EReadAs::Number:
			return ReadNumber(Scalar, *static_cast<const FNumericProperty*>(Property), Dest, Context);
		case EReadAs::Bool:
		{
			bool bValue = false;
			if (!Scalar.TryGetBool(bValue))
			{
				return Context.Fail(WrongKind(TEXT("a boolean"), KindOf(Scalar)));
			}
			static_cast<const FBoolProperty*>(Property)->SetPropertyValue(Dest, bValue);
			return true;
		}
		case EReadAs::String:
		case EReadAs::Name:
		case EReadAs::Text:
			break;
		case EReadAs::Array:
		case EReadAs::Struct:
		case EReadAs::Unread:
			return Context.Fail(FString::Printf(TEXT("%s properties are not read from JSON"), *Property->GetCPPType()));
	}

	FString String;
	if (!Scalar.TryGetString(String))
	{
		return Context.Fail(WrongKind(TEXT("a string"), KindOf(Scalar)));
	}
	if (Read.As == EReadAs::String)
	{
		*FStrProperty::GetPropertyValuePtr(Dest) = MoveTemp(String);
	}
	else if (Read.As == EReadAs::Name)
	{
		FNameProperty::SetPropertyValue(Dest, FName(String));
	}
	else
	{
		FTextProperty::SetPropertyValue(Dest, FText::FromString(MoveTemp(String)));
	}
	return true;
}

/** One property from its member, or from none when Member is null. */
template <typename ValueType>
bool ReadMember(const ValueType* Member, const FJsonToStructContext::FReadProperty& Read, void* Data,
				FJsonToStructContext& Context)
{
	if (Member == nullptr)
	{
		if (Context.bStrictMode)
		{
			Context.PrependMember(Read.Name);
			return Context.Fail(TEXT("the JSON object has no member of that name"));
		}
		return true;
	}
	if (IsAbsentOrNull(*Member))
	{
		return true;
	}
	if (!ReadValue(*Member, Read.Read, Read.Read.Property->ContainerPtrToValuePtr<void>(Data), Context))
	{
		Context.PrependMember(Read.Name);
		return false;
	}
	return true;
}

bool ReadStruct(const FJsonObject& Object, const UStruct& Struct, void* Data, FJsonToStructContext& Context)
{
	for (const FJsonToStructContext::FReadProperty& Read : Context.StructOf(Struct).Properties)
	{
		if (!ReadMember(Object.Values.FindByHash(Read.NameHash, Read.Name), Read, Data, Context))
		{
			return false;
		}
	}
	return true;
}

/** The conversion's outcome, with the failure's log line and reason. */
bool Finish(bool bRead, const UStruct& Struct, FJsonToStructContext& Context, FText* OutFailReason)
{
	if (bRead)
	{
		return true;
	}
	Context.PrependMember(Struct.GetName());
	const FString Message =
		FString::Printf(TEXT("Unable to parse %s from JSON: %s."), *Context.FailPath, *Context.FailReason);
	UE_LOG(LogJson, Error, TEXT("JsonObjectToUStruct - %s"), *Message);
	if (OutFailReason != nullptr)
	{
		*OutFailReason = FText::FromString(Message);
	}
	return false;
}
} // namespace

bool FJsonObjectConverter::JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject,
											   const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags,
											   int64 SkipFlags, const bool bStrictMode, FText* OutFailReason,
											   const CustomImportCallback* ImportCb)
{
	check(StructDefinition != nullptr && OutStruct != nullptr);

	FJsonToStructContext Context;
	Context.CheckFlags = CheckFlags;
	Context.SkipFlags = SkipFlags;
	Context.bStrictMode = bStrictMode;
	Context.ImportCb = ImportCb;
	const bool bRead = ReadStruct(*JsonObject, *StructDefinition, OutStruct, Context);
	return Finish(bRead, *StructDefinition, Context, OutFailReason);
}
