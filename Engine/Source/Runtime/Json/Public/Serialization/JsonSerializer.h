#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonWriter.h"

/** Turns JSON text into values and objects, and objects into JSON text. */
class JSON_API FJsonSerializer
{
public:
	/** Nesting deeper than this many open objects and arrays fails the parse. */
	static constexpr int32 MaxNestingDepth = 512;

	/**
	 * Parses the reader's whole text, which must hold exactly one JSON value with nothing after it but
	 * whitespace. Fails, setting the reader's error message, when the text is no valid JSON, when
	 * nesting is deeper than MaxNestingDepth or when a string holds an unpaired UTF-16 surrogate.
	 * A name repeated in one object keeps its first place and its last value.
	 */
	static bool Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader, TSharedPtr<FJsonValue>& OutValue);
	/** As above; also fails when the value is not an object. */
	static bool Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader, TSharedPtr<FJsonObject>& OutObject);

	/**
	 * Writes the object with its members in map order. A member holding a null value pointer, or an
	 * object value holding a null object pointer, is written as null. With bCloseWriter the writer is
	 * closed and its result returned.
	 */
	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedRef<FJsonObject>& Object,
		const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteObjectMembers(*Object, *Writer);
		return bCloseWriter ? Writer->Close() : true;
	}

private:
	template <class WriterType>
	static void WriteObjectMembers(const FJsonObject& Object, WriterType& Writer, const FString* Identifier = nullptr)
	{
		if (Identifier != nullptr)
		{
			Writer.WriteObjectStart(*Identifier);
		}
		else
		{
			Writer.WriteObjectStart();
		}
		for (const auto& Pair : Object.Values)
		{
			WriteMember(Pair.Key, Pair.Value.Get(), Writer);
		}
		Writer.WriteObjectEnd();
	}

	template <class WriterType>
	static void WriteMember(const FString& Name, const FJsonValue* Value, WriterType& Writer)
	{
		switch (Value != nullptr ? Value->Type : EJson::Null)
		{
			case EJson::String:
				Writer.WriteValue(Name, Value->AsString());
				return;
			case EJson::Number:
				Writer.WriteValue(Name, Value->AsNumber());
				return;
			case EJson::Boolean:
				Writer.WriteValue(Name, Value->AsBool());
				return;
			case EJson::Array:
				Writer.WriteArrayStart(Name);
				for (const TSharedPtr<FJsonValue>& Element : Value->AsArray())
				{
					WriteElement(Element.Get(), Writer);
				}
				Writer.WriteArrayEnd();
				return;
			case EJson::Object:
				if (const TSharedPtr<FJsonObject>& Object = Value->AsObject(); Object.IsValid())
				{
					WriteObjectMembers(*Object, Writer, &Name);
					return;
				}
				break;
			case EJson::None:
			case EJson::Null:
				break;
		}
		Writer.WriteNull(Name);
	}

	template <class WriterType>
	static void WriteElement(const FJsonValue* Value, WriterType& Writer)
	{
		switch (Value != nullptr ? Value->Type : EJson::Null)
		{
			case EJson::String:
				Writer.WriteValue(Value->AsString());
				return;
			case EJson::Number:
				Writer.WriteValue(Value->AsNumber());
				return;
			case EJson::Boolean:
				Writer.WriteValue(Value->AsBool());
				return;
			case EJson::Array:
				Writer.WriteArrayStart();
				for (const TSharedPtr<FJsonValue>& Element : Value->AsArray())
				{
					WriteElement(Element.Get(), Writer);
				}
				Writer.WriteArrayEnd();
				return;
			case EJson::Object:
				if (const TSharedPtr<FJsonObject>& Object = Value->AsObject(); Object.IsValid())
				{
					WriteObjectMembers(*Object, Writer);
					return;
				}
				break;
			case EJson::None:
			case EJson::Null:
				break;
		}
		Writer.WriteNull();
	}
};
