#include "VantJsonAnswerReader.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "JsonObjectConverter.h"
#include "UObject/UnrealType.h"

// RapidJSON asserts that a \u escape never yields a lone low surrogate, which hostile text can do; the builder refuses
// such strings itself, so debug builds must carry on where release builds do.
#define RAPIDJSON_ASSERT(Expression) static_cast<void>(0)
THIRD_PARTY_INCLUDES_START
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
THIRD_PARTY_INCLUDES_END

#include <cfloat>
#include <cmath>
#include <deque>
#include <vector>

namespace
{
using FEncoding = rapidjson::UTF16<TCHAR>;
using FAllocator = rapidjson::MemoryPoolAllocator<>;
using FValue = rapidjson::GenericValue<FEncoding, FAllocator>;

/** How deep the engine's serializer lets JSON nest. */
constexpr int32 MaxNestingDepth = 512;

/** Whether every surrogate in the decoded text is half of a pair, as RapidJSON's UTF-16 validation tells. */
bool IsWellFormed(const TCHAR* Text, rapidjson::SizeType Length)
{
	// Most strings hold no surrogate, which a loop without an early exit, that compilers vectorize, shows fast.
	bool bAnySurrogate = false;
	for (rapidjson::SizeType Index = 0; Index < Length; ++Index)
	{
		bAnySurrogate |= (Text[Index] & 0xF800u) == 0xD800u;
	}
	if (!bAnySurrogate)
	{
		return true;
	}
	struct FDiscard
	{
		using Ch = TCHAR;
		void Put(Ch) {}
	} Discard;
	rapidjson::GenericStringStream<FEncoding> Stream(Text);
	while (Stream.Tell() < Length)
	{
		// The string is null-terminated, so a high surrogate at its end meets a null and fails.
		if (!FEncoding::Validate(Stream, Discard))
		{
			return false;
		}
	}
	return Stream.Tell() == Length;
}

/**
 * Builds the answer's values from the parse's events, with the checks the engine's serializer makes beyond the
 * grammar: nesting depth, unpaired surrogates and numbers beyond the double range. RapidJSON's own document builder,
 * and its iterative parse, are not used: the first push on their stack offsets a null pointer, which the sanitizers
 * stop on; the recursive parse is bounded by the depth check instead.
 */
class FAnswerBuilder : public rapidjson::BaseReaderHandler<FEncoding, FAnswerBuilder>
{
public:
	explicit FAnswerBuilder(FAllocator& InAllocator) : Allocator(InAllocator) {}

	bool Null()
	{
		Pending.emplace_back();
		return true;
	}

	bool Bool(bool bValue)
	{
		Pending.emplace_back(bValue);
		return true;
	}

	bool RawNumber(const Ch* Text, rapidjson::SizeType, bool)
	{
		// The number's own text, read by the engine's C-locale conversion: correctly rounded, and -0 keeps its sign.
		const double Number = FCString::Atod(Text);
		if (std::isinf(Number))
		{
			return false;
		}
		Pending.emplace_back(Number);
		return true;
	}

	bool String(const Ch* Text, rapidjson::SizeType Length, bool)
	{
		if (!IsWellFormed(Text, Length))
		{
			return false;
		}
		Pending.emplace_back(rapidjson::StringRef(Text, Length));
		return true;
	}

	bool Key(const Ch* Text, rapidjson::SizeType Length, bool bCopy) { return String(Text, Length, bCopy); }

	bool StartObject() { return Enter(); }

	bool EndObject(rapidjson::SizeType Members)
	{
		FValue Object(rapidjson::kObjectType);
		const size_t First = Pending.size() - 2 * static_cast<size_t>(Members);
		for (size_t Index = First; Index < Pending.size(); Index += 2)
		{
			Object.AddMember(Pending[Index], Pending[Index + 1], Allocator);
		}
		return Leave(First, Object);
	}

	bool StartArray() { return Enter(); }

