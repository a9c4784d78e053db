#pragma once

#include "CoreMinimal.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"
#include "Dom/JsonValue.h"

/**
 * A JSON object: named values in the order in which each name was first set. Names compare without
 * regard to case, as the engine's FString-keyed map does, so "Id" and "id" name one member.
 */
class JSON_API FJsonObject
{
public:
	TMap<FString, TSharedPtr<FJsonValue>> Values;

	/** Sets the member; an existing member of that name keeps its place and takes the new value. */
	void SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value);
	void SetStringField(const FString& FieldName, const FString& StringValue);
	void SetNumberField(const FString& FieldName, double Number);
	void SetBoolField(const FString& FieldName, bool InValue);
	void SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array);
	/** A null object pointer sets a JSON null. */
	void SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject);

	void RemoveField(const FString& FieldName);

	/** True when the member exists and holds a value pointer. */
	bool HasField(const FString& FieldName) const;
	/** True when the member exists and its value is of kind JsonType. */
	template <EJson JsonType>
	bool HasTypedField(const FString& FieldName) const
	{
		const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
		return Field != nullptr && Field->IsValid() && (*Field)->Type == JsonType;
	}

	/** The member's value, or a null pointer when there is no such member. */
	TSharedPtr<FJsonValue> TryGetField(const FString& FieldName) const;

	/**
	 * The member's value when it exists and is of kind JsonType (any kind for EJson::None). Otherwise
	 * logs a warning on LogJson and returns a fresh JSON null, so that the As* accessors that follow
	 * log the mismatch and return their defaults.
	 */
	template <EJson JsonType>
	TSharedPtr<FJsonValue> GetField(const FString& FieldName) const
	{
		const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
		if (Field != nullptr && Field->IsValid())
		{
			if (JsonType == EJson::None || (*Field)->Type == JsonType)
			{
				return *Field;
			}
			LogWrongType(FieldName);
		}
		else
		{
			LogMissing(FieldName);
		}
		return MakeNullValue();
	}

	/** The Get* accessors read through GetField, with its logging, and convert as FJsonValue's As* do. */
	FString GetStringField(const FString& FieldName) const;
	double GetNumberField(const FString& FieldName) const;
	/** The number truncated toward zero and clamped to the int32 range; NaN gives 0. */
	int32 GetIntegerField(const FString& FieldName) const;
	bool GetBoolField(const FString& FieldName) const;
	const TArray<TSharedPtr<FJsonValue>>& GetArrayField(const FString& FieldName) const;
	const TSharedPtr<FJsonObject>& GetObjectField(const FString& FieldName) const;

	/** The TryGet* accessors are silent: false when the member is missing or cannot be read as the kind. */
	bool TryGetStringField(const FString& FieldName, FString& OutString) const;
	bool TryGetNumberField(const FString& FieldName, double& OutNumber) const;
	bool TryGetNumberField(const FString& FieldName, int32& OutNumber) const;
	bool TryGetNumberField(const FString& FieldName, uint32& OutNumber) const;
	bool TryGetNumberField(const FString& FieldName, int64& OutNumber) const;
	bool TryGetBoolField(const FString& FieldName, bool& OutBool) const;
	bool TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
	bool TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const;

private:
	static void LogMissing(const FString& FieldName);
	static void LogWrongType(const FString& FieldName);
	static TSharedPtr<FJsonValue> MakeNullValue();
};
