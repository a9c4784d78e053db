/*
 * Turns the first SIGINT or SIGTERM into a flag the game can poll. The constructor installs the
 * handlers and the destructor restores the previous ones.
 */
#include "QuitRequest.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t GReceivedSignal = 0;
const int HandledSignals[] = {SIGINT, SIGTERM};
struct sigaction GPreviousActions[2];

void RememberSignal(int Signal)
{
	GReceivedSignal = Signal;
}
} // namespace

FQuitRequest::FQuitRequest()
{
	// The flag is cleared so that a signal caught by an earlier instance is not reported as this
	// one's.
	GReceivedSignal = 0;
	struct sigaction Action = {};
	Action.sa_handler = RememberSignal;
	sigemptyset(&Action.sa_mask);
	// The handler goes with the first signal, so a second one ends a game that no longer answers.
	Action.sa_flags = SA_RESETHAND;
	// The count 2 matches both HandledSignals and GPreviousActions.
	for (int Index = 0; Index < 2; ++Index)
	{
		sigaction(HandledSignals[Index], &Action, &GPreviousActions[Index]);
	}
}

FQuitRequest::~FQuitRequest()
{
	for (int Index = 0; Index < 2; ++Index)
	{
		sigaction(HandledSignals[Index], &GPreviousActions[Index], nullptr);
	}
}

bool FQuitRequest::IsRequested() const
{
	return GReceivedSignal != 0;
}

FString FQuitRequest::GetSignalName() const
{
	switch (GReceivedSignal)
	{
		case SIGINT:
			return TEXT("SIGINT");
		case SIGTERM:
			return TEXT("SIGTERM");
		default:
			return FString();
	}
}