	bool EndArray(rapidjson::SizeType Elements)
	{
		FValue Array(rapidjson::kArrayType);
		Array.Reserve(Elements, Allocator);
		const size_t First = Pending.size() - Elements;
		for (size_t Index = First; Index < Pending.size(); ++Index)
		{
			Array.PushBack(Pending[Index], Allocator);
		}
		return Leave(First, Array);
	}

	/** The one value left once the text is read. */
	FValue& GetRoot() { return Pending.back(); }

private:
	bool Enter() { return ++Depth <= MaxNestingDepth; }

	bool Leave(size_t First, FValue& Container)
	{
		Pending.erase(Pending.begin() + static_cast<std::ptrdiff_t>(First), Pending.end());
		Pending.push_back(std::move(Container));
		--Depth;
		return true;
	}

	FAllocator& Allocator;
	/** The values of every open container, names and values alternating in an object's, until it closes. */
	std::vector<FValue> Pending;
	int32 Depth = 0;
};

FString StringOf(const FValue& Value)
{
	return FString(static_cast<int32>(Value.GetStringLength()), Value.GetString());
}

/** Whether a member's name is Name when letters are compared as FString compares them without case. */
bool IsNamed(const FValue& MemberName, const FString& Name)
{
	const int32 Length = Name.Len();
	if (MemberName.GetStringLength() != static_cast<rapidjson::SizeType>(Length))
	{
		return false;
	}
	const TCHAR* const Text = MemberName.GetString();
	for (int32 Index = 0; Index < Length; ++Index)
	{
		if (Text[Index] != Name[Index] && FChar::ToUpper(Text[Index]) != FChar::ToUpper(Name[Index]))
		{
			return false;
		}
	}
	return true;
}

/** The last member named Name without regard to case, as the engine's object keeps a repeated name; or null. */
const FValue* FindMember(const FValue& Object, const FString& Name)
{
	for (auto Member = Object.MemberEnd(); Member != Object.MemberBegin();)
	{
		--Member;
		if (IsNamed(Member->name, Name))
		{
			return &Member->value;
		}
	}
	return nullptr;
}

/** The engine's value of the same JSON, for the converter and the engine's readers. */
TSharedPtr<FJsonValue> ToJsonValue(const FValue& Value)
{
	switch (Value.GetType())
	{
		case rapidjson::kFalseType:
		case rapidjson::kTrueType:
			return MakeShared<FJsonValueBoolean>(Value.GetBool());
		case rapidjson::kNumberType:
			return MakeShared<FJsonValueNumber>(Value.GetDouble());
		case rapidjson::kStringType:
			return MakeShared<FJsonValueString>(StringOf(Value));
		case rapidjson::kArrayType:
		{
			TArray<TSharedPtr<FJsonValue>> Elements;
			Elements.Reserve(static_cast<int32>(Value.Size()));
			for (const FValue& Element : Value.GetArray())
			{
				Elements.Add(ToJsonValue(Element));
			}
			return MakeShared<FJsonValueArray>(MoveTemp(Elements));
		}
		case rapidjson::kObjectType:
		{
			const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
			for (const auto& Member : Value.GetObject())
			{
				Object->SetField(StringOf(Member.name), ToJsonValue(Member.value));
			}
			return MakeShared<FJsonValueObject>(Object);
		}
		case rapidjson::kNullType:
			break;
	}
	return MakeShared<FJsonValueNull>();
}

/** A structure's properties, and a table that finds the group of a member's name. */
struct FKnownStruct
{
	struct FNamedProperty
	{
		FProperty* Property;
		FString Name;
		/** Properties whose names differ only in case read the same member, so they share a group. */
		int32 Group;
	};

	const UStruct* Struct = nullptr;
	TArray<FNamedProperty> Properties;
	int32 NumGroups = 0;
	/** Open addressing by NameKey, at most a quarter full; a slot holds a group's first property plus one. */
	TArray<int32> Slots;

