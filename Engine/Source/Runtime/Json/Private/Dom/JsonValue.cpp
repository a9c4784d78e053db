/*
 * Gives each JSON kind its conversions. The base class answers false to every TryGet method, and
 * each subclass overrides those its kind supports. The As methods call TryGet and, on failure, log
 * the held and asked kinds and return a default. Integer reads go through the double read, so a
 * kind that yields a double also yields an int32, uint32 or int64 when the rounded value fits.
 */
#include "Dom/JsonValue.h"

#include "Dom/JsonObject.h"
#include "JsonGlobals.h"

#include <cmath>
#include <limits>

namespace
{
/** Rounds half away from zero and refuses results outside the type, NaN included. */
template <typename IntType>
bool ConvertNumber(double Number, IntType& OutNumber)
{
	// For int32, 2.5 rounds to 3, while 2147483647.5 rounds to 2147483648, which meets
	// UpperExclusive and is refused. For uint32, -0.4 rounds to -0.0, which passes the lower bound
	// and yields 0.
	const double Rounded = std::round(Number);
	const double Lowest = static_cast<double>(std::numeric_limits<IntType>::min());
	// Two to the power of the value bits is one past the maximum and exact as a double. The int64
	// maximum cast to double would instead round up to that same 2^63.
	const double UpperExclusive = std::ldexp(1.0, std::numeric_limits<IntType>::digits);
	// Written as a negated conjunction so that NaN, which fails every comparison, is refused.
	if (!(Rounded >= Lowest && Rounded < UpperExclusive))
	{
		return false;
	}
	OutNumber = static_cast<IntType>(Rounded);
	return true;
}

template <typename IntType>
bool TryGetInteger(const FJsonValue& Value, IntType& OutNumber)
{
	double Number = 0.0;
	return Value.TryGetNumber(Number) && ConvertNumber(Number, OutNumber);
}
} // namespace

double FJsonValue::AsNumber() const
{
	double Number = 0.0;
	if (!TryGetNumber(Number))
	{
		ErrorMessage(TEXT("Number"));
		return 0.0;
	}
	return Number;
}

FString FJsonValue::AsString() const
{
	FString String;
	if (!TryGetString(String))
	{
		ErrorMessage(TEXT("String"));
		return FString();
	}
	return String;
}

bool FJsonValue::AsBool() const
{
	bool bValue = false;
	if (!TryGetBool(bValue))
	{
		ErrorMessage(TEXT("Boolean"));
		return false;
	}
	return bValue;
}

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
	// Returning the static empty array keeps the returned reference valid after a failed read.
	static const TArray<TSharedPtr<FJsonValue>> EmptyArray;
	const TArray<TSharedPtr<FJsonValue>>* Array = &EmptyArray;
	if (!TryGetArray(Array))
	{
		ErrorMessage(TEXT("Array"));
		return EmptyArray;
	}
	return *Array;
}

const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
	static const TSharedPtr<FJsonObject> NoObject;
	const TSharedPtr<FJsonObject>* Object = &NoObject;
	if (!TryGetObject(Object))
	{
		ErrorMessage(TEXT("Object"));
		return NoObject;
	}
	return *Object;
}

bool FJsonValue::TryGetNumber(double&) const
{
	return false;
}

bool FJsonValue::TryGetNumber(int32& OutNumber) const
{
	return TryGetInteger(*this, OutNumber);
}

bool FJsonValue::TryGetNumber(uint32& OutNumber) const
{
	return TryGetInteger(*this, OutNumber);
}

bool FJsonValue::TryGetNumber(int64& OutNumber) const
{
	return TryGetInteger(*this, OutNumber);
}

bool FJsonValue::TryGetString(FString&) const
{
	return false;
}

bool FJsonValue::TryGetBool(bool&) const
{
	return false;
}

bool FJsonValue::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*&) const
{
	return false;
}

bool FJsonValue::TryGetObject(const TSharedPtr<FJsonObject>*&) const
{
	return false;
}

void FJsonValue::ErrorMessage(const TCHAR* AskedType) const
{
	UE_LOG(LogJson, Error, TEXT("Json Value of type '%s' used as a '%s'."), *GetType(), AskedType);
}

FJsonValueString::FJsonValueString(const FString& InValue)
	: Value(InValue)
{
	// Each constructor sets Type to its own kind, and callers such as FJsonSerializer::Deserialize
	// test it without a virtual call.
	Type = EJson::String;
}

FJsonValueString::FJsonValueString(FString&& InValue)
	: Value(MoveTemp(InValue))
{
	Type = EJson::String;
}

bool FJsonValueString::TryGetNumber(double& OutNumber) const
{
	// Only text that IsNumeric accepts converts; other strings fail rather than reading as 0.
	if (!Value.IsNumeric())
	{
		return false;
	}
	OutNumber = FCString::Atod(*Value);
	return true;
}

bool FJsonValueString::TryGetString(FString& OutString) const
{
	OutString = Value;
	return true;
}

FString FJsonValueString::GetType() const
{
	return TEXT("String");
}

FJsonValueNumber::FJsonValueNumber(double InValue)
	: Value(InValue)
{
	Type = EJson::Number;
}

bool FJsonValueNumber::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value;
	return true;
}

bool FJsonValueNumber::TryGetString(FString& OutString) const
{
	OutString = FString::SanitizeFloat(Value, 0);
	return true;
}

bool FJsonValueNumber::TryGetBool(bool& OutBool) const
{
	// Any nonzero value reads as true, NaN included, since NaN compares unequal to 0.
	OutBool = Value != 0.0;
	return true;
}

FString FJsonValueNumber::GetType() const
{
	return TEXT("Number");
}

FJsonValueBoolean::FJsonValueBoolean(bool InValue)
	: Value(InValue)
{
	Type = EJson::Boolean;
}

bool FJsonValueBoolean::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value ? 1.0 : 0.0;
	return true;
}

bool FJsonValueBoolean::TryGetString(FString& OutString) const
{
	OutString = Value ? TEXT("true") : TEXT("false");
	return true;
}

bool FJsonValueBoolean::TryGetBool(bool& OutBool) const
{
	OutBool = Value;
	return true;
}

FString FJsonValueBoolean::GetType() const
{
	return TEXT("Boolean");
}

FJsonValueArray::FJsonValueArray(const TArray<TSharedPtr<FJsonValue>>& InValue)
	: Value(InValue)
{
	Type = EJson::Array;
}

FJsonValueArray::FJsonValueArray(TArray<TSharedPtr<FJsonValue>>&& InValue)
	: Value(MoveTemp(InValue))
{
	Type = EJson::Array;
}

bool FJsonValueArray::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	OutArray = &Value;
	return true;
}

FString FJsonValueArray::GetType() const
{
	return TEXT("Array");
}

FJsonValueObject::FJsonValueObject(TSharedPtr<FJsonObject> InValue)
	: Value(MoveTemp(InValue))
{
	Type = EJson::Object;
}

bool FJsonValueObject::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
	OutObject = &Value;
	return true;
}

FString FJsonValueObject::GetType() const
{
	return TEXT("Object");
}

// With no TryGet overrides, every conversion of null fails, so AsNumber on it logs an error and
// returns 0.
FJsonValueNull::FJsonValueNull()
{
	Type = EJson::Null;
}

FString FJsonValueNull::GetType() const
{
	return TEXT("Null");
}
