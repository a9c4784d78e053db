#include "API/API.h"

#include "Dom/JsonValue.h"
#include "Misc/Base64.h"
#include "Misc/ConfigCacheIni.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <string>
#include <string_view>

namespace
{
const TCHAR* const PrivateKeyHeader = TEXT("-----BEGIN PRIVATE KEY-----");
const TCHAR* const PrivateKeyFooter = TEXT("-----END PRIVATE KEY-----");
const TCHAR* const ConfigSection = TEXT("VantoroSDK");

// The characters the service drops from the variables text before it checks the signature.
const TCHAR* const StrippedCharacters[] = {TEXT("\n"), TEXT("\t"), TEXT("\\"), TEXT("\r"),
										   TEXT("\b"), TEXT("\f"), TEXT("\v")};

void RemoveStrippedCharacters(FString& Text)
{
	for (const TCHAR* Character : StrippedCharacters)
	{
		Text.ReplaceInline(Character, TEXT(""), ESearchCase::CaseSensitive);
	}
}

TSharedRef<FJsonObject> MakeVariablesObject(const FGraphQLVariables& Variables)
{
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	for (const FGraphQLVariable& Variable : Variables.Variables)
	{
		if (Variable.Value.IsValid())
		{
			Object->SetField(Variable.Name, Variable.Value);
		}
	}
	return Object;
}

bool WritePretty(const TSharedRef<FJsonObject>& Object, FString& OutText)
{
	const TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> Writer =
		TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&OutText);
	return FJsonSerializer::Serialize(Object, Writer);
}

FString CanonicalizeVariablesJson(FString Text)
{
	RemoveStrippedCharacters(Text);
	Text.ReplaceInline(TEXT(": "), TEXT(":"), ESearchCase::CaseSensitive);
	Text.ReplaceInline(TEXT(", "), TEXT(","), ESearchCase::CaseSensitive);
	return Text;
}

using FKeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Reading a key through OpenSSL 3's decoders, and the first signature's blinding set-up, cost more than a signature
// does; a game signs every request with one key, so the last key read is kept per thread, found by its exact text.
EVP_PKEY* ReadRSAPrivateKey(const FTCHARToUTF8& PemBytes)
{
	struct FCachedKey
	{
		std::string Pem;
		FKeyPtr Key{nullptr, &EVP_PKEY_free};
	};
	thread_local FCachedKey Cached;
	const std::string_view Pem(PemBytes.Get(), static_cast<size_t>(PemBytes.Length()));
	if (Cached.Key && Cached.Pem == Pem)
	{
		return Cached.Key.get();
	}

	std::unique_ptr<BIO, decltype(&BIO_free)> Bio(BIO_new_mem_buf(PemBytes.Get(), -1), &BIO_free);
	if (!Bio)
	{
		return nullptr;
	}
	FKeyPtr Key(PEM_read_bio_PrivateKey(Bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
	if (!Key || EVP_PKEY_base_id(Key.get()) != EVP_PKEY_RSA)
	{
		return nullptr;
	}
	Cached.Pem.assign(Pem);
	Cached.Key = std::move(Key);
	return Cached.Key.get();
}

FString SignWithRSASHA256(const FString& Text, const FString& PrivateKeyPEM)
{
	const FTCHARToUTF8 TextBytes(*Text);
	EVP_PKEY* const Key = ReadRSAPrivateKey(FTCHARToUTF8(*PrivateKeyPEM));
	if (Key == nullptr)
	{
		return FString();
	}

	// RSA keys sign with PKCS #1 v1.5 padding unless told otherwise.
	std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
	size_t SignatureLength = 0;
	if (!Context || EVP_DigestSignInit(Context.get(), nullptr, EVP_sha256(), nullptr, Key) != 1 ||
		EVP_DigestSign(Context.get(), nullptr, &SignatureLength, nullptr, 0) != 1)
	{
		return FString();
	}
	TArray<uint8> Signature;
	Signature.SetNumUninitialized(static_cast<int32>(SignatureLength));
	if (EVP_DigestSign(Context.get(), Signature.GetData(), &SignatureLength,
					   reinterpret_cast<const unsigned char*>(TextBytes.Get()),
					   static_cast<size_t>(TextBytes.Length())) != 1)
	{
		return FString();
	}
	return FBase64::Encode(Signature.GetData(), static_cast<uint32>(SignatureLength));
}
} // namespace

API::API(const FString& InAPIKey, const FString& InPrivateKey, const EAPIEnv& Env)
	: APIKey(InAPIKey), PrivateKey(InPrivateKey)
{
	URL = GetURL(Env);
}

API::API() = default;

FString API::GetURL(EAPIEnv Env) const
{
	const TCHAR* Key = nullptr;
	const TCHAR* Default = nullptr;
	switch (Env)
	{
		case EAPIEnv::PROD:
			Key = TEXT("ProductionEndpoint");
			Default = TEXT("https://api.vantoro.example/graphql");
			break;
		case EAPIEnv::DEV:
			Key = TEXT("DevelopmentEndpoint");
			Default = TEXT("https://api.dev.vantoro.example/graphql");
			break;
		case EAPIEnv::STAGE:
			Key = TEXT("StagingEndpoint");
			Default = TEXT("https://api.staging.vantoro.example/graphql");
			break;
		default:
			return FString();
	}
	FString Endpoint = Default;
	if (GConfig != nullptr)
	{
		GConfig->GetString(ConfigSection, Key, Endpoint, GGameIni);
	}
	return Endpoint;
}

TSharedRef<IHttpRequest, ESPMode::ThreadSafe> API::CreateGraphQLRequest(const FString& Query,
																		const FGraphQLVariables& Variables,
																		const FString& OperationName)
{
	const TSharedRef<FJsonObject> VariablesObject = MakeVariablesObject(Variables);

	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("POST"));
	Request->SetURL(URL);
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/graphql+json"));
	Request->SetHeader(TEXT("Content-Type"), TEXT("utf-8"));
	Request->SetHeader(TEXT("Vant-SDK-Version"), TEXT("1.0"));
	Request->SetHeader(TEXT("Vant-SDK-Platform"), TEXT("UE"));
	Request->SetHeader(TEXT("Vant-SDK-Application-Platform"), TEXT("Desktop"));
	Request->SetHeader(TEXT("Authorization"), AuthorizationToken(Query, Variables, APIKey, FString(), AuthToken));

	const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("query"), Query);
	if (Variables.Variables.Num() > 0)
	{
		Body->SetObjectField(TEXT("variables"), VariablesObject);
	}
	if (!OperationName.IsEmpty())
	{
		Body->SetStringField(TEXT("operationName"), OperationName);
	}
	FString BodyText;
	WritePretty(Body, BodyText);
	Request->SetContentAsString(BodyText);
	return Request;
}

TSharedPtr<FJsonObject> API::ReadGraphQLData(const FHttpResponsePtr& Response, bool bSucceeded)
{
	// The status test is one unsigned comparison: everything below 200 wraps round to a large number.
	if (!bSucceeded || !Response.IsValid() || static_cast<uint32>(Response->GetResponseCode() - 200) > 6u)
	{
		if (GEngine != nullptr)
		{
			GEngine->AddOnScreenDebugMessage(-1, 2.0f, FColor::Red, TEXT("Request Failed"));
		}
		return nullptr;
	}

	TSharedPtr<FJsonObject> Root;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Response->GetContentAsString()), Root) ||
		!Root.IsValid())
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to deserialize JSON response."));
		return nullptr;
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
		return nullptr;
	}

	const TSharedPtr<FJsonObject>* Data = nullptr;
	if (!Root->TryGetObjectField(TEXT("data"), Data) || !Data->IsValid())
	{
		UE_LOG(LogTemp, Error, TEXT("JSON response does not contain a 'data' field."));
		return nullptr;
	}
	return *Data;
}