	/** Equal for names that FString finds equal without case. */
	static uint32 NameKey(const TCHAR* Name, int32 Length)
	{
		if (Length == 0)
		{
			return 0;
		}
		const uint32 Key = (static_cast<uint32>(Length) * 0x9E3779B1u) ^
						   (static_cast<uint32>(FChar::ToUpper(Name[0])) * 0x85EBCA77u) ^
						   (static_cast<uint32>(FChar::ToUpper(Name[Length - 1])) * 0xC2B2AE3Du);
		return Key ^ (Key >> 15);
	}

	int32 FindGroup(const FValue& Name) const
	{
		const TCHAR* const Text = Name.GetString();
		const int32 Length = static_cast<int32>(Name.GetStringLength());
		const uint32 Mask = static_cast<uint32>(Slots.Num() - 1);
		for (uint32 Slot = NameKey(Text, Length) & Mask; Slots[static_cast<int32>(Slot)] != 0; Slot = (Slot + 1) & Mask)
		{
			const FNamedProperty& Named = Properties[Slots[static_cast<int32>(Slot)] - 1];
			if (IsNamed(Name, Named.Name))
			{
				return Named.Group;
			}
		}
		return INDEX_NONE;
	}
};

/**
 * The tables of the structures met in one decode, each made once. A walk over an object finds each group's last
 * member, the one the engine's object keeps of a repeated name.
 */
class FStructWalk
{
public:
	/** Calls Visit(Property, Member) for every property that has a member in Object other than null, in property
	 * order, until Visit returns false; false then. */
	template <typename VisitorType> bool ForEachMember(const FValue& Object, const UStruct& Struct, VisitorType&& Visit)
	{
		const FKnownStruct& Known = Of(Struct);
		const size_t Base = LastMembers.size();
		LastMembers.resize(Base + static_cast<size_t>(Known.NumGroups), nullptr);
		for (const auto& Member : Object.GetObject())
		{
			const int32 Group = Known.FindGroup(Member.name);
			if (Group != INDEX_NONE)
			{
				LastMembers[Base + static_cast<size_t>(Group)] = &Member.value;
			}
		}
		bool bAll = true;
		for (const FKnownStruct::FNamedProperty& Named : Known.Properties)
		{
			const FValue* Member = LastMembers[Base + static_cast<size_t>(Named.Group)];
			if (Member != nullptr && !Member->IsNull() && !Visit(*Named.Property, *Member))
			{
				bAll = false;
				break;
			}
		}
		LastMembers.resize(Base);
		return bAll;
	}

private:
	/** Made once per structure and decode; a deque keeps each in place while nested structures add theirs. */
	const FKnownStruct& Of(const UStruct& Struct)
	{
		for (const FKnownStruct& Known : KnownStructs)
		{
			if (Known.Struct == &Struct)
			{
				return Known;
			}
		}
		FKnownStruct& Known = KnownStructs.emplace_back();
		Known.Struct = &Struct;
		for (TFieldIterator<FProperty> It(&Struct); It; ++It)
		{
			FKnownStruct::FNamedProperty Named{*It, It->GetName(), Known.NumGroups};
			for (const FKnownStruct::FNamedProperty& Earlier : Known.Properties)
			{
				if (Earlier.Name.Equals(Named.Name, ESearchCase::IgnoreCase))
				{
					Named.Group = Earlier.Group;
					break;
				}
			}
			Known.NumGroups += Named.Group == Known.NumGroups ? 1 : 0;
			Known.Properties.Add(MoveTemp(Named));
		}
		int32 Slots = 8;
		while (Slots < 4 * Known.NumGroups)
		{
			Slots *= 2;
		}
		Known.Slots.Init(0, Slots);
		for (int32 Index = 0, NextGroup = 0; Index < Known.Properties.Num(); ++Index)
		{
			const FKnownStruct::FNamedProperty& Named = Known.Properties[Index];
			if (Named.Group == NextGroup)
			{
				++NextGroup;
				uint32 Slot = FKnownStruct::NameKey(*Named.Name, Named.Name.Len());
				while (Known.Slots[static_cast<int32>(Slot & static_cast<uint32>(Slots - 1))] != 0)
				{
					++Slot;
				}
				Known.Slots[static_cast<int32>(Slot & static_cast<uint32>(Slots - 1))] = Index + 1;
			}
		}
		return Known;
	}

