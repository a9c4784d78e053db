#pragma once

#include "CoreMinimal.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"
#include "Serialization/JsonTypes.h"

class FJsonObject;

/**
 * A JSON value of one of the kinds in EJson. The As* accessors log an error on LogJson and return an
 * empty default when the value cannot be read as the asked kind; the TryGet* accessors return false
 * instead and leave their argument unchanged.
 */
class JSON_API FJsonValue
{
public:
	virtual ~FJsonValue() = default;

	double AsNumber() const;
	FString AsString() const;
	bool AsBool() const;
	const TArray<TSharedPtr<FJsonValue>>& AsArray() const;
	const TSharedPtr<FJsonObject>& AsObject() const;

	virtual bool TryGetNumber(double& OutNumber) const;
	/** The number rounded half away from zero, when the result fits the type. */
	bool TryGetNumber(int32& OutNumber) const;
	bool TryGetNumber(uint32& OutNumber) const;
	bool TryGetNumber(int64& OutNumber) const;

	virtual bool TryGetString(FString& OutString) const;
	virtual bool TryGetBool(bool& OutBool) const;
	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const;

	bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }

	EJson Type = EJson::None;

protected:
	FJsonValue() = default;

	/** The kind's name, as the error messages show it. */
	virtual FString GetType() const = 0;

	void ErrorMessage(const TCHAR* AskedType) const;
};

class JSON_API FJsonValueString : public FJsonValue
{
public:
	explicit FJsonValueString(const FString& InValue);
	explicit FJsonValueString(FString&& InValue);

	using FJsonValue::TryGetNumber;
	/** The text when it is numeric by the engine's rule (optional sign, digits, at most one '.'). */
	virtual bool TryGetNumber(double& OutNumber) const override;
	virtual bool TryGetString(FString& OutString) const override;

protected:
	virtual FString GetType() const override;

	FString Value;
};

class JSON_API FJsonValueNumber : public FJsonValue
{
public:
	explicit FJsonValueNumber(double InValue);

	using FJsonValue::TryGetNumber;
	virtual bool TryGetNumber(double& OutNumber) const override;
	/** The engine's short decimal text of the number (FString::SanitizeFloat without a forced fraction). */
	virtual bool TryGetString(FString& OutString) const override;
	/** True for any number other than zero. */
	virtual bool TryGetBool(bool& OutBool) const override;

protected:
	virtual FString GetType() const override;

	double Value;
};

class JSON_API FJsonValueBoolean : public FJsonValue
{
public:
	explicit FJsonValueBoolean(bool InValue);

	using FJsonValue::TryGetNumber;
	/** 1 or 0. */
	virtual bool TryGetNumber(double& OutNumber) const override;
	/** "true" or "false". */
	virtual bool TryGetString(FString& OutString) const override;
	virtual bool TryGetBool(bool& OutBool) const override;

protected:
	virtual FString GetType() const override;

	bool Value;
};

class JSON_API FJsonValueArray : public FJsonValue
{
public:
	explicit FJsonValueArray(const TArray<TSharedPtr<FJsonValue>>& InValue);
	explicit FJsonValueArray(TArray<TSharedPtr<FJsonValue>>&& InValue);

	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const override;

protected:
	virtual FString GetType() const override;

	TArray<TSharedPtr<FJsonValue>> Value;
};

class JSON_API FJsonValueObject : public FJsonValue
{
public:
	explicit FJsonValueObject(TSharedPtr<FJsonObject> InValue);

	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const override;

protected:
	virtual FString GetType() const override;

	TSharedPtr<FJsonObject> Value;
};

class JSON_API FJsonValueNull : public FJsonValue
{
public:
	FJsonValueNull();

protected:
	virtual FString GetType() const override;
};
