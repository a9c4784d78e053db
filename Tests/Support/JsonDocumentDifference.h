#pragma once

#include "Containers/StringConv.h"
#include "Dom/JsonDocument.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <cstring>
#include <string>

/** Tells where a document read in place and the engine's tree of the same text disagree; shared by tests and fuzzers.
 */
namespace JsonDocumentDifference
{
inline std::string Utf8(const FString& Text)
{
	return std::string(TCHAR_TO_UTF8(*Text));
}

inline std::string Describe(const TCHAR* What, const FString& Document, const FString& Tree)
{
	return Utf8(FString::Printf(TEXT("%s: document '%s', tree '%s'"), What, *Document, *Tree));
}

/** The value written condensed inside {"v": ...}, spellings and member order included. */
inline FString WriteWrapped(const TSharedPtr<FJsonValue>& Value)
{
	const TSharedRef<FJsonObject> Wrapper = MakeShared<FJsonObject>();
	Wrapper->SetField(TEXT("v"), Value);
	FString Out;
	FJsonSerializer::Serialize(Wrapper, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out));
	return Out;
}

/** Empty when every read of Document gives what the same read of Tree gives, down to the leaves; else the first
 * difference, after its path. */
inline std::string ValueDifference(const FJsonDocumentValue& Document, const TSharedPtr<FJsonValue>& Tree,
								   const std::string& Path)
{
	const EJson TreeType = Tree.IsValid() ? Tree->Type : EJson::None;
	if (Document.GetType() != TreeType || Document.IsNull() != (!Tree.IsValid() || Tree->IsNull()))
	{
		return Path + ": kinds differ";
	}
	if (!Tree.IsValid())
	{
		return std::string();
	}

	double DocumentNumber = 1.5;
	double TreeNumber = 1.5;
	const bool bDocumentNumber = Document.TryGetNumber(DocumentNumber);
	if (bDocumentNumber != Tree->TryGetNumber(TreeNumber) ||
		std::memcmp(&DocumentNumber, &TreeNumber, sizeof(double)) != 0)
	{
		return Path + ": numbers differ";
	}
	FString DocumentString = TEXT("unset");
	FString TreeString = TEXT("unset");
	if (Document.TryGetString(DocumentString) != Tree->TryGetString(TreeString) ||
		!DocumentString.Equals(TreeString, ESearchCase::CaseSensitive) || DocumentString.Len() != TreeString.Len())
	{
		return Path + ": " + Describe(TEXT("strings differ"), DocumentString, TreeString);
	}
	bool bDocumentBool = true;
	bool bTreeBool = true;
	if (Document.TryGetBool(bDocumentBool) != Tree->TryGetBool(bTreeBool) || bDocumentBool != bTreeBool)
	{
		return Path + ": booleans differ";
	}

	if (TreeType == EJson::Array)
	{
		const TArray<TSharedPtr<FJsonValue>>& Elements = Tree->AsArray();
		if (Document.Num() != Elements.Num())
		{
			return Path + ": element counts differ";
		}
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const std::string Difference =
				ValueDifference(Document.GetElement(Index), Elements[Index], Path + "[" + std::to_string(Index) + "]");
			if (!Difference.empty())
			{
				return Difference;
			}
		}
	}
	else if (TreeType == EJson::Object)
	{
		const FJsonObject& Object = *Tree->AsObject();
		for (int32 Index = 0; Index < Document.Num(); ++Index)
		{
			int32 Length = 0;
			const TCHAR* Name = Document.GetMemberName(Index, Length);
			const FString MemberName(Length, Name);
			const std::string MemberPath = Path + "." + Utf8(MemberName);
			if (!Object.HasField(MemberName))
			{
				return MemberPath + ": the tree has no such member";
			}
			const std::string Difference =
				ValueDifference(Document.FindField(MemberName), Object.TryGetField(MemberName), MemberPath);
			if (!Difference.empty())
			{
				return Difference;
			}
		}
		// A tree member that no document name finds, under another spelling, shows in the written forms.
	}

	const FString DocumentText = WriteWrapped(Document.ToJsonValue());
	const FString TreeText = WriteWrapped(Tree);
	if (!DocumentText.Equals(TreeText, ESearchCase::CaseSensitive))
	{
		return Path + ": " + Describe(TEXT("the document's tree differs"), DocumentText, TreeText);
	}
	return std::string();
}

/** Parses Text both ways: empty when both fail alike or both read the same value. */
inline std::string ParseDifference(const FString& Text)
{
	const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Text);
	TSharedPtr<FJsonValue> Tree;
	const bool bTreeParsed = FJsonSerializer::Deserialize(Reader, Tree);
	FJsonDocument Document;
	const bool bDocumentParsed = Document.Parse(FString(Text));
	if (bTreeParsed != bDocumentParsed)
	{
		return bDocumentParsed ? "only the document parsed" : "only the tree parsed";
	}
	if (!Document.GetErrorMessage().Equals(Reader->GetErrorMessage(), ESearchCase::CaseSensitive))
	{
		return Describe(TEXT("error messages differ"), Document.GetErrorMessage(), Reader->GetErrorMessage());
	}
	return bTreeParsed ? ValueDifference(Document.GetRoot(), Tree, "$") : std::string();
}
} // namespace JsonDocumentDifference
