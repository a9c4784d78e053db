/*
 * Serves a scripted GraphQL endpoint over FHttpTestServer and checks request signatures. Install
 * routes GraphQLPath to Answer, which reads the body's operationName and then, under Mutex, picks
 * the first matching body script, else the operation's script, else DefaultResponse. The script
 * setters take the same mutex because the server's threads call Answer while tests change scripts.
 * VerifyAuthorization splits the decoded Authorization header into key, signature and auth token,
 * rebuilds the signed text from the body with FBodyScanner and Canonicalize, and checks it against
 * the stored public key.
 */
#include "FakeAdService.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
// Finds the top-level "query", "operationName" and the extent of the "variables" object in one pass, so that the
// signed text is rebuilt from the bytes as sent rather than from a re-serialization.
struct FBodyScanner : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FBodyScanner>
{
	// Keeps the stream so the handlers can read the byte offset the reader has reached.
	explicit FBodyScanner(const rapidjson::StringStream& InStream) : Stream(InStream) {}

	const rapidjson::StringStream& Stream;
	// Nesting level of objects and arrays; members of the top-level object sit at depth 1.
	int32 Depth = 0;
	// Name of the top-level member whose value comes next; it is cleared after every value so a
	// nested key can never be taken for a top-level one.
	std::string CurrentKey;
	bool bInVariables = false;
	bool bHasQuery = false;
	std::string Query;
	std::string OperationName;
	// Offsets of the variables object's opening brace and of the byte just past its closing brace;
	// npos while not found.
	size_t VariablesBegin = std::string::npos;
	size_t VariablesEnd = std::string::npos;

	// Every scalar value other than a string ends up here; it only forgets the pending key.
	bool Default()
	{
		CurrentKey.clear();
		return true;
	}
	// Takes query and operationName only when they are strings in the top-level object; a repeated
	// member overwrites the earlier value.
	bool String(const char* Text, rapidjson::SizeType Length, bool)
	{
		if (Depth == 1 && CurrentKey == "query")
		{
			Query.assign(Text, Length);
			bHasQuery = true;
		}
		else if (Depth == 1 && CurrentKey == "operationName")
		{
			OperationName.assign(Text, Length);
		}
		return Default();
	}
	bool Key(const char* Text, rapidjson::SizeType Length, bool)
	{
		// Keys below depth 1 are recorded as empty so they never match a top-level name.
		CurrentKey = Depth == 1 ? std::string(Text, Length) : std::string();
		return true;
	}
	bool StartObject()
	{
		// The reader has already taken the '{' when it calls this, so Tell() - 1 is the brace's
		// own offset.
		if (Depth == 1 && CurrentKey == "variables")
		{
			bInVariables = true;
			VariablesBegin = Stream.Tell() - 1;
		}
		++Depth;
		CurrentKey.clear();
		return true;
	}
	bool EndObject(rapidjson::SizeType)
	{
		--Depth;
		// Depth 1 after the decrement means a member object of the top-level object just closed;
		// with bInVariables set it is the variables object, and Tell() is one past its '}'.
		if (Depth == 1 && bInVariables)
		{
			bInVariables = false;
			VariablesEnd = Stream.Tell();
		}
		return Default();
	}
	// Arrays count toward depth so that their contents are never read as top-level members.
	bool StartArray()
	{
		++Depth;
		return Default();
	}
	bool EndArray(rapidjson::SizeType)
	{
		--Depth;
		return Default();
	}
};

// True only when the whole body is well-formed JSON; on error the scanner may hold partial
// results, which the callers then ignore.
bool ScanBody(rapidjson::StringStream& Stream, FBodyScanner& Scanner)
{
	rapidjson::Reader Reader;
	return !Reader.Parse(Stream, Scanner).IsError();
}

// Replaces each non-overlapping From, scanning left to right; for example "a: b: c" with ": " to
// ":" gives "a:b:c".
void ReplaceAll(std::string& Text, const std::string& From, const std::string& To)
{
	std::string Result;
	size_t Position = 0;
	for (size_t Found; (Found = Text.find(From, Position)) != std::string::npos; Position = Found + From.size())
	{
		Result.append(Text, Position, Found - Position).append(To);
	}
	Result.append(Text, Position, std::string::npos);
	Text = std::move(Result);
}

