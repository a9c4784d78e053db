#include "TransportTestSupport.h"

#include "Misc/Base64.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

using namespace TransportTest;

namespace
{
// Verifies independently of the service: the test's own view of the signed text and the public key.
bool VerifyWithPublicKey(const std::string& SignedText, const std::string& SignatureBase64)
{
	TArray<uint8> Signature;
	if (!FBase64::Decode(ToF(SignatureBase64), Signature))
	{
		return false;
	}
	const std::string Pem = PublicKeyPem();
	std::unique_ptr<BIO, decltype(&BIO_free)> Bio(BIO_new_mem_buf(Pem.data(), static_cast<int>(Pem.size())), &BIO_free);
	std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> Key(PEM_read_bio_PUBKEY(Bio.get(), nullptr, nullptr, nullptr),
															&EVP_PKEY_free);
	std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
	return Key && EVP_DigestVerifyInit(Context.get(), nullptr, EVP_sha256(), nullptr, Key.get()) == 1 &&
		   EVP_DigestVerify(Context.get(), Signature.GetData(), static_cast<size_t>(Signature.Num()),
							reinterpret_cast<const unsigned char*>(SignedText.data()), SignedText.size()) == 1;
}

struct FDecodedToken
{
	bool bDecoded = false;
	std::string Text;
	std::string APIKey;
	std::string Signature;
	std::string AuthToken;
	int32 StarCount = 0;
};

FDecodedToken DecodeHeader(const std::string& Header)
{
	FDecodedToken Token;
	std::string Padded = Header;
	for (char& Character : Padded)
	{
		if (Character == '*')
		{
			Character = '=';
			++Token.StarCount;
		}
	}
	EXPECT_EQ(Padded.find('='), Token.StarCount == 0 ? std::string::npos : Padded.size() - Token.StarCount)
		<< "'*' stand only at the end";
	TArray<uint8> Bytes;
	Token.bDecoded = FBase64::Decode(ToF(Padded), Bytes);
	Token.Text.assign(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num()));
	const size_t First = Token.Text.find('.');
	const size_t Second = First == std::string::npos ? std::string::npos : Token.Text.find('.', First + 1);
	Token.APIKey = Token.Text.substr(0, First);
	if (First != std::string::npos)
	{
		Token.Signature =
			Token.Text.substr(First + 1, Second == std::string::npos ? std::string::npos : Second - First - 1);
	}
	if (Second != std::string::npos)
	{
		Token.AuthToken = Token.Text.substr(Second + 1);
	}
	return Token;
}

int32 ExpectedStars(size_t TokenTextLength)
{
	switch (TokenTextLength % 3)
	{
		case 1:
			return 2;
		case 2:
			return 1;
		default:
			return 0;
	}
}

struct FTokenCase
{
	const char* Name;
	FGraphQLVariables (*MakeVariables)();
	const char* LoginToken;
	const char* APIKey;
	/** The text the service recomputes and checks, written out by hand. */
	const char* ExpectedQueryInput;
};

FGraphQLVariables Escapes()
{
	FGraphQLVariables Variables;
	Variables.AddString(TEXT("text"), TEXT("a \"q\" b\\c\nd: e, f"));
	return Variables;
}

FGraphQLVariables Mixed()
{
	TSharedPtr<FJsonObject> Input = MakeShared<FJsonObject>();
	Input->SetStringField(TEXT("adSurfaceId"), TEXT("s-1"));
	Input->SetNumberField(TEXT("numberOfAds"), 2);
	FGraphQLVariables Variables;
	Variables.AddObject(TEXT("input"), Input);
	Variables.AddArray(TEXT("sizes"), {MakeShared<FJsonValueNumber>(1), MakeShared<FJsonValueNumber>(2)});
	Variables.AddArray(TEXT("tags"), {MakeShared<FJsonValueString>(TEXT("x"))});
	Variables.AddArray(TEXT("none"), {});
	return Variables;
}

const FTokenCase TokenCases[] = {
	{"BeforeLoginNoVariables", NoVariables, "", "key-1", "{\"query\":\"query Q { a }\",\"variables\":{}}"},
	{"BeforeLoginOneString", OneString, "", "key-12",
	 "{\"query\":\"query Q { a }\",\"variables\":{\"adSurfaceId\":\"abc\"}}"},
	{"AfterLoginTokenWithFullStops", OneString, "eyJh.eyJz.c2ln", "key-123",
	 "{\"query\":\"query Q { a }\",\"variables\":{\"adSurfaceId\":\"abc\"}}"},
	{"EscapesAreSignedWithoutBackslashes", Escapes, "t", "k",
	 "{\"query\":\"query Q { a }\",\"variables\":{\"text\":\"a \"q\" bcnd:e,f\"}}"},
	{"NestedObjectAndArrays", Mixed, "", "key",
	 "{\"query\":\"query Q { a }\",\"variables\":{\"input\":{\"adSurfaceId\":\"s-1\",\"numberOfAds\":2},"
	 "\"sizes\":[ 1,2 ],\"tags\":[\"x\"],\"none\":[]}}"},
};

class AuthorizationTokenTest : public FTransportTest, public ::testing::WithParamInterface<FTokenCase>
{
};