	std::deque<FKnownStruct> KnownStructs;
	/** The members found for each structure being walked, innermost last. */
	std::vector<const FValue*> LastMembers;
};

/** The bytes of a text made from a string value, with its terminating null. */
int64 TextBytes(const FValue& String)
{
	return (static_cast<int64>(String.GetStringLength()) + 1) * static_cast<int64>(sizeof(TCHAR));
}

/** The bytes of the elements an array property takes for an array value, without what they hold. */
int64 ElementBytes(const FValue& Array, const FArrayProperty& Property)
{
	return static_cast<int64>(Array.Size()) * Property.Inner->GetElementSize();
}

/**
 * The bytes that filling a structure from a value allocates beyond the structure itself: the elements of its arrays
 * and the characters of its texts, nested ones included, as the converter fills them.
 */
class FDecodedSize
{
public:
	explicit FDecodedSize(FStructWalk& InWalk) : Walk(InWalk) {}

	int64 Struct(const FValue& Object, const UStruct& Struct)
	{
		int64 Bytes = 0;
		Walk.ForEachMember(Object, Struct,
						   [this, &Bytes](const FProperty& Property, const FValue& Member)
						   {
							   Bytes += Value(Member, Property);
							   return true;
						   });
		return Bytes;
	}

	int64 Value(const FValue& Value, const FProperty& Property)
	{
		if (Property.IsA<FStrProperty>() || Property.IsA<FTextProperty>() || Property.IsA<FNameProperty>())
		{
			// Other kinds become short texts of the value.
			constexpr int64 ConvertedText = 32 * sizeof(TCHAR);
			return Value.IsString() ? TextBytes(Value) : ConvertedText;
		}
		if (Value.IsObject())
		{
			const FStructProperty* StructProperty = CastField<FStructProperty>(&Property);
			return StructProperty != nullptr ? Struct(Value, *StructProperty->Struct) : 0;
		}
		const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(&Property);
		if (!Value.IsArray() || ArrayProperty == nullptr)
		{
			return 0;
		}
		int64 Bytes = ElementBytes(Value, *ArrayProperty);
		for (const FValue& Element : Value.GetArray())
		{
			Bytes += Element.IsNull() ? 0 : this->Value(Element, *ArrayProperty->Inner);
		}
		return Bytes;
	}

	/**
	 * About what the engine's values of the same JSON take, which the converter is handed: each value's object, each
	 * member's entry and name, each string's characters.
	 */
	static int64 EngineValues(const FValue& Value)
	{
		constexpr int64 ValueBytes = 64;
		constexpr int64 MemberBytes = 64;
		int64 Bytes = ValueBytes;
		if (Value.IsString())
		{
			Bytes += TextBytes(Value);
		}
		else if (Value.IsArray())
		{
			Bytes += static_cast<int64>(Value.Size()) * sizeof(TSharedPtr<FJsonValue>);
			for (const FValue& Element : Value.GetArray())
			{
				Bytes += EngineValues(Element);
			}
		}
		else if (Value.IsObject())
		{
			for (const auto& Member : Value.GetObject())
			{
				Bytes += MemberBytes + TextBytes(Member.name) + EngineValues(Member.value);
			}
		}
		return Bytes;
	}

private:
	FStructWalk& Walk;
};

/**
 * Fills structures the way the converter does, for the values an answer holds: objects, arrays, strings, booleans,
 * enumerators by name and numbers that fit. Anything else is left to the converter, which then fills the whole
 * structure again: every property this fill wrote, it writes once more.
 *
 * It counts what it allocates as FDecodedSize counts it, and stops before an allocation that would take the count past
 * MaxBytes: a separate count before the fill would walk the whole answer once more.
 */
class FQuickFill
{
public:
	FQuickFill(FStructWalk& InWalk, int64 InMaxBytes) : Walk(InWalk), MaxBytes(InMaxBytes) {}

