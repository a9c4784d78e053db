#include "API/API.h"

#include "Dom/JsonValue.h"
#include "Misc/Base64.h"
#include "Misc/ConfigCacheIni.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include "ClientSettings.h"
#include "Json/VantJsonAnswerReader.h"

THIRD_PARTY_INCLUDES_START
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
THIRD_PARTY_INCLUDES_END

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
using FBioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;

void Wipe(FString& Text)
{
	TArray<TCHAR>& Chars = Text.GetCharArray();
	if (Chars.Num() > 0)
	{
		OPENSSL_cleanse(Chars.GetData(), static_cast<size_t>(Chars.Num()) * sizeof(TCHAR));
	}
	Text.Empty();
}

// Without a callback OpenSSL asks for a passphrase on the terminal, which would block the game thread.
int RefusePassphrase(char*, int, int, void*)
{
	return -1;
}

/** UTF-8 bytes of secret text; the conversion's own buffer is wiped. */
std::string SecretToUTF8(const FString& Text)
{
	const FTCHARToUTF8 Converted(*Text, Text.Len());
	std::string Bytes(Converted.Get(), static_cast<size_t>(Converted.Length()));
	OPENSSL_cleanse(const_cast<ANSICHAR*>(Converted.Get()), static_cast<size_t>(Converted.Length()));
	return Bytes;
}

/**
 * Reads an unencrypted RSA private key from PEM text. An encrypted key, or a block of another kind, sets
 * OutFailure to the reason, never to what the text holds; other unreadable text fails silently, as a missing key
 * does.
 */
FKeyPtr ReadRSAPrivateKey(const std::string& Pem, FString& OutFailure)
{
	FKeyPtr Key(nullptr, &EVP_PKEY_free);
	// The block's label and headers tell an encrypted key or another kind of block apart before OpenSSL reads it.
	{
		FBioPtr Bio(BIO_new_mem_buf(Pem.data(), static_cast<int>(Pem.size())), &BIO_free);
		char* Name = nullptr;
		char* Header = nullptr;
		unsigned char* Data = nullptr;
		long Length = 0;
		if (!Bio || PEM_read_bio(Bio.get(), &Name, &Header, &Data, &Length) != 1)
		{
			ERR_clear_error();
			return Key;
		}
		const std::string_view Label(Name);
		const bool bEncryptedHeader = std::string_view(Header).find("ENCRYPTED") != std::string_view::npos;
		if (Label == "ENCRYPTED PRIVATE KEY" || bEncryptedHeader)
		{
			OutFailure = TEXT("the private key is encrypted, and no passphrase can be given");
		}
		else if (Label != "PRIVATE KEY" && Label != "RSA PRIVATE KEY")
		{
			OutFailure = TEXT("the PEM block is no private key");
		}
		OPENSSL_cleanse(Data, static_cast<size_t>(Length));
		OPENSSL_free(Name);
		OPENSSL_free(Header);
		OPENSSL_free(Data);
		if (!OutFailure.IsEmpty())
		{
			return Key;
		}
	}

	FBioPtr Bio(BIO_new_mem_buf(Pem.data(), static_cast<int>(Pem.size())), &BIO_free);
	if (Bio)
	{
		Key.reset(PEM_read_bio_PrivateKey(Bio.get(), nullptr, &RefusePassphrase, nullptr));
	}
	ERR_clear_error();
	if (Key && EVP_PKEY_base_id(Key.get()) != EVP_PKEY_RSA)
	{
		Key.reset();
	}
	return Key;
}

FString SignWithRSASHA256(const FString& Text, EVP_PKEY* Key)
{
	const FTCHARToUTF8 TextBytes(*Text);
	// RSA keys sign with PKCS #1 v1.5 padding unless told otherwise.
	std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
	size_t SignatureLength = 0;
	if (!Context || EVP_DigestSignInit(Context.get(), nullptr, EVP_sha256(), nullptr, Key) != 1 ||
		EVP_DigestSign(Context.get(), nullptr, &SignatureLength, nullptr, 0) != 1)
	{
		ERR_clear_error();
		return FString();
	}
	TArray<uint8> Signature;
	Signature.SetNumUninitialized(static_cast<int32>(SignatureLength));
	if (EVP_DigestSign(Context.get(), Signature.GetData(), &SignatureLength,
					   reinterpret_cast<const unsigned char*>(TextBytes.Get()),
					   static_cast<size_t>(TextBytes.Length())) != 1)
	{
		ERR_clear_error();
		return FString();
	}
	return FBase64::Encode(Signature.GetData(), static_cast<uint32>(SignatureLength));
}