TEST_P(AuthorizationTokenTest, HeaderDecodesToKeySignatureAndLoginToken)
{
	const FTokenCase& Case = GetParam();
	Client.SetAPIKey(ToF(Case.APIKey));
	Client.SetAuthToken(ToF(Case.LoginToken));
	Send<FServeAdResponse>(TEXT("query Q { a }"), Case.MakeVariables(), TEXT("ServeAd"));

	const FRecordedHttpRequest Request = OnlyRequest();
	const FDecodedToken Token = DecodeHeader(Request.FindHeader("Authorization"));
	ASSERT_TRUE(Token.bDecoded);
	EXPECT_EQ(Token.APIKey, Case.APIKey);
	EXPECT_EQ(Token.AuthToken, Case.LoginToken);
	// A 2048-bit signature is 256 bytes, so its Base64 keeps two "=" inside the token text.
	EXPECT_TRUE(Token.Signature.ends_with("==")) << Token.Signature;
	EXPECT_EQ(Token.StarCount, ExpectedStars(Token.Text.size()));
	EXPECT_TRUE(VerifyWithPublicKey(Case.ExpectedQueryInput, Token.Signature));

	const FFakeAdTokenCheck ServiceView = Service.VerifyAuthorization(Request);
	EXPECT_EQ(ServiceView.QueryInput, Case.ExpectedQueryInput);
	EXPECT_TRUE(ServiceView.bSignatureValid);
}

INSTANTIATE_TEST_SUITE_P(Tokens, AuthorizationTokenTest, ::testing::ValuesIn(TokenCases),
						 [](const ::testing::TestParamInfo<FTokenCase>& Info) { return std::string(Info.param.Name); });

struct FKeyCase
{
	const char* Name;
	std::string (*MakeKey)();
	bool bSigns;
};

std::string WithCrLf(std::string Text)
{
	std::string Result;
	for (const char Character : Text)
	{
		if (Character == '\n')
		{
			Result += '\r';
		}
		Result += Character;
	}
	return Result;
}

const FKeyCase KeyCases[] = {
	{"BareBody", [] { return PrivateKeyBody(); }, true},
	{"BareBodyWithCrLf", [] { return WithCrLf(PrivateKeyBody()); }, true},
	{"BareBodyOnOneLine",
	 []
	 {
		 std::string Body = PrivateKeyBody();
		 Body.erase(std::remove(Body.begin(), Body.end(), '\n'), Body.end());
		 return Body;
	 },
	 true},
	{"FullPem", [] { return PrivateKeyPem(); }, true},
	{"FullPemWithCrLf", [] { return WithCrLf(PrivateKeyPem()); }, true},
	{"Empty", [] { return std::string(); }, false},
	{"NotAKey", [] { return std::string("bm90IGEga2V5"); }, false},
};

class SigningKeyTest : public FTransportTest, public ::testing::WithParamInterface<FKeyCase>
{
};

TEST_P(SigningKeyTest, KeyFormsSignOrLeaveTheSignatureEmpty)
{
	Client.SetPrivateKey(ToF(GetParam().MakeKey()));
	FOutcome<FServeAdResponse> Outcome = Send<FServeAdResponse>(TEXT("query Q { a }"), OneString(), TEXT("ServeAd"));
	EXPECT_EQ(Outcome.Calls, 1);

	const FRecordedHttpRequest Request = OnlyRequest();
	const FDecodedToken Token = DecodeHeader(Request.FindHeader("Authorization"));
	EXPECT_EQ(Token.APIKey, "test-api-key");
	if (GetParam().bSigns)
	{
		EXPECT_TRUE(Service.VerifyAuthorization(Request).bSignatureValid);
	}
	else
	{
		EXPECT_EQ(Token.Text, "test-api-key.");
	}

	// The key survives its first use: a second request signs the same way.
	Service.ClearRequests();
	Send<FServeAdResponse>(TEXT("query Q { a }"), OneString(), TEXT("ServeAd"));
	EXPECT_EQ(Service.VerifyAuthorization(OnlyRequest()).bSignatureValid, GetParam().bSigns);
}

INSTANTIATE_TEST_SUITE_P(Keys, SigningKeyTest, ::testing::ValuesIn(KeyCases),
						 [](const ::testing::TestParamInfo<FKeyCase>& Info) { return std::string(Info.param.Name); });

TEST(AuthorizationTokenDirectTest, SignQueryInputIsTheStandardSignatureAndNothingIsLogged)
{
	FOutputDeviceCapture Log;
	API Client(TEXT("k"), TEXT(""), EAPIEnv::PROD);
	FString Text = TEXT("{\"query\":\"q\",\"variables\":{}}");
	const FString Signature = Client.SignQueryInput(Text, ToF(PrivateKeyPem()));
	EXPECT_TRUE(VerifyWithPublicKey(ToStd(Text), ToStd(Signature)));
	EXPECT_TRUE(
		Client.SignQueryInput(Text, TEXT("-----BEGIN PRIVATE KEY-----\n\n-----END PRIVATE KEY-----\n")).IsEmpty());

	Client.SetPrivateKey(ToF(PrivateKeyBody()));
	const FString Header = Client.AuthorizationToken(TEXT("q"), FGraphQLVariables(), TEXT("k"), FString(), TEXT("t"));
	const FDecodedToken Token = DecodeHeader(ToStd(Header));
	EXPECT_TRUE(VerifyWithPublicKey("{\"query\":\"q\",\"variables\":{}}", Token.Signature));
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		EXPECT_EQ(Line.Message.Find(*Signature), INDEX_NONE);
		EXPECT_EQ(Line.Message.Find(*Header), INDEX_NONE);
	}
}
} // namespace