	bool Struct(const FValue& Object, const UStruct& Struct, void* Data)
	{
		return Walk.ForEachMember(Object, Struct,
								  [this, Data](FProperty& Property, const FValue& Member)
								  { return Value(Member, Property, Property.ContainerPtrToValuePtr<void>(Data)); });
	}

private:
	/** Dispatched on the JSON kind first: most values are strings, which then take one property check. */
	bool Value(const FValue& Value, FProperty& Property, void* Dest)
	{
		switch (Value.GetType())
		{
			case rapidjson::kStringType:
				return String(Value, Property, Dest);
			case rapidjson::kNumberType:
			{
				const FNumericProperty* NumericProperty = CastField<FNumericProperty>(&Property);
				return NumericProperty != nullptr && NumericProperty->GetIntPropertyEnum() == nullptr &&
					   Number(Value, *NumericProperty, Dest);
			}
			case rapidjson::kFalseType:
			case rapidjson::kTrueType:
			{
				const FBoolProperty* BoolProperty = CastField<FBoolProperty>(&Property);
				if (BoolProperty != nullptr)
				{
					BoolProperty->SetPropertyValue(Dest, Value.GetBool());
				}
				return BoolProperty != nullptr;
			}
			case rapidjson::kObjectType:
			{
				const FStructProperty* StructProperty = CastField<FStructProperty>(&Property);
				return StructProperty != nullptr && Struct(Value, *StructProperty->Struct, Dest);
			}
			case rapidjson::kArrayType:
				return Array(Value, Property, Dest);
			case rapidjson::kNullType:
				break;
		}
		return false;
	}

	bool Array(const FValue& Value, FProperty& Property, void* Dest)
	{
		const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(&Property);
		if (ArrayProperty == nullptr)
		{
			return false;
		}
		if (!Takes(ElementBytes(Value, *ArrayProperty)))
		{
			return false;
		}
		FScriptArrayHelper Helper(ArrayProperty, Dest);
		Helper.EmptyValues();
		Helper.Resize(static_cast<int32>(Value.Size()));
		for (rapidjson::SizeType Index = 0; Index < Value.Size(); ++Index)
		{
			if (!Value[Index].IsNull() &&
				!this->Value(Value[Index], *ArrayProperty->Inner, Helper.GetRawPtr(static_cast<int32>(Index))))
			{
				return false;
			}
		}
		return true;
	}

	bool String(const FValue& Value, FProperty& Property, void* Dest)
	{
		const bool bStr = Property.IsA<FStrProperty>();
		if (bStr || Property.IsA<FNameProperty>() || Property.IsA<FTextProperty>())
		{
			if (!Takes(TextBytes(Value)))
			{
				return false;
			}
			if (bStr)
			{
				*FStrProperty::GetPropertyValuePtr(Dest) = StringOf(Value);
			}
			else if (Property.IsA<FNameProperty>())
			{
				FNameProperty::SetPropertyValue(Dest, FName(StringOf(Value)));
			}
			else
			{
				FTextProperty::SetPropertyValue(Dest, FText::FromString(StringOf(Value)));
			}
			return true;
		}
		if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(&Property))
		{
			return Enumerator(Value, *EnumProperty->GetEnum(), *EnumProperty->GetUnderlyingProperty(), Dest);
		}
		if (const FNumericProperty* NumericProperty = CastField<FNumericProperty>(&Property))
		{
			// A number's text is the converter's to read; an enumerator's name is read here.
			const UEnum* Enum = NumericProperty->GetIntPropertyEnum();
			return Enum != nullptr && Enumerator(Value, *Enum, *NumericProperty, Dest);
		}
		return false;
	}

