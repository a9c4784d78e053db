/*
 * Checks how https requests decide whom to trust. A freshly generated test authority is trusted
 * only when the engine ini names a file holding it through ExtraCACertFile, or when
 * FCurlSystemCABundle points the system store at such a file. Each test writes the authority file
 * into an FEngineIniScope folder before setting the ini that names that path, then starts an
 * FHttpTestServer with the certificates. Every refused connection must leave the server with no
 * recorded request. The last suite captures the log and expects a missing system store to produce
 * exactly one error, naming the store and its package.
 */
#include "HttpTestSupport.h"

#include "Curl/CurlSystemCABundle.h"
#include "Misc/OutputDeviceCapture.h"

using namespace HttpTest;

namespace
{
// Builds an ini naming CAFile as extra trusted authorities; for example, /tmp/a.pem yields an
// [HTTP] section with the line ExtraCACertFile=/tmp/a.pem.
std::string TrustIni(const std::string& CAFile)
{
	return "[HTTP]\nExtraCACertFile=" + CAFile + "\n";
}

// POSTs a small JSON body to Url and ticks until it completes. It uses EXPECT rather than ASSERT,
// because gtest's ASSERT macros work only in functions that return void.
std::shared_ptr<FOutcome> Fetch(const std::string& Url)
{
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("POST"), Url, Outcome);
	Request->SetContentAsString(TEXT("{\"secret\":true}"));
	EXPECT_TRUE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome);
	EXPECT_EQ(Outcome->Calls, 1);
	return Outcome;
}

// A refused TLS connection ends as a ConnectionError with no response; ASSERT is usable here
// because the function returns void.
void ExpectRefused(const FOutcome& Outcome)
{
	EXPECT_FALSE(Outcome.bConnectedSuccessfully);
	EXPECT_FALSE(Outcome.Response.IsValid());
	ASSERT_TRUE(Outcome.Request.IsValid());
	EXPECT_EQ(Outcome.Request->GetFailureReason(), EHttpFailureReason::ConnectionError);
}

TEST(HttpsTest, UntrustedCertificateFailsBeforeAnythingIsSent)
{
	const FEngineIniScope Ini("");
	// The generated authority is trusted nowhere, and a request count of 0 shows that nothing
	// reached the server.
	FHttpTestServer Server(FHttpTestCertificates::Generate());
	ExpectRefused(*Fetch(Server.GetUrl("/secure")));
	EXPECT_EQ(Server.GetRequestCount(), 0);
}

TEST(HttpsTest, ExtraCAFileFromEngineConfigMakesTheServerTrusted)
{
	const FHttpTestCertificates Certificates = FHttpTestCertificates::Generate();
	FEngineIniScope Ini;
	// The authority file lives in the scope's folder, so it is written after the scope exists and
	// before SetIni names it.
	ASSERT_TRUE(Certificates.WriteAuthorityFile(Ini.PathOf("TestCA.pem")));
	Ini.SetIni(TrustIni(Ini.PathOf("TestCA.pem")));
	FHttpTestServer Server(Certificates);
	Server.Route("/secure", [](const FRecordedHttpRequest&) { return FHttpTestResponse::Text(200, "over TLS"); });

	const auto Outcome = Fetch(Server.GetUrl("/secure"));
	ASSERT_TRUE(Outcome->bConnectedSuccessfully);
	EXPECT_EQ(Outcome->Response->GetResponseCode(), 200);
	EXPECT_EQ(ToString(Outcome->Response->GetContent()), "over TLS");
	ASSERT_EQ(Server.GetRequestCount(), 1);
	// The request reached the server over TLS, with its JSON body intact.
	EXPECT_TRUE(Server.GetRequests()[0].bSecure);
	EXPECT_EQ(Server.GetRequests()[0].Body, "{\"secret\":true}");
}

