/*
 * Runs once for SIGINT and once for SIGTERM. Under a marker handler installed beforehand, it
 * checks that FQuitRequest catches the first signal and records its name. It also checks that the
 * signal's default action is set back so a second signal acts as usual, and that the marker is
 * restored when the object goes.
 */
#include "QuitRequest.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{
// Does nothing; only its address is compared, to see that it came back.
void MarkerHandler(int) {}

struct FSignalCase
{
	int Signal;
	const TCHAR* Name;
};

class QuitRequestTest : public testing::TestWithParam<FSignalCase>
{
};

TEST_P(QuitRequestTest, ASignalAsksPlayToEndAndASecondOneHasItsUsualEffect)
{
	const FSignalCase Case = GetParam();
	// Installing the marker first gives the restore check a handler to recognise. Before keeps the
	// process's own handler so it can be put back at the end.
	struct sigaction Marker = {};
	Marker.sa_handler = MarkerHandler;
	sigemptyset(&Marker.sa_mask);
	struct sigaction Before = {};
	ASSERT_EQ(sigaction(Case.Signal, &Marker, &Before), 0);
	{
		FQuitRequest Quit;
		EXPECT_FALSE(Quit.IsRequested());
		EXPECT_TRUE(Quit.GetSignalName().IsEmpty());

		// The process survives the first signal and knows which it was.
		ASSERT_EQ(std::raise(Case.Signal), 0);
		EXPECT_TRUE(Quit.IsRequested());
		EXPECT_EQ(Quit.GetSignalName(), Case.Name);

		struct sigaction Current = {};
		sigaction(Case.Signal, nullptr, &Current);
		// The default action is back, so a second signal would end the process.
		EXPECT_EQ(Current.sa_handler, SIG_DFL);
	}
	// Gone with its owner: the handler the process had before is back.
	struct sigaction Restored = {};
	// One call both reads the handler the destructor restored and puts back the process's original
	// one for later tests.
	sigaction(Case.Signal, &Before, &Restored);
	EXPECT_EQ(Restored.sa_handler, &MarkerHandler);

	// A new instance starts unrequested, even though an earlier one caught a signal.
	FQuitRequest Fresh;
	EXPECT_FALSE(Fresh.IsRequested());
}

// The signal's name becomes the test's suffix, as in Signals/QuitRequestTest.ASignal.../SIGINT.
INSTANTIATE_TEST_SUITE_P(Signals, QuitRequestTest,
						 testing::Values(FSignalCase{SIGINT, TEXT("SIGINT")}, FSignalCase{SIGTERM, TEXT("SIGTERM")}),
						 [](const testing::TestParamInfo<FSignalCase>& Info)
						 { return std::string(TCHAR_TO_UTF8(Info.param.Name)); });
} // namespace