// Drops every listed control character and backslash, then shortens the separators; for example
// {"a": 1,<newline> "b": 2} becomes {"a":1,"b":2}.
std::string Canonicalize(std::string Text)
{
	for (const char Removed : {'\n', '\t', '\\', '\r', '\b', '\f', '\v'})
	{
		Text.erase(std::remove(Text.begin(), Text.end(), Removed), Text.end());
	}
	// Each replacement is a single pass, so "a:  b" with two spaces becomes "a: b" and keeps one
	// space.
	ReplaceAll(Text, ": ", ":");
	ReplaceAll(Text, ", ", ",");
	return Text;
}

// Only whole four-character groups are accepted, so unpadded Base64 fails; an empty text decodes
// to empty and succeeds.
bool DecodeBase64(const std::string& Text, std::string& Out)
{
	if (Text.size() % 4 != 0)
	{
		return false;
	}
	Out.assign(Text.size() / 4 * 3, '\0');
	// EVP_DecodeBlock also counts the zero bytes that padding stands for; "QQ==" gives 3, and the
	// two trailing '=' subtracted below leave 1 byte.
	const int Length =
		EVP_DecodeBlock(reinterpret_cast<unsigned char*>(Out.data()),
						reinterpret_cast<const unsigned char*>(Text.data()), static_cast<int>(Text.size()));
	if (Length < 0)
	{
		return false;
	}
	const size_t Padding = Text.empty() ? 0 : (Text.back() == '=') + (Text.size() > 1 && Text[Text.size() - 2] == '=');
	Out.resize(static_cast<size_t>(Length) - Padding);
	return true;
}

// Reads the PEM public key, then verifies Signature as a SHA-256 signature over Text. A bad key, a
// failed setup and a mismatch all give false, and the smart pointers free each OpenSSL object on
// every path.
bool VerifySignature(const std::string& PublicKeyPem, const std::string& Text, const std::string& Signature)
{
	std::unique_ptr<BIO, decltype(&BIO_free)> Bio(
		BIO_new_mem_buf(PublicKeyPem.data(), static_cast<int>(PublicKeyPem.size())), &BIO_free);
	if (!Bio)
	{
		return false;
	}
	std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> Key(PEM_read_bio_PUBKEY(Bio.get(), nullptr, nullptr, nullptr),
															&EVP_PKEY_free);
	std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
	if (!Key || !Context || EVP_DigestVerifyInit(Context.get(), nullptr, EVP_sha256(), nullptr, Key.get()) != 1)
	{
		return false;
	}
	return EVP_DigestVerify(Context.get(), reinterpret_cast<const unsigned char*>(Signature.data()), Signature.size(),
							reinterpret_cast<const unsigned char*>(Text.data()), Text.size()) == 1;
}
} // namespace

FFakeAdService::FFakeAdService()
{
	Install();
}

FFakeAdService::FFakeAdService(const FHttpTestCertificates& Certificates) : Server(Certificates)
{
	Install();
}

// Both constructors end here once Server is built; DefaultResponse starts as 404 with an empty
// body.
void FFakeAdService::Install()
{
	DefaultResponse = Status(404);
	Server.Route(GraphQLPath, [this](const FRecordedHttpRequest& Request) { return Answer(Request); });
}

std::string FFakeAdService::GetEndpoint() const
{
	return Server.GetUrl(GraphQLPath);
}

uint16 FFakeAdService::GetPort() const
{
	return Server.GetPort();
}

void FFakeAdService::ScriptAnswer(const std::string& OperationName, std::string Body)
{
	ScriptResponse(OperationName, FHttpTestResponse::Text(200, std::move(Body)));
}

void FFakeAdService::ScriptResponse(const std::string& OperationName, FHttpTestResponse Response)
{
	std::lock_guard Lock(Mutex);
	Scripts[OperationName] = std::move(Response);
}