TEST(HttpsTest, ExtraCAFileOfAnotherAuthorityDoesNotHelp)
{
	FEngineIniScope Ini;
	ASSERT_TRUE(FHttpTestCertificates::Generate().WriteAuthorityFile(Ini.PathOf("OtherCA.pem")));
	Ini.SetIni(TrustIni(Ini.PathOf("OtherCA.pem")));
	// A second Generate call gives a second authority, so the file trusts one authority while the
	// server presents the other.
	FHttpTestServer Server(FHttpTestCertificates::Generate());
	ExpectRefused(*Fetch(Server.GetUrl("/secure")));
	EXPECT_EQ(Server.GetRequestCount(), 0);
}

TEST(HttpsTest, TrustGivenByTheExtraFileEndsWithIt)
{
	// A kept-alive connection or a resumed TLS session from the trusted request must not carry over.
	const FHttpTestCertificates Certificates = FHttpTestCertificates::Generate();
	FEngineIniScope Ini;
	ASSERT_TRUE(Certificates.WriteAuthorityFile(Ini.PathOf("TestCA.pem")));
	Ini.SetIni(TrustIni(Ini.PathOf("TestCA.pem")));
	FHttpTestServer Server(Certificates);
	ASSERT_TRUE(Fetch(Server.GetUrl("/first"))->bConnectedSuccessfully);

	// SetIni unloads the cached ini, so the next request reads a config without the extra file. It
	// must be refused even though the first request just succeeded against the same server.
	Ini.SetIni("");
	ExpectRefused(*Fetch(Server.GetUrl("/second")));
	// Still one: the second request never reached the server.
	EXPECT_EQ(Server.GetRequestCount(), 1);
}

TEST(HttpsTest, UnreadableExtraCAFileKeepsHttpsRequestsFromStarting)
{
	// Names a file that does not exist.
	const FEngineIniScope Ini(TrustIni("/nonexistent/folder/ca.pem"));
	FHttpTestServer SecureServer(FHttpTestCertificates::Generate());
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), SecureServer.GetUrl("/secure"), Outcome);
	// The request refuses to start, yet it still completes once, later, as Other.
	EXPECT_FALSE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome);
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Other);
	EXPECT_EQ(SecureServer.GetRequestCount(), 0);

	// Plain HTTP has no use for the file and goes ahead.
	FHttpTestServer PlainServer;
	EXPECT_TRUE(Fetch(PlainServer.GetUrl("/plain"))->bConnectedSuccessfully);
}
/** Puts the system CA store at Path for as long as the scope lives. */
class FSystemCABundleScope
{
public:
	// Copying is deleted, so only one object ever calls SetPathForTests from its destructor.
	explicit FSystemCABundleScope(const std::string& Path) { FCurlSystemCABundle::SetPathForTests(Path); }
	~FSystemCABundleScope() { FCurlSystemCABundle::SetPathForTests(""); }
	FSystemCABundleScope(const FSystemCABundleScope&) = delete;
	FSystemCABundleScope& operator=(const FSystemCABundleScope&) = delete;
};

/** The lines of the HTTP module at Warning or worse. */
TArray<FCapturedLogLine> HttpProblems(const FOutputDeviceCapture& Capture)
{
	TArray<FCapturedLogLine> Problems;
	for (const FCapturedLogLine& Line : Capture.GetLines())
	{
		// Lower ELogVerbosity values are more severe, so the test keeps LogHttp lines at Warning,
		// Error or Fatal.
		if (Line.Category == FName(TEXT("LogHttp")) && Line.Verbosity <= ELogVerbosity::Warning)
		{
			Problems.Add(Line);
		}
	}
	return Problems;
}

TEST(HttpsTest, SystemStoreIsTrustedFromItsOwnFile)
{
	const FHttpTestCertificates Certificates = FHttpTestCertificates::Generate();
	const FEngineIniScope Ini("");
	ASSERT_TRUE(Certificates.WriteAuthorityFile(Ini.PathOf("system.pem")));
	// No ini entry is set, so the store file alone carries the test authority.
	const FSystemCABundleScope Store(Ini.PathOf("system.pem"));
	FHttpTestServer Server(Certificates);
	EXPECT_TRUE(Fetch(Server.GetUrl("/secure"))->bConnectedSuccessfully);
}

