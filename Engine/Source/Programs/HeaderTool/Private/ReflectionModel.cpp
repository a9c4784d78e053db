/*
 * Implements the ordered metadata store and the spelling of property kinds and value types.
 * FMetaData keeps key and value pairs in a vector searched linearly, so keys stay in the order
 * they were first written. LexToString names a kind. GetCppType rebuilds the C++ value type of a
 * property from its kind and flags, recursing into the element type of an array.
 */
#include "ReflectionModel.h"

#include <algorithm>

// Overwriting keeps the key's original position and only a new key is appended: Set("A","1"),
// Set("B","2"), Set("A","3") leaves A=3 then B=2.
void FMetaData::Set(const std::string& Key, const std::string& Value)
{
	for (auto& Pair : Pairs)
	{
		if (Pair.first == Key)
		{
			Pair.second = Value;
			return;
		}
	}
	Pairs.emplace_back(Key, Value);
}

void FMetaData::Remove(const std::string& Key)
{
	// Erase-remove drops every pair with the key; a missing key leaves the list unchanged.
	Pairs.erase(std::remove_if(Pairs.begin(), Pairs.end(), [&Key](const auto& Pair) { return Pair.first == Key; }),
				Pairs.end());
}

bool FMetaData::Has(const std::string& Key) const
{
	return Find(Key) != nullptr;
}

const std::string* FMetaData::Find(const std::string& Key) const
{
	for (const auto& Pair : Pairs)
	{
		if (Pair.first == Key)
		{
			// The pointer points into the vector, so a later Set that appends may reallocate and
			// invalidate it.
			return &Pair.second;
		}
	}
	return nullptr;
}

const char* LexToString(EPropertyKind Kind)
{
	switch (Kind)
	{
		case EPropertyKind::Str:
			return "Str";
		case EPropertyKind::Text:
			return "Text";
		case EPropertyKind::Name:
			return "Name";
		case EPropertyKind::Int:
			return "Int";
		case EPropertyKind::Float:
			return "Float";
		case EPropertyKind::Double:
			return "Double";
		case EPropertyKind::Bool:
			return "Bool";
		case EPropertyKind::Byte:
			return "Byte";
		case EPropertyKind::Enum:
			return "Enum";
		case EPropertyKind::Struct:
			return "Struct";
		case EPropertyKind::Array:
			return "Array";
		case EPropertyKind::Object:
			return "Object";
		case EPropertyKind::Class:
			return "Class";
		case EPropertyKind::SoftObject:
			return "SoftObject";
		case EPropertyKind::MulticastInlineDelegate:
			return "MulticastInlineDelegate";
		case EPropertyKind::Delegate:
			return "Delegate";
	}
	// Reached only for a value outside the listed enumerators.
	return "";
}

std::string FPropertyType::GetCppType() const
{
	switch (Kind)
	{
		case EPropertyKind::Str:
			return "FString";
		case EPropertyKind::Text:
			return "FText";
		case EPropertyKind::Name:
			return "FName";
		case EPropertyKind::Int:
			return "int32";
		case EPropertyKind::Float:
			return "float";
		case EPropertyKind::Double:
			return "double";
		case EPropertyKind::Bool:
			return "bool";
		case EPropertyKind::Byte:
			// A byte with a TypeName is an enum held through TEnumAsByte: TypeName "EColor" gives
			// "TEnumAsByte<EColor>".
			return TypeName.empty() ? "uint8" : "TEnumAsByte<" + TypeName + ">";
		case EPropertyKind::Enum:
		case EPropertyKind::Struct:
		case EPropertyKind::MulticastInlineDelegate:
		case EPropertyKind::Delegate:
			return TypeName;
		case EPropertyKind::Array:
			// Inner must hold the element type; an array of Str gives "TArray<FString>".
			return "TArray<" + Inner.front().GetCppType() + ">";
		case EPropertyKind::Object:
			if (bObjectPtr)
			{
				return "TObjectPtr<" + TypeName + ">";
			}
			// bObjectPtr takes precedence over bConstObject; otherwise a raw pointer, e.g. "const
			// UTexture2D*" when bConstObject is set.
			return (bConstObject ? "const " : "") + TypeName + "*";
		case EPropertyKind::Class:
			return "TSubclassOf<" + TypeName + ">";
		case EPropertyKind::SoftObject:
			return "TSoftObjectPtr<" + TypeName + ">";
	}
	// Fallback for a kind outside the switch: the stored name as is.
	return TypeName;
}
