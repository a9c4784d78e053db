/*
 * Runs ParseShowcaseOptions on argument lists. It checks that every option lands in its field and
 * that each bad list is refused with a message.
 */
#include "ShowcaseOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Args is a copy, so the program name can be put first as argv[0] before it is handed on.
bool Parse(std::vector<const char*> Args, FShowcaseOptions& Options, FString& Error)
{
	Args.insert(Args.begin(), "Showcase");
	return ParseShowcaseOptions(static_cast<int>(Args.size()), Args.data(), Options, Error);
}
} // namespace

TEST(ShowcaseOptionsTest, ReadsEveryOption)
{
	FShowcaseOptions Options;
	FString Error;
	ASSERT_TRUE(Parse({"--seconds", "20", "--realtime", "--speed", "0", "--faults", "0.3", "--seed", "7",
					   "--reserve-every", "60", "--memory-every", "3600", "--project", "/tmp/p", "--verbose"},
					  Options, Error))
		<< TCHAR_TO_UTF8(*Error);
	EXPECT_EQ(Options.Seconds, 20.0);
	EXPECT_TRUE(Options.bRealtime);
	EXPECT_EQ(Options.Speed, 0.0);
	EXPECT_EQ(Options.Faults, 0.3);
	EXPECT_EQ(Options.Seed, 7);
	EXPECT_EQ(Options.ReserveEverySeconds, 60.0);
	EXPECT_EQ(Options.MemoryReportEverySeconds, 3600.0);
	EXPECT_EQ(Options.ProjectDir, TEXT("/tmp/p"));
	EXPECT_TRUE(Options.bVerbose);

	// An endpoint is accepted together with a credentials file.
	FShowcaseOptions Remote;
	ASSERT_TRUE(Parse({"--endpoint", "https://ads.example.com/graphql", "--credentials", "creds.json"}, Remote, Error));
	EXPECT_EQ(Remote.Endpoint, TEXT("https://ads.example.com/graphql"));
	EXPECT_EQ(Remote.CredentialsFile, TEXT("creds.json"));
}

TEST(ShowcaseOptionsTest, RefusesWhatMakesNoSense)
{
	// Refused cases: a missing value; seconds that are not a positive finite plain number (0, -5,
	// "ten", "10s", "inf"); faults outside 0 to 1; a negative speed, where 0 passes above; a
	// fractional seed; an unknown option; faults together with an endpoint; and credentials
	// without an endpoint.
	const std::vector<std::vector<const char*>> Cases = {
		{"--seconds"},
		{"--seconds", "0"},
		{"--seconds", "-5"},
		{"--seconds", "ten"},
		{"--seconds", "10s"},
		{"--seconds", "inf"},
		{"--faults", "1.5"},
		{"--faults", "-0.1"},
		{"--speed", "-1"},
		{"--seed", "1.5"},
		{"--frobnicate"},
		{"--endpoint", "https://ads.example.com/graphql", "--faults", "0.3"},
		{"--credentials", "creds.json"},
	};
	for (const std::vector<const char*>& Case : Cases)
	{
		FShowcaseOptions Options;
		FString Error;
		// Case[0] is printed to show which case failed.
		EXPECT_FALSE(Parse(Case, Options, Error)) << Case[0];
		EXPECT_FALSE(Error.IsEmpty()) << Case[0];
	}
}