void API::ReportUndecodableData()
{
	UE_LOG(LogTemp, Error, TEXT("Failed to deserialize JSON 'data' to type T."));
}

TSharedRef<FJsonObject> API::SelectRootField(const TSharedRef<FJsonObject>& Data, const UStruct* Struct,
											 const FString& SelectedRootField)
{
	if (SelectedRootField.IsEmpty())
	{
		return Data;
	}
	const FProperty* OnlyProperty = nullptr;
	int32 PropertyCount = 0;
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		OnlyProperty = *It;
		++PropertyCount;
	}
	checkf(PropertyCount == 1, TEXT("A selected root field goes into the one property of %s, which has %d."),
		   *Struct->GetName(), PropertyCount);

	TSharedRef<FJsonObject> Selected = MakeShared<FJsonObject>();
	if (const TSharedPtr<FJsonValue> Value = Data->TryGetField(SelectedRootField))
	{
		Selected->SetField(OnlyProperty->GetName(), Value);
	}
	return Selected;
}

FString API::AuthorizationToken(const FString& Query, const FGraphQLVariables& Variables, const FString& InAPIKey,
								const FString& Unused, const FString& InAuthToken)
{
	(void)Unused;
	FString VariablesJson;
	if (!WritePretty(MakeVariablesObject(Variables), VariablesJson))
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to serialize VariablesJson in AuthorizationToken"));
		return FString();
	}
	const FString CanonicalVariables = CanonicalizeVariablesJson(MoveTemp(VariablesJson));
	const FString KeyPEM = PrivateKeyPEM(PrivateKey);
	FString Token = Base64EncodedAuthorizationToken(Query, CanonicalVariables, InAPIKey, KeyPEM, InAuthToken);
	Token.ReplaceInline(TEXT("="), TEXT("*"), ESearchCase::CaseSensitive);
	return Token;
}

FString API::Base64EncodedAuthorizationToken(const FString& Query, const FString& CanonicalVariables,
											 const FString& InAPIKey, const FString& InPrivateKeyPEM,
											 const FString& InAuthToken)
{
	const FString Signature = SignWithRSASHA256(QueryInput(Query, CanonicalVariables), InPrivateKeyPEM);
	FString TokenText = InAPIKey + TEXT(".") + Signature;
	if (!InAuthToken.IsEmpty())
	{
		TokenText += TEXT(".");
		TokenText += InAuthToken;
	}
	return FBase64::Encode(TokenText);
}

FString API::QueryInput(const FString& Query, const FString& Variables)
{
	FString Canonical = Variables;
	RemoveStrippedCharacters(Canonical);
	if (Canonical.IsEmpty())
	{
		return TEXT("{\"query\":\"") + Query + TEXT("\",\"variables\":{}}");
	}
	return TEXT("{\"query\":\"") + Query + TEXT("\",\"variables\":") + Canonical + TEXT("}");
}

FString API::PrivateKeyPEM(FString& Key)
{
	// A key pasted with its marker lines is already PEM text, line breaks included; only a bare body is wrapped.
	if (Key.TrimStart().StartsWith(TEXT("-----BEGIN "), ESearchCase::CaseSensitive))
	{
		return Key;
	}
	Key.ReplaceInline(TEXT("\r"), TEXT(""), ESearchCase::CaseSensitive);
	Key.ReplaceInline(TEXT("\n"), TEXT(""), ESearchCase::CaseSensitive);
	return FString(PrivateKeyHeader) + TEXT("\n") + Key + TEXT("\n") + PrivateKeyFooter + TEXT("\n");
}

FString API::SignQueryInput(FString& Text, const FString& InPrivateKeyPEM)
{
	return SignWithRSASHA256(Text, InPrivateKeyPEM);
}

FString API::Base64Encode(const TArray<uint8>& Bytes)
{
	return FBase64::Encode(Bytes);
}

TArray<uint8> API::Base64Decode(const FString& Text)
{
	TArray<uint8> Bytes;
	FBase64::Decode(Text, Bytes);
	return Bytes;
}
