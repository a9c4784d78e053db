#pragma once

#include "JsonDocumentDifference.h"
#include "JsonObjectConverter.h"

#include <string>

/** Tells where the converter reads a document unlike the engine's tree of the same object; shared by tests and
 * fuzzers. */
namespace JsonConversionDifference
{
/** One structure's value on the heap, constructed and destroyed by its reflection. */
class FStructValue
{
public:
	explicit FStructValue(const UScriptStruct* InStruct)
		: Struct(InStruct), Memory(::operator new(static_cast<size_t>(InStruct->GetStructureSize()),
												  std::align_val_t(static_cast<size_t>(InStruct->GetMinAlignment()))))
	{
		Struct->InitializeStruct(Memory);
	}
	FStructValue(const FStructValue&) = delete;
	FStructValue& operator=(const FStructValue&) = delete;
	~FStructValue()
	{
		Struct->DestroyStruct(Memory);
		::operator delete(Memory, std::align_val_t(static_cast<size_t>(Struct->GetMinAlignment())));
	}

	void* Get() const { return Memory; }

private:
	const UScriptStruct* Struct;
	void* Memory;
};

/**
 * Converts the object both ways into fresh values of Struct: empty when both give the same result, failure reason and
 * value (what was filled before a failure included); else what differs.
 */
inline std::string ConversionDifference(const FJsonDocumentValue& Document, const TSharedRef<FJsonObject>& Tree,
										const UScriptStruct* Struct, int64 CheckFlags = 0, int64 SkipFlags = 0,
										bool bStrictMode = false)
{
	const FStructValue FromDocument(Struct);
	const FStructValue FromTree(Struct);
	FText DocumentReason;
	FText TreeReason;
	const bool bDocument = FJsonObjectConverter::JsonObjectToUStruct(Document, Struct, FromDocument.Get(), CheckFlags,
																	 SkipFlags, bStrictMode, &DocumentReason);
	const bool bTree = FJsonObjectConverter::JsonObjectToUStruct(Tree, Struct, FromTree.Get(), CheckFlags, SkipFlags,
																 bStrictMode, &TreeReason);
	if (bDocument != bTree)
	{
		return JsonDocumentDifference::Describe(TEXT("results differ"), DocumentReason.ToString(),
												TreeReason.ToString());
	}
	if (!DocumentReason.ToString().Equals(TreeReason.ToString(), ESearchCase::CaseSensitive))
	{
		return JsonDocumentDifference::Describe(TEXT("failure reasons differ"), DocumentReason.ToString(),
												TreeReason.ToString());
	}
	if (!Struct->CompareScriptStruct(FromDocument.Get(), FromTree.Get(), 0))
	{
		return "the structures differ";
	}
	return std::string();
}
} // namespace JsonConversionDifference
