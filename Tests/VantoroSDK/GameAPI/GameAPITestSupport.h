#pragma once

#include "API/GameAPI.h"
#include "API/TransportTestSupport.h"

#include <string>

namespace GameAPITest
{
using TransportTest::FOutcome;

/** The text with every LF made CR LF: expected bodies are written with plain line ends and TAB indents. */
inline std::string Crlf(const char* Text)
{
	std::string Result;
	for (const char* Character = Text; *Character != '\0'; ++Character)
	{
		if (*Character == '\n')
		{
			Result += '\r';
		}
		Result += *Character;
	}
	return Result;
}

/** A GameAPI over the transport fixture's API, which posts to the fixture's fake service. */
class FGameAPITest : public TransportTest::FTransportTest
{
protected:
	FGameAPITest() : Game(Client) {}

	/**
	 * Starts one operation through SendOperation, which is given the callback to hand on, and ticks until that
	 * callback ran, then some frames more to catch a second call.
	 */
	template <typename T, typename FSendOperation> FOutcome<T> Run(FSendOperation&& SendOperation)
	{
		TSharedRef<FOutcome<T>> Outcome = MakeShared<FOutcome<T>>();
		SendOperation(TFunction<void(const T&, bool)>(
			[Outcome](const T& Value, bool bSuccess)
			{
				++Outcome->Calls;
				Outcome->bSuccess = bSuccess;
				Outcome->Value = Value;
			}));
		EXPECT_EQ(Outcome->Calls, 0) << "the callback ran before the answer arrived";
		Host.TickUntil([&Outcome] { return Outcome->Calls > 0; }, 30.0);
		Host.TickFrames(3);
		return *Outcome;
	}

	GameAPI Game;
};
} // namespace GameAPITest