	/** A name, never the last enumerator, which is the generated "_MAX" that the converter refuses. */
	static bool Enumerator(const FValue& Value, const UEnum& Enum, const FNumericProperty& Underlying, void* Dest)
	{
		const int32 Index = Enum.GetIndexByNameString(StringOf(Value));
		if (Index == INDEX_NONE || Index == Enum.NumEnums() - 1)
		{
			return false;
		}
		Underlying.SetIntPropertyValue(Dest, Enum.GetValueByIndex(Index));
		return true;
	}

	/** The integers cut toward zero, in range; floats in range; doubles. */
	static bool Number(const FValue& Value, const FNumericProperty& Property, void* Dest)
	{
		const double Number = Value.GetDouble();
		if (Property.IsA<FDoubleProperty>() || (Property.IsA<FFloatProperty>() && std::fabs(Number) <= FLT_MAX))
		{
			Property.SetFloatingPointPropertyValue(Dest, Number);
			return true;
		}
		const double Whole = std::trunc(Number);
		if (!Property.IsA<FIntProperty>() || !(Whole >= INT32_MIN && Whole <= INT32_MAX))
		{
			return false;
		}
		Property.SetIntPropertyValue(Dest, static_cast<int64>(Whole));
		return true;
	}

	/** Adds Bytes to the count of what the fill allocates; false, with nothing allocated for them, past MaxBytes. */
	bool Takes(int64 Bytes)
	{
		TakenBytes += Bytes;
		return TakenBytes <= MaxBytes;
	}

	FStructWalk& Walk;
	const int64 MaxBytes;
	int64 TakenBytes = 0;
};
} // namespace

struct FVantJsonAnswerReader::FDocument
{
	/** The answer's text; its strings are decoded into it, where the values point. */
	FString Text;
	/** In chunks of about the text's size: a large answer's values then take a few blocks, not hundreds. */
	FAllocator Allocator;
	FValue Root;
	const FValue* Data = nullptr;

	explicit FDocument(FString&& InText)
		: Text(MoveTemp(InText)),
		  Allocator(FMath::Max<size_t>(64 * 1024, static_cast<size_t>(Text.Len()) * sizeof(TCHAR)))
	{
	}

	/** Exactly one JSON value with nothing after it but whitespace. */
	bool Parse()
	{
		TCHAR EmptyText[] = {TEXT('\0')};
		const int32 Length = Text.Len();
		TCHAR* const Chars = Length > 0 ? Text.GetCharArray().GetData() : EmptyText;
		rapidjson::GenericInsituStringStream<FEncoding> Stream(Chars);
		FAnswerBuilder Builder(Allocator);
		rapidjson::GenericReader<FEncoding, FEncoding> Reader;
		constexpr unsigned Flags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
		// RapidJSON stops at a null character, and anything after one is trailing text.
		if (!Reader.Parse<Flags>(Stream, Builder) || Stream.Tell() != static_cast<size_t>(Length))
		{
			return false;
		}
		Root = std::move(Builder.GetRoot());
		return true;
	}
};

FVantJsonAnswerReader::FVantJsonAnswerReader() = default;

FVantJsonAnswerReader::~FVantJsonAnswerReader() = default;

