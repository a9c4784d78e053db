#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonTypes.h"

/**
 * One value of an FJsonDocument, read in place; it stays valid as long as its document. A default-constructed
 * value stands for no value, such as a missing member. Reads as FJsonValue does: the same kinds, the same
 * conversions between them.
 */
class JSON_API FJsonDocumentValue
{
public:
	FJsonDocumentValue() = default;

	bool IsValid() const { return Node != nullptr; }
	/** EJson::None for no value. */
	EJson GetType() const { return Node != nullptr ? Node->Type : EJson::None; }
	bool IsNull() const { return Node == nullptr || Node->Type == EJson::Null; }

	/** As FJsonValue::TryGetNumber, TryGetString and TryGetBool of the same value. */
	bool TryGetNumber(double& OutNumber) const
	{
		if (GetType() == EJson::Number)
		{
			OutNumber = Node->Number;
			return true;
		}
		return TryGetScalar([&OutNumber](const FJsonValue& Scalar) { return Scalar.TryGetNumber(OutNumber); });
	}
	bool TryGetString(FString& OutString) const
	{
		if (GetType() == EJson::String)
		{
			OutString = FString(Node->Count, Node->Text);
			return true;
		}
		return TryGetScalar([&OutString](const FJsonValue& Scalar) { return Scalar.TryGetString(OutString); });
	}
	bool TryGetBool(bool& OutBool) const
	{
		if (GetType() == EJson::Boolean)
		{
			OutBool = Node->bBoolean;
			return true;
		}
		return TryGetScalar([&OutBool](const FJsonValue& Scalar) { return Scalar.TryGetBool(OutBool); });
	}

	/** The elements of an array or the members of an object; 0 for the other kinds. */
	int32 Num() const { return GetType() == EJson::Array || GetType() == EJson::Object ? Node->Count : 0; }

	/** Element Index of an array. */
	FJsonDocumentValue GetElement(int32 Index) const
	{
		check(GetType() == EJson::Array && Index >= 0 && Index < Node->Count);
		return FJsonDocumentValue(Node->Children + Index);
	}

	/** The name of member Index of an object, which may hold null characters, and its length. */
	const TCHAR* GetMemberName(int32 Index, int32& OutLength) const
	{
		check(GetType() == EJson::Object && Index >= 0 && Index < Node->Count);
		const FNode& Name = Node->Children[2 * static_cast<int64>(Index)];
		OutLength = Name.Count;
		return Name.Text;
	}

	/** The value of member Index of an object. */
	FJsonDocumentValue GetMemberValue(int32 Index) const
	{
		check(GetType() == EJson::Object && Index >= 0 && Index < Node->Count);
		return FJsonDocumentValue(Node->Children + 2 * static_cast<int64>(Index) + 1);
	}

	/**
	 * The value of the member named Name without regard to case; of a repeated name the last, as FJsonObject keeps
	 * it. No value when there is no such member or this is no object.
	 */
	FJsonDocumentValue FindField(const FString& Name) const;

	/** The value as the engine's tree, built as FJsonSerializer builds it from the same text. */
	TSharedPtr<FJsonValue> ToJsonValue() const;

private:
	friend class FJsonDocument;

	/**
	 * Strings and names point into the document's text; an array's elements, and an object's names and values in
	 * turn, lie side by side from Children on.
	 */
	struct FNode
	{
		EJson Type = EJson::None;
		/** The string's length, the array's elements or the object's members. */
		int32 Count = 0;
		union
		{
			double Number;
			bool bBoolean;
			const TCHAR* Text;
			const FNode* Children;
		};
	};

	explicit FJsonDocumentValue(const FNode* InNode) : Node(InNode) {}

	/** Reads a value of another kind through FJsonValue, so both convert alike; containers are no scalar. */
	template <typename ReadType> bool TryGetScalar(ReadType&& Read) const
	{
		const TSharedPtr<FJsonValue> Scalar =
			GetType() == EJson::Array || GetType() == EJson::Object ? nullptr : ToJsonValue();
		return Scalar.IsValid() && Read(*Scalar);
	}

	const FNode* Node = nullptr;
};

/**
 * JSON text parsed once into a compact form that is read in place, for readers that walk a document once, such as
 * the conversion of an answer into a structure: its values are no separate objects, and its strings stay in the
 * text. It accepts exactly the texts that FJsonSerializer::Deserialize accepts, with the same error messages.
 */
class JSON_API FJsonDocument
{
public:
	FJsonDocument() = default;
	FJsonDocument(const FJsonDocument&) = delete;
	FJsonDocument& operator=(const FJsonDocument&) = delete;

	/** Parses Text, which the document keeps and writes over. Values of an earlier parse become invalid. */
	bool Parse(FString&& Text);

	/** Empty after a successful parse; otherwise what failed and the character offset where it did. */
	const FString& GetErrorMessage() const { return ErrorMessage; }

	/** The parsed value; no value before a successful parse. */
	FJsonDocumentValue GetRoot() const
	{
		return Root.Type == EJson::None ? FJsonDocumentValue() : FJsonDocumentValue(&Root);
	}

private:
	using FNode = FJsonDocumentValue::FNode;
	class FBuilder;

	FString Text;
	FNode Root;
	/** The values below the root, in blocks that never move, so that their places can be kept. */
	TArray<TArray<FNode>> Blocks;
	FString ErrorMessage;
};