void FFakeAdService::ScriptResponseFor(const std::string& OperationName, const std::string& BodyPart,
									   FHttpTestResponse Response)
{
	std::lock_guard Lock(Mutex);
	const std::pair<std::string, std::string> Key(OperationName, BodyPart);
	// An earlier equal entry is dropped before appending, so a re-scripted pair moves to the end
	// of the match order.
	std::erase_if(BodyScripts, [&Key](const auto& Script) { return Script.first == Key; });
	BodyScripts.emplace_back(Key, std::move(Response));
}

void FFakeAdService::ClearBodyScripts()
{
	std::lock_guard Lock(Mutex);
	BodyScripts.clear();
}

void FFakeAdService::SetDefaultResponse(FHttpTestResponse Response)
{
	std::lock_guard Lock(Mutex);
	DefaultResponse = std::move(Response);
}

void FFakeAdService::ServeFile(const std::string& Path, FHttpTestResponse Response)
{
	// Each request gets a copy of the captured Response.
	Server.Route(Path, [Response = std::move(Response)](const FRecordedHttpRequest&) { return Response; });
}

std::string FFakeAdService::GetFileUrl(const std::string& Path) const
{
	return Server.GetUrl(Path);
}

// The operation name is read before locking because ReadOperationName uses no shared state; a body
// without one looks scripts up under the empty name.
FHttpTestResponse FFakeAdService::Answer(const FRecordedHttpRequest& Request) const
{
	const std::string OperationName = ReadOperationName(Request.Body);
	std::lock_guard Lock(Mutex);
	// The first body script in scripted order wins over the operation's own script when its
	// operation matches and its part occurs anywhere in the raw body.
	const auto ForBody = std::find_if(BodyScripts.begin(), BodyScripts.end(),
									  [&OperationName, &Request](const auto& Script)
									  {
										  return Script.first.first == OperationName &&
												 Request.Body.find(Script.first.second) != std::string::npos;
									  });
	const auto Found = Scripts.find(OperationName);
	FHttpTestResponse Response = ForBody != BodyScripts.end() ? ForBody->second
								 : Found != Scripts.end()	  ? Found->second
															  : DefaultResponse;
	// Responses without a staged fault get a JSON Content-Type unless the script already set one.
	if (Response.Fault == EHttpTestFault::None &&
		std::none_of(Response.Headers.begin(), Response.Headers.end(),
					 [](const FHttpTestHeader& Header) { return Header.Name == "Content-Type"; }))
	{
		Response.Headers.push_back({"Content-Type", "application/json"});
	}
	return Response;
}

std::vector<FRecordedHttpRequest> FFakeAdService::GetRequests() const
{
	return Server.GetRequests();
}

int32 FFakeAdService::GetRequestCount() const
{
	return Server.GetRequestCount();
}

void FFakeAdService::ClearRequests()
{
	Server.ClearRequests();
}

void FFakeAdService::SetPublicKeyPem(std::string InPublicKeyPem)
{
	std::lock_guard Lock(Mutex);
	PublicKeyPem = std::move(InPublicKeyPem);
}

std::string FFakeAdService::ReadOperationName(const std::string& Body)
{
	rapidjson::StringStream Stream(Body.c_str());
	FBodyScanner Scanner(Stream);
	// Malformed JSON gives an empty name rather than a partly scanned one.
	return ScanBody(Stream, Scanner) ? Scanner.OperationName : std::string();
}

// Example: {"operationName":"Q","query":"q","variables": {"a": 1}} yields
// {"query":"q","variables":{"a":1}}. Without a variables object the text ends in "variables":{}.
// Fails only on malformed JSON or a missing query string.
bool FFakeAdService::RebuildQueryInput(const std::string& Body, std::string& OutQueryInput)
{
	rapidjson::StringStream Stream(Body.c_str());
	FBodyScanner Scanner(Stream);
	if (!ScanBody(Stream, Scanner) || !Scanner.bHasQuery)
	{
		return false;
	}
	std::string Variables;
	if (Scanner.VariablesBegin != std::string::npos && Scanner.VariablesEnd != std::string::npos)
	{
		// Cuts the variables text out of the body as received, braces included, so member order
		// and number spelling stay as the client sent them.
		Variables = Canonicalize(Body.substr(Scanner.VariablesBegin, Scanner.VariablesEnd - Scanner.VariablesBegin));
	}
	OutQueryInput =
		"{\"query\":\"" + Scanner.Query + "\",\"variables\":" + (Variables.empty() ? "{}" : Variables) + "}";
	return true;
}