/** The authority of a URL: what follows the scheme's "//", up to the path, query or fragment. */
FString AuthorityOf(const FString& URL, int32 SchemeLength)
{
	FString Authority = URL.Mid(SchemeLength);
	for (const TCHAR* End : {TEXT("/"), TEXT("?"), TEXT("#")})
	{
		const int32 Index = Authority.Find(End, ESearchCase::CaseSensitive);
		if (Index != INDEX_NONE)
		{
			Authority.LeftInline(Index);
		}
	}
	return Authority;
}

/** The host of an authority without user part, without brackets and port. */
FString HostOf(const FString& Authority)
{
	if (Authority.StartsWith(TEXT("[")))
	{
		const int32 Close = Authority.Find(TEXT("]"), ESearchCase::CaseSensitive);
		return Close == INDEX_NONE ? FString() : Authority.Mid(1, Close - 1);
	}
	const int32 Colon = Authority.Find(TEXT(":"), ESearchCase::CaseSensitive);
	return Colon == INDEX_NONE ? Authority : Authority.Left(Colon);
}

bool IsLoopbackHost(const FString& Host)
{
	if (Host.Equals(TEXT("localhost"), ESearchCase::IgnoreCase) || Host == TEXT("::1") ||
		Host == TEXT("0:0:0:0:0:0:0:1"))
	{
		return true;
	}
	// 127.0.0.0/8, written as four decimal numbers.
	TArray<FString> Parts;
	Host.ParseIntoArray(Parts, TEXT("."), false);
	if (Parts.Num() != 4 || Parts[0] != TEXT("127"))
	{
		return false;
	}
	for (const FString& Part : Parts)
	{
		int32 Value = 0;
		for (const TCHAR Char : Part)
		{
			if (Char < TEXT('0') || Char > TEXT('9'))
			{
				return false;
			}
			Value = Value * 10 + (Char - TEXT('0'));
		}
		if (Part.IsEmpty() || Part.Len() > 3 || Value > 255)
		{
			return false;
		}
	}
	return true;
}

/**
 * False for a plain http endpoint whose host is not a loopback address: the password and the signed token would
 * cross the network unencrypted. Any other scheme is the HTTP layer's to accept or refuse. OutHost names the host.
 */
bool IsEndpointAllowed(const FString& URL, FString& OutHost)
{
	const FString Scheme = TEXT("http://");
	if (!URL.StartsWith(Scheme, ESearchCase::IgnoreCase))
	{
		return true;
	}
	const FString Authority = AuthorityOf(URL, Scheme.Len());
	OutHost = HostOf(Authority);
	// A user part makes the host ambiguous between URL parsers; a loopback endpoint never needs one.
	return !Authority.Contains(TEXT("@")) && !Authority.Contains(TEXT("\\")) && IsLoopbackHost(OutHost);
}
} // namespace

API::API(const FString& InAPIKey, const FString& InPrivateKey, const EAPIEnv& Env)
	: APIKey(InAPIKey), PrivateKey(InPrivateKey)
{
	URL = GetURL(Env);
}

API::API() = default;

/** The parsed key lives as long as the last API object that shares it; the text it came from is wiped then. */
struct API::FSigningKey
{
	/** PrivateKey as it was when the key was read. */
	FString SourceText;
	FKeyPtr Key{nullptr, &EVP_PKEY_free};
	/** Why there is no key, when each request should say so. */
	FString Failure;

	~FSigningKey() { Wipe(SourceText); }
};

API& API::operator=(const API& Other)
{
	if (this != &Other)
	{
		Wipe(PrivateKey);
		URL = Other.URL;
		APIKey = Other.APIKey;
		PrivateKey = Other.PrivateKey;
		AuthToken = Other.AuthToken;
		SigningKey = Other.SigningKey;
	}
	return *this;
}

API::~API()
{
	Wipe(PrivateKey);
}

