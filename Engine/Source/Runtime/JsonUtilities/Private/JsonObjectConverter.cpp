#include "JsonObjectConverter.h"

#include "JsonGlobals.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace
{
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
		FProperty* Property = nullptr;
		FString Name;
		uint32 NameHash = 0;
	};

	/**
	 * The properties of a structure that the flags let through, made once per structure and conversion: an array
	 * of many elements of one structure would otherwise copy every property name out of the name table again.
	 */
	const TArray<FReadProperty>& PropertiesOf(const UStruct& Struct)
	{
		const auto [Found, bNew] = PropertiesByStruct.try_emplace(&Struct);
		TArray<FReadProperty>& Properties = Found->second;
		if (bNew)
		{
			for (TFieldIterator<FProperty> It(&Struct); It; ++It)
			{
				FProperty* Property = *It;
				if ((CheckFlags == 0 || Property->HasAnyPropertyFlags(EPropertyFlags(CheckFlags))) &&
					!Property->HasAnyPropertyFlags(EPropertyFlags(SkipFlags)))
				{
					FString Name = Property->GetName();
					const uint32 NameHash = GetTypeHash(Name);
					Properties.Add(FReadProperty{Property, MoveTemp(Name), NameHash});
				}
			}
		}
		return Properties;
	}

	/** Node-based, so that the list a reader walks stays in place while a nested structure adds its own. */
	std::unordered_map<const UStruct*, TArray<FReadProperty>> PropertiesByStruct;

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

const TCHAR* DescribeKind(const FJsonValue& Value)
{
	switch (Value.Type)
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

FString WrongKind(const TCHAR* Wanted, const FJsonValue& Value)
{
	return FString::Printf(TEXT("expected %s, got %s"), Wanted, DescribeKind(Value));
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

bool ReadEnum(const FJsonValue& Value, const UEnum& Enum, const FNumericProperty& Underlying, void* Dest,
			  FJsonToStructContext& Context)
{
	int32 Index = INDEX_NONE;
	if (Value.Type == EJson::String)
	{
		FString Name;
		Value.TryGetString(Name);
		Index = FindDeclaredEnumerator(Enum, Name);
		if (Index == INDEX_NONE)
		{
			return Context.Fail(FString::Printf(TEXT("'%s' names no value of %s"), *Name, *Enum.GetName()));
		}
	}
	else if (Value.Type == EJson::Number)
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
		return Context.Fail(WrongKind(TEXT("an enumerator name"), Value));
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

bool ReadNumber(const FJsonValue& Value, const FNumericProperty& Property, void* Dest, FJsonToStructContext& Context)
{
	double Number = 0.0;
	if (!Value.TryGetNumber(Number))
	{
		return Context.Fail(Value.Type == EJson::String ? TEXT("expected a number, got a string that is not numeric")
														: WrongKind(TEXT("a number"), Value));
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

bool ReadValue(const TSharedPtr<FJsonValue>& Value, FProperty* Property, void* Dest, FJsonToStructContext& Context)
{
	if (Context.ImportCb && Context.ImportCb->IsBound() && Context.ImportCb->Execute(Value, Property, Dest))
	{
		return true;
	}

	if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
	{
		const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
		if (!Value->TryGetArray(Elements))
		{
			return Context.Fail(WrongKind(TEXT("an array"), *Value));
		}
		// Emptied first, so every element starts from its default rather than from what was there.
		FScriptArrayHelper Helper(ArrayProperty, Dest);
		Helper.EmptyValues();
		Helper.Resize(Elements->Num());
		for (int32 Index = 0; Index < Elements->Num(); ++Index)
		{
			const TSharedPtr<FJsonValue>& Element = (*Elements)[Index];
			if (Element.IsValid() && !Element->IsNull() &&
				!ReadValue(Element, ArrayProperty->Inner, Helper.GetRawPtr(Index), Context))
			{
				Context.PrependIndex(Index);
				return false;
			}
		}
		return true;
	}
	if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (!Value->TryGetObject(Object))
		{
			return Context.Fail(WrongKind(TEXT("an object"), *Value));
		}
		// An object value without an object is written as null, and read as one.
		return !Object->IsValid() || ReadStruct(**Object, *StructProperty->Struct, Dest, Context);
	}
	if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
	{
		return ReadEnum(*Value, *EnumProperty->GetEnum(), *EnumProperty->GetUnderlyingProperty(), Dest, Context);
	}
	if (const FNumericProperty* NumericProperty = CastField<FNumericProperty>(Property))
	{
		if (const UEnum* Enum = NumericProperty->GetIntPropertyEnum())
		{
			return ReadEnum(*Value, *Enum, *NumericProperty, Dest, Context);
		}
		return ReadNumber(*Value, *NumericProperty, Dest, Context);
	}
	if (const FBoolProperty* BoolProperty = CastField<FBoolProperty>(Property))
	{
		bool bValue = false;
		if (!Value->TryGetBool(bValue))
		{
			return Context.Fail(WrongKind(TEXT("a boolean"), *Value));
		}
		BoolProperty->SetPropertyValue(Dest, bValue);
		return true;
	}

	const bool bString = Property->IsA<FStrProperty>();
	const bool bName = Property->IsA<FNameProperty>();
	const bool bText = Property->IsA<FTextProperty>();
	if (!bString && !bName && !bText)
	{
		return Context.Fail(FString::Printf(TEXT("%s properties are not read from JSON"), *Property->GetCPPType()));
	}
	FString String;
	if (!Value->TryGetString(String))
	{
		return Context.Fail(WrongKind(TEXT("a string"), *Value));
	}
	if (bString)
	{
		*FStrProperty::GetPropertyValuePtr(Dest) = MoveTemp(String);
	}
	else if (bName)
	{
		FNameProperty::SetPropertyValue(Dest, FName(String));
	}
	else
	{
		FTextProperty::SetPropertyValue(Dest, FText::FromString(MoveTemp(String)));
	}
	return true;
}

bool ReadStruct(const FJsonObject& Object, const UStruct& Struct, void* Data, FJsonToStructContext& Context)
{
	for (const FJsonToStructContext::FReadProperty& Read : Context.PropertiesOf(Struct))
	{
		FProperty* const Property = Read.Property;
		const FString& Name = Read.Name;
		const TSharedPtr<FJsonValue>* Member = Object.Values.FindByHash(Read.NameHash, Name);
		if (Member == nullptr)
		{
			if (Context.bStrictMode)
			{
				Context.PrependMember(Name);
				return Context.Fail(TEXT("the JSON object has no member of that name"));
			}
			continue;
		}
		if (!Member->IsValid() || (*Member)->IsNull())
		{
			continue;
		}
		if (!ReadValue(*Member, Property, Property->ContainerPtrToValuePtr<void>(Data), Context))
		{
			Context.PrependMember(Name);
			return false;
		}
	}
	return true;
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
	if (ReadStruct(*JsonObject, *StructDefinition, OutStruct, Context))
	{
		return true;
	}

	Context.PrependMember(StructDefinition->GetName());
	const FString Message =
		FString::Printf(TEXT("Unable to parse %s from JSON: %s."), *Context.FailPath, *Context.FailReason);
	UE_LOG(LogJson, Error, TEXT("JsonObjectToUStruct - %s"), *Message);
	if (OutFailReason != nullptr)
	{
		*OutFailReason = FText::FromString(Message);
	}
	return false;
}