// Which authority, if any, the ini's extra file holds: none, the server's own, or an unrelated
// one.
enum class EExtraAuthority
{
	None,
	Servers,
	Other,
};

/** An https request on a machine without the system CA store, by what the engine ini trusts beside it. */
struct FMissingStoreCase
{
	const char* Name;
	EExtraAuthority Extra;
	bool bStarts;
	bool bSucceeds;
};

class HttpsMissingSystemStoreTest : public ::testing::TestWithParam<FMissingStoreCase>
{
};

TEST_P(HttpsMissingSystemStoreTest, FailsOnlyWithOneErrorNamingTheStoreAndItsPackage)
{
	const FMissingStoreCase& Case = GetParam();
	const FHttpTestCertificates Certificates = FHttpTestCertificates::Generate();
	FEngineIniScope Ini;
	if (Case.Extra != EExtraAuthority::None)
	{
		const FHttpTestCertificates Other =
			Case.Extra == EExtraAuthority::Other ? FHttpTestCertificates::Generate() : Certificates;
		ASSERT_TRUE(Other.WriteAuthorityFile(Ini.PathOf("Extra.pem")));
		Ini.SetIni(TrustIni(Ini.PathOf("Extra.pem")));
	}
	// A path whose parent folder never exists inside the temporary folder, so the store is
	// missing.
	const std::string MissingStore = Ini.PathOf("no-such-folder/ca-certificates.crt");
	const FSystemCABundleScope Store(MissingStore);
	FHttpTestServer Server(Certificates);

	// The capture starts after setup, so only lines logged while the request runs are counted.
	const FOutputDeviceCapture Capture;
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), Server.GetUrl("/secure"), Outcome);
	EXPECT_EQ(Request->ProcessRequest(), Case.bStarts);
	TickUntilCompleted(*Outcome);
	ASSERT_EQ(Outcome->Calls, 1);
	EXPECT_EQ(Outcome->bConnectedSuccessfully, Case.bSucceeds);
	EXPECT_EQ(Server.GetRequestCount(), Case.bSucceeds ? 1 : 0);

	const TArray<FCapturedLogLine> Problems = HttpProblems(Capture);
	if (Case.bSucceeds)
	{
		// Success through the extra file alone must log no warning about the missing store.
		EXPECT_EQ(Problems.Num(), 0);
		return;
	}
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems[0].Verbosity, ELogVerbosity::Error);
	// The single error must start with the verb and URL, and end by naming the missing store path
	// and the package to install.
	EXPECT_TRUE(Problems[0].Message.StartsWith(ToFString("GET " + Server.GetUrl("/secure") + " failed: ")))
		<< ToUtf8(Problems[0].Message);
	EXPECT_TRUE(Problems[0].Message.EndsWith(
		ToFString("the system CA bundle " + MissingStore + " is missing (install the ca-certificates package).")))
		<< ToUtf8(Problems[0].Message);
}

// With no store and no extra file, the request does not start. With the server's authority in the
// extra file it succeeds; with another authority it starts but then fails.
INSTANTIATE_TEST_SUITE_P(
	Cases, HttpsMissingSystemStoreTest,
	::testing::Values(FMissingStoreCase{"NoExtraFile", EExtraAuthority::None, false, false},
					  FMissingStoreCase{"ExtraFileOfTheServer", EExtraAuthority::Servers, true, true},
					  FMissingStoreCase{"ExtraFileOfAnotherAuthority", EExtraAuthority::Other, true, false}),
	[](const ::testing::TestParamInfo<FMissingStoreCase>& Info) { return Info.param.Name; });
} // namespace
