#pragma once

#include "API/Json/VantJsonAnswerReader.h"
#include "Dom/JsonObject.h"
#include "JsonObjectConverter.h"
#include "Misc/OutputDeviceCapture.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <limits>
#include <string>

/** Tells where the plug-in's answer reader reads an answer unlike the engine's tree and converter; shared by tests
 * and fuzzers. */
namespace AnswerReaderDifference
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

/** The engine's way: FJsonSerializer's tree, its "errors" and "data" read with FJsonObject's getters. */
inline bool ReadWithEngine(const FString& Text, const UScriptStruct* Struct, void* OutStruct)
{
	TSharedPtr<FJsonObject> Root;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Root) || !Root.IsValid())
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to deserialize JSON response."));
		return false;
	}
	FString Errors;
	if (Root->HasField(TEXT("errors")))
	{
		const TArray<TSharedPtr<FJsonValue>>* ErrorArray = nullptr;
		if (Root->TryGetArrayField(TEXT("errors"), ErrorArray))
		{
			for (const TSharedPtr<FJsonValue>& Error : *ErrorArray)
			{
				const TSharedPtr<FJsonObject>* ErrorObject = nullptr;
				if (Error.IsValid() && Error->TryGetObject(ErrorObject) && (*ErrorObject)->HasField(TEXT("message")))
				{
					Errors += (*ErrorObject)->GetStringField(TEXT("message"));
					Errors += TEXT("; ");
				}
			}
		}
		else
		{
			Errors = Root->GetStringField(TEXT("errors"));
		}
	}
	if (!Errors.IsEmpty())
	{
		UE_LOG(LogTemp, Error, TEXT("GraphQL Errors: %s"), *Errors);
		return false;
	}
	const TSharedPtr<FJsonObject>* Data = nullptr;
	if (!Root->TryGetObjectField(TEXT("data"), Data) || !Data->IsValid())
	{
		UE_LOG(LogTemp, Error, TEXT("JSON response does not contain a 'data' field."));
		return false;
	}
	return FJsonObjectConverter::JsonObjectToUStruct(Data->ToSharedRef(), Struct, OutStruct, 0, 0, false, nullptr);
}

inline bool ReadWithReader(const FString& Text, const UScriptStruct* Struct, void* OutStruct)
{
	FVantJsonAnswerReader Reader;
	return Reader.Read(FString(Text)) && Reader.Decode(Struct, OutStruct, FString(), std::numeric_limits<int64>::max()) == EVantAnswerDecode::Decoded;
}

/** The lines logged while Read runs, one string. */
template <typename ReadType>
bool ReadAndLog(ReadType Read, const FString& Text, const UScriptStruct* Struct, void* OutStruct, FString& OutLines)
{
	FOutputDeviceCapture Log;
	const bool bRead = Read(Text, Struct, OutStruct);
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		OutLines += FString::Printf(TEXT("%s %d: %s\n"), *Line.Category.ToString(), static_cast<int32>(Line.Verbosity),
									*Line.Message);
	}
	return bRead;
}

/**
 * Reads Text both ways into fresh values of Struct: empty when both give the same result and log lines, and on
 * success the same values; else what differs.
 */
inline std::string AnswerDifference(const FString& Text, const UScriptStruct* Struct)
{
	const FStructValue FromReader(Struct);
	const FStructValue FromEngine(Struct);
	FString ReaderLines;
	FString EngineLines;
	const bool bReader = ReadAndLog(&ReadWithReader, Text, Struct, FromReader.Get(), ReaderLines);
	const bool bEngine = ReadAndLog(&ReadWithEngine, Text, Struct, FromEngine.Get(), EngineLines);
	const auto Describe = [&](const char* What)
	{
		return std::string(What) + ": reader " + (bReader ? "read" : "failed") + ", logging '" +
			   TCHAR_TO_UTF8(*ReaderLines) + "'; engine " + (bEngine ? "read" : "failed") + ", logging '" +
			   TCHAR_TO_UTF8(*EngineLines) + "'";
	};
	if (bReader != bEngine)
	{
		return Describe("results differ");
	}
	if (!ReaderLines.Equals(EngineLines, ESearchCase::CaseSensitive))
	{
		return Describe("log lines differ");
	}
	if (bReader && !Struct->CompareScriptStruct(FromReader.Get(), FromEngine.Get(), 0))
	{
		return Describe("the structures differ");
	}
	return std::string();
}
} // namespace AnswerReaderDifference