void API::SetPrivateKey(const FString& InPrivateKey)
{
	Wipe(PrivateKey);
	PrivateKey = InPrivateKey;
}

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
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("POST"));
	FString Host;
	if (!IsEndpointAllowed(URL, Host))
	{
		// Without a URL the request fails in the HTTP layer like any other, having sent nothing.
		UE_LOG(LogTemp, Error,
			   TEXT("Refused to send a request over plain http to %s: only a loopback host may go without https."),
			   *Host);
		return Request;
	}
	const TSharedRef<FJsonObject> VariablesObject = MakeVariablesObject(Variables);
	Request->SetURL(URL);
	Request->SetTimeout(FClientSettings::Load().GraphQLTimeoutSeconds);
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

bool API::ReadAnswer(const FHttpResponsePtr& Response, bool bSucceeded, const UStruct* Struct, void* OutStruct,
					 const FString& SelectedRootField)
{
	// The status test is one unsigned comparison: everything below 200 wraps round to a large number.
	if (!bSucceeded || !Response.IsValid() || static_cast<uint32>(Response->GetResponseCode() - 200) > 6u)
	{
		if (GEngine != nullptr)
		{
			GEngine->AddOnScreenDebugMessage(-1, 2.0f, FColor::Red, TEXT("Request Failed"));
		}
		return false;
	}

	const FClientSettings Settings = FClientSettings::Load();
	const int64 MaxBytes = Settings.MaxGraphQLResponseBytes;
	if (static_cast<int64>(Response->GetContent().Num()) > MaxBytes)
	{
		UE_LOG(LogTemp, Error,
			   TEXT("GraphQL response of %d bytes is larger than MaxGraphQLResponseBodySize (%lld bytes)."),
			   Response->GetContent().Num(), static_cast<long long>(MaxBytes));
		return false;
	}

	FVantJsonAnswerReader Reader;
	if (!Reader.Read(Response->GetContentAsString()))
	{
		return false;
	}
	switch (Reader.Decode(Struct, OutStruct, SelectedRootField, Settings.MaxGraphQLResponseDecodeBytes))
	{
		case EVantAnswerDecode::Decoded:
			return true;
		case EVantAnswerDecode::Failed:
			UE_LOG(LogTemp, Error, TEXT("Failed to deserialize JSON 'data' to type T."));
			return false;
		case EVantAnswerDecode::OverBudget:
			break;
	}
	return false;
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
	FString Token = Base64EncodedAuthorizationToken(Query, CanonicalVariables, InAPIKey, GetSigningKey(), InAuthToken);
	Token.ReplaceInline(TEXT("="), TEXT("*"), ESearchCase::CaseSensitive);
	return Token;
}

FString API::Base64EncodedAuthorizationToken(const FString& Query, const FString& CanonicalVariables,
											 const FString& InAPIKey, const FSigningKey& Key,
											 const FString& InAuthToken)
{
	FString Signature;
	if (Key.Key)
	{
		Signature = SignWithRSASHA256(QueryInput(Query, CanonicalVariables), Key.Key.get());
	}
	else if (!Key.Failure.IsEmpty())
	{
		UE_LOG(LogTemp, Error, TEXT("Cannot sign the request: %s."), *Key.Failure);
	}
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

const API::FSigningKey& API::GetSigningKey()
{
	if (SigningKey.IsValid() && SigningKey->SourceText.Equals(PrivateKey, ESearchCase::CaseSensitive))
	{
		return *SigningKey;
	}
	// Reading a key and the first signature's blinding set-up cost more than a signature does, and a game signs
	// every request with one key, so the key is read once per text. A fresh holder leaves copies their own.
	const TSharedRef<FSigningKey> Read = MakeShared<FSigningKey>();
	FString Pem = PrivateKeyPEM(PrivateKey);
	std::string PemBytes = SecretToUTF8(Pem);
	Read->Key = ReadRSAPrivateKey(PemBytes, Read->Failure);
	OPENSSL_cleanse(PemBytes.data(), PemBytes.size());
	Wipe(Pem);
	Read->SourceText = PrivateKey;
	SigningKey = Read;
	return *SigningKey;
}

FString API::SignQueryInput(FString& Text, const FString& InPrivateKeyPEM)
{
	std::string PemBytes = SecretToUTF8(InPrivateKeyPEM);
	FString Failure;
	const FKeyPtr Key = ReadRSAPrivateKey(PemBytes, Failure);
	OPENSSL_cleanse(PemBytes.data(), PemBytes.size());
	return Key ? SignWithRSASHA256(Text, Key.get()) : FString();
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