bool FVantJsonAnswerReader::Read(FString&& Text)
{
	Document = std::make_unique<FDocument>(MoveTemp(Text));
	if (!Document->Parse() || !Document->Root.IsObject())
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to deserialize JSON response."));
		return false;
	}
	const FValue& Root = Document->Root;

	// Messages are read as FJsonObject::GetStringField reads them, with its log lines for other kinds.
	FString Errors;
	if (const FValue* ErrorsField = FindMember(Root, TEXT("errors")))
	{
		if (ErrorsField->IsArray())
		{
			for (const FValue& Error : ErrorsField->GetArray())
			{
				const FValue* Message = Error.IsObject() ? FindMember(Error, TEXT("message")) : nullptr;
				if (Message != nullptr)
				{
					Errors += ToJsonValue(*Message)->AsString();
					Errors += TEXT("; ");
				}
			}
		}
		else
		{
			Errors = ToJsonValue(*ErrorsField)->AsString();
		}
	}
	if (!Errors.IsEmpty())
	{
		UE_LOG(LogTemp, Error, TEXT("GraphQL Errors: %s"), *Errors);
		return false;
	}

	Document->Data = FindMember(Root, TEXT("data"));
	if (Document->Data == nullptr || !Document->Data->IsObject())
	{
		UE_LOG(LogTemp, Error, TEXT("JSON response does not contain a 'data' field."));
		return false;
	}
	return true;
}

namespace
{
/** False after the Error when filling the structure, with the engine's values when they are built, takes more. */
bool FitsBudget(int64 Bytes, int64 MaxDecodedBytes)
{
	if (Bytes <= MaxDecodedBytes)
	{
		return true;
	}
	UE_LOG(LogTemp, Error,
		   TEXT("GraphQL response would take %lld bytes when decoded, more than MaxGraphQLResponseDecodeSize (%lld bytes)."),
		   static_cast<long long>(Bytes), static_cast<long long>(MaxDecodedBytes));
	return false;
}
} // namespace

EVantAnswerDecode FVantJsonAnswerReader::Decode(const UStruct* Struct, void* OutStruct, const FString& SelectedRootField,
												int64 MaxDecodedBytes) const
{
	check(Document && Document->Data != nullptr && Struct != nullptr && OutStruct != nullptr);
	const FValue& Data = *Document->Data;
	FStructWalk Walk;
	FDecodedSize Size(Walk);
	if (SelectedRootField.IsEmpty())
	{
		if (FQuickFill(Walk, MaxDecodedBytes).Struct(Data, *Struct, OutStruct))
		{
			return EVantAnswerDecode::Decoded;
		}
		// The fill stopped at the budget or at a value for the converter. The whole count decides which and names the
		// bytes: what the fill counted is part of it, so a fill stopped at the budget fails the first check.
		const int64 StructureBytes = Size.Struct(Data, *Struct);
		if (!FitsBudget(StructureBytes, MaxDecodedBytes) ||
			!FitsBudget(StructureBytes + FDecodedSize::EngineValues(Data), MaxDecodedBytes))
		{
			return EVantAnswerDecode::OverBudget;
		}
		return FJsonObjectConverter::JsonObjectToUStruct(ToJsonValue(Data)->AsObject().ToSharedRef(), Struct, OutStruct,
														 0, 0, false, nullptr, nullptr)
				   ? EVantAnswerDecode::Decoded
				   : EVantAnswerDecode::Failed;
	}

	const FProperty* OnlyProperty = nullptr;
	int32 PropertyCount = 0;
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		OnlyProperty = *It;
		++PropertyCount;
	}
	checkf(PropertyCount == 1, TEXT("A selected root field goes into the one property of %s, which has %d."),
		   *Struct->GetName(), PropertyCount);

	// The selecting operations answer with one small record or a flag, so the renamed member goes the engine's way.
	const TSharedRef<FJsonObject> Selected = MakeShared<FJsonObject>();
	if (const FValue* Value = FindMember(Data, SelectedRootField))
	{
		const int64 Bytes = Value->IsNull() ? 0 : Size.Value(*Value, *OnlyProperty) + FDecodedSize::EngineValues(*Value);
		if (!FitsBudget(Bytes, MaxDecodedBytes))
		{
			return EVantAnswerDecode::OverBudget;
		}
		Selected->SetField(OnlyProperty->GetName(), ToJsonValue(*Value));
	}
	return FJsonObjectConverter::JsonObjectToUStruct(Selected, Struct, OutStruct, 0, 0, false, nullptr, nullptr)
			   ? EVantAnswerDecode::Decoded
			   : EVantAnswerDecode::Failed;
}
