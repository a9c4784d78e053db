/*
 * Tests UrlContentHasIframe through a page served by the fake service. Ask makes the call,
 * settles, and returns every callback value in order, so each test can require exactly one answer.
 * The cases cover a matching page, a page that does not match, an error status and a dropped
 * connection. Each case checks that only GETs of the page were sent.
 */
#include "Serving/ServingTestSupport.h"

using namespace ServingTest;

namespace
{
class UrlContentHasIframeTest : public FServingTest
{
protected:
	/** Asks about Url and returns every answer given, in order. */
	std::vector<bool> Ask(const FString& Url)
	{
		// The shared vector stays alive inside the callback even if the callback runs after Ask
		// has returned; Ask returns a copy of what was collected up to Settle.
		TSharedRef<std::vector<bool>> Answers = MakeShared<std::vector<bool>>();
		Subsystem()->UrlContentHasIframe(Url, [Answers](bool bHasIframe) { Answers->push_back(bHasIframe); });
		Settle();
		return *Answers;
	}
};

TEST_F(UrlContentHasIframeTest, AnswersOnceWhetherThePageHoldsAnIframe)
{
	struct FCase
	{
		const char* Name;
		FHttpTestResponse Response;
		bool bExpected;
	};
	// An IFrame tag in mixed case counts. A <frame> tag, or the word iframe written as plain text,
	// does not count. An error status gives false even when its body holds an iframe.
	const std::vector<FCase> Cases = {
		{"an iframe in any letter case",
		 FHttpTestResponse::Text(200, "<html><body><IFrame src=\"x\"></IFrame></body></html>"), true},
		{"no iframe", FHttpTestResponse::Text(200, "<html><body><frame src=\"x\"><p>iframe</p></body></html>"), false},
		{"an error page holding an iframe", FFakeAdService::Status(500, "<iframe src=\"x\"></iframe>"), false},
		{"a dropped connection", FFakeAdService::DroppedConnection(), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Service.ServeFile("/page.html", Case.Response);
		// The requests are cleared for each case, so the checks below see only the tries for this
		// case.
		Service.ClearRequests();

		EXPECT_EQ(Ask(FileUrl("/page.html")), std::vector<bool>{Case.bExpected});

		// The transport may retry a dropped connection; each try is a GET of the page.
		const std::vector<FRecordedHttpRequest> Requests = Service.GetRequests();
		ASSERT_FALSE(Requests.empty());
		for (const FRecordedHttpRequest& Request : Requests)
		{
			EXPECT_EQ(Request.Method, "GET");
			EXPECT_EQ(Request.Path, "/page.html");
		}
	}
}

TEST_F(UrlContentHasIframeTest, AnEmptyUrlAnswersFalseAtOnceWithoutARequest)
{
	TSharedRef<std::vector<bool>> Answers = MakeShared<std::vector<bool>>();
	Subsystem()->UrlContentHasIframe(FString(), [Answers](bool bHasIframe) { Answers->push_back(bHasIframe); });

	// The false answer is already there before Settle, so it is given synchronously. It stays as
	// one single answer afterwards.
	EXPECT_EQ(*Answers, std::vector<bool>{false});
	Settle();
	EXPECT_EQ(*Answers, std::vector<bool>{false});
	EXPECT_EQ(Service.GetRequestCount(), 0);
}
} // namespace
