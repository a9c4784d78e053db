#include "HttpTestSupport.h"

using namespace HttpTest;

namespace
{
std::string TrustIni(const std::string& CAFile)
{
	return "[HTTP]\nExtraCACertFile=" + CAFile + "\n";
}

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
	FHttpTestServer Server(FHttpTestCertificates::Generate());
	ExpectRefused(*Fetch(Server.GetUrl("/secure")));
	EXPECT_EQ(Server.GetRequestCount(), 0);
}

TEST(HttpsTest, ExtraCAFileFromEngineConfigMakesTheServerTrusted)
{
	const FHttpTestCertificates Certificates = FHttpTestCertificates::Generate();
	FEngineIniScope Ini;
	ASSERT_TRUE(Certificates.WriteAuthorityFile(Ini.PathOf("TestCA.pem")));
	Ini.SetIni(TrustIni(Ini.PathOf("TestCA.pem")));
	FHttpTestServer Server(Certificates);
	Server.Route("/secure", [](const FRecordedHttpRequest&) { return FHttpTestResponse::Text(200, "over TLS"); });

	const auto Outcome = Fetch(Server.GetUrl("/secure"));
	ASSERT_TRUE(Outcome->bConnectedSuccessfully);
	EXPECT_EQ(Outcome->Response->GetResponseCode(), 200);
	EXPECT_EQ(ToString(Outcome->Response->GetContent()), "over TLS");
	ASSERT_EQ(Server.GetRequestCount(), 1);
	EXPECT_TRUE(Server.GetRequests()[0].bSecure);
	EXPECT_EQ(Server.GetRequests()[0].Body, "{\"secret\":true}");
}

TEST(HttpsTest, ExtraCAFileOfAnotherAuthorityDoesNotHelp)
{
	FEngineIniScope Ini;
	ASSERT_TRUE(FHttpTestCertificates::Generate().WriteAuthorityFile(Ini.PathOf("OtherCA.pem")));
	Ini.SetIni(TrustIni(Ini.PathOf("OtherCA.pem")));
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

	Ini.SetIni("");
	ExpectRefused(*Fetch(Server.GetUrl("/second")));
	EXPECT_EQ(Server.GetRequestCount(), 1);
}

TEST(HttpsTest, UnreadableExtraCAFileKeepsHttpsRequestsFromStarting)
{
	const FEngineIniScope Ini(TrustIni("/nonexistent/folder/ca.pem"));
	FHttpTestServer SecureServer(FHttpTestCertificates::Generate());
	const auto Outcome = std::make_shared<FOutcome>();
	const auto Request = MakeRequest(TEXT("GET"), SecureServer.GetUrl("/secure"), Outcome);
	EXPECT_FALSE(Request->ProcessRequest());
	TickUntilCompleted(*Outcome);
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Other);
	EXPECT_EQ(SecureServer.GetRequestCount(), 0);

	// Plain HTTP has no use for the file and goes ahead.
	FHttpTestServer PlainServer;
	EXPECT_TRUE(Fetch(PlainServer.GetUrl("/plain"))->bConnectedSuccessfully);
}
} // namespace
