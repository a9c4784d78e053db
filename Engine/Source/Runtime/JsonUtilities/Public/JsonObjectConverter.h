#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Templates/SharedPointer.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

/** Fills reflected structures from JSON objects by property name. */
class JSONUTILITIES_API FJsonObjectConverter
{
public:
	/** Imports one value itself when it returns true; otherwise the converter's own rules apply. */
	DECLARE_DELEGATE_RetVal_ThreeParams(bool, CustomImportCallback, const TSharedPtr<FJsonValue>& /*JsonValue*/,
										FProperty* /*Property*/, void* /*OutValue*/);

	/**
	 * Sets each property of StructDefinition (its bases' included) from the member of JsonObject with
	 * the property's name, compared without regard to case. Properties without a member, or with a null
	 * one, keep their values; members without a property are ignored. A property is skipped unless it
	 * has one of CheckFlags (when not 0), and skipped when it has any of SkipFlags. With bStrictMode a
	 * property without a member fails. On failure OutFailReason, when given, says which property and why.
	 */
	static bool JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, const UStruct* StructDefinition,
									void* OutStruct, int64 CheckFlags = 0, int64 SkipFlags = 0,
									const bool bStrictMode = false, FText* OutFailReason = nullptr,
									const CustomImportCallback* ImportCb = nullptr);

	template <typename OutStructType>
	static bool JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, OutStructType* OutStruct,
									int64 CheckFlags = 0, int64 SkipFlags = 0, const bool bStrictMode = false,
									FText* OutFailReason = nullptr, const CustomImportCallback* ImportCb = nullptr)
	{
		return JsonObjectToUStruct(JsonObject, OutStructType::StaticStruct(), OutStruct, CheckFlags, SkipFlags,
								   bStrictMode, OutFailReason, ImportCb);
	}
};