// Example: a header decoding to "key.c2ln.tok" gives APIKey "key", Signature "c2ln" and AuthToken
// "tok"; with only one full stop AuthToken stays empty. bWellFormed needs just one full stop,
// while bSignatureValid also needs the signature to verify.
FFakeAdTokenCheck FFakeAdService::VerifyAuthorization(const FRecordedHttpRequest& Request) const
{
	FFakeAdTokenCheck Check;
	std::string Header = Request.FindHeader("Authorization");
	// '*' is read as the Base64 padding character before decoding.
	std::replace(Header.begin(), Header.end(), '*', '=');
	// An empty header decodes to empty text, which has no full stop and so stays not well formed.
	if (!DecodeBase64(Header, Check.TokenText))
	{
		return Check;
	}
	const size_t FirstStop = Check.TokenText.find('.');
	if (FirstStop == std::string::npos)
	{
		return Check;
	}
	const size_t SecondStop = Check.TokenText.find('.', FirstStop + 1);
	Check.bWellFormed = true;
	Check.APIKey = Check.TokenText.substr(0, FirstStop);
	Check.Signature = Check.TokenText.substr(
		FirstStop + 1, SecondStop == std::string::npos ? std::string::npos : SecondStop - FirstStop - 1);
	if (SecondStop != std::string::npos)
	{
		Check.AuthToken = Check.TokenText.substr(SecondStop + 1);
	}

	std::string SignatureBytes;
	std::string Key;
	{
		std::lock_guard Lock(Mutex);
		Key = PublicKeyPem;
	}
	// Evaluation stops at the first false step, and the query input is rebuilt first, so
	// QueryInput is filled whenever the body rebuilds, even when the signature is missing or
	// fails.
	Check.bSignatureValid = RebuildQueryInput(Request.Body, Check.QueryInput) && !Check.Signature.empty() &&
							DecodeBase64(Check.Signature, SignatureBytes) &&
							VerifySignature(Key, Check.QueryInput, SignatureBytes);
	return Check;
}

FHttpTestResponse FFakeAdService::Status(int32 Code, std::string Body)
{
	return FHttpTestResponse::Text(Code, std::move(Body));
}

FHttpTestResponse FFakeAdService::Delayed(FHttpTestResponse Response, std::chrono::milliseconds Delay)
{
	// Keeps everything else of Response, faults included, and only sets its delay.
	Response.Delay = Delay;
	return Response;
}

FHttpTestResponse FFakeAdService::DroppedConnection()
{
	return FHttpTestResponse::Fail(EHttpTestFault::DropConnection);
}

FHttpTestResponse FFakeAdService::ResetMidBody(std::string Body)
{
	// Status 200 with Body and the ResetMidBody fault set.
	FHttpTestResponse Response = FHttpTestResponse::Text(200, std::move(Body));
	Response.Fault = EHttpTestFault::ResetMidBody;
	return Response;
}

FHttpTestResponse FFakeAdService::MalformedBody()
{
	// JSON cut off inside an object, so a client's parser fails on it.
	return FHttpTestResponse::Text(200, "{\"data\": {\"Game\": {\"gameId\": \"g-1\",");
}

FHttpTestResponse FFakeAdService::OversizedBody(uint64 ByteCount)
{
	// Only GeneratedBodyBytes is set; the rest keeps FHttpTestResponse's defaults.
	FHttpTestResponse Response;
	Response.GeneratedBodyBytes = ByteCount;
	return Response;
}

void FFakeAdService::Stop()
{
	Server.Stop();
}
