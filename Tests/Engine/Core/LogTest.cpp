/*
 * Tests the logging and assertion macros through an FOutputDeviceCapture, which records the
 * category, verbosity and formatted message of each line logged after it is created. The two
 * categories defined here differ in their runtime default and compile-time limit, so the tests can
 * show that filtered lines never evaluate their arguments. Further tests cover many threads
 * logging at once, removing a capture from GLog, and ensure logging once per call site. Death
 * tests check the text that the default device writes to stderr for warnings, Fatal logs and
 * failed checks.
 */
#include "CoreTestStrings.h"

#include "Logging/LogMacros.h"
#include "Misc/AssertionMacros.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/OutputDeviceRedirector.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

// Runtime default Warning with no compile-time limit, so Log lines are filtered only at run time.
DEFINE_LOG_CATEGORY_STATIC(LogTestQuiet, Warning, All);
// The compile-time limit is Warning, so Log lines are removed when compiling and SetVerbosity
// cannot raise the category past Warning.
DEFINE_LOG_CATEGORY_STATIC(LogTestCompiledOut, Log, Warning);

namespace
{
// Counts how many times a log argument is evaluated.
int32 CountingArgument(int32& Calls)
{
	return ++Calls;
}
} // namespace

TEST(LogTest, CaptureSeesCategoryVerbosityAndFormattedText)
{
	FOutputDeviceCapture Capture;
	const FString Path(TEXT("C:/cache/a.png"));
	UE_LOG(LogTemp, Error, TEXT("Failed to load file: %s"), *Path);
	UE_LOG(LogTemp, Warning, TEXT("BatchTrackAdEngagement: %d"), 3);
	UE_LOG(LogTemp, Display, TEXT("Angle: %f"), 12.5);
	UE_LOG(LogTemp, Log, TEXT("plain"));

	const TArray<FCapturedLogLine> Lines = Capture.GetLines();
	ASSERT_EQ(Lines.Num(), 4);
	EXPECT_EQ(Lines[0].Category, FName(TEXT("LogTemp")));
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Error);
	EXPECT_EQ(Str(Lines[0].Message), u"Failed to load file: C:/cache/a.png");
	EXPECT_EQ(Lines[1].Verbosity, ELogVerbosity::Warning);
	EXPECT_EQ(Str(Lines[1].Message), u"BatchTrackAdEngagement: 3");
	// %f prints six decimals.
	EXPECT_EQ(Str(Lines[2].Message), u"Angle: 12.500000");
	EXPECT_TRUE(Capture.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Log, TEXT("plain")));
	// Contains matches category, verbosity and text together, and the plain line was logged at
	// Log, not Warning.
	EXPECT_FALSE(Capture.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Warning, TEXT("plain")));

	Capture.Clear();
	EXPECT_EQ(Capture.GetLines().Num(), 0);
}

TEST(LogTest, VerbosityFiltersAtRuntimeAndCompileTimeWithoutEvaluatingArguments)
{
	FOutputDeviceCapture Capture;
	int32 Calls = 0;
	// Of these four, only the LogTestQuiet warning passes its filter, so only its argument is
	// evaluated and it prints 1.
	UE_LOG(LogTemp, Verbose, TEXT("verbose %d"), CountingArgument(Calls));
	UE_LOG(LogTestQuiet, Log, TEXT("quiet log %d"), CountingArgument(Calls));
	UE_LOG(LogTestQuiet, Warning, TEXT("quiet warning %d"), CountingArgument(Calls));
	UE_LOG(LogTestCompiledOut, Log, TEXT("compiled out %d"), CountingArgument(Calls));
	EXPECT_EQ(Calls, 1);

	LogTestCompiledOut.SetVerbosity(ELogVerbosity::VeryVerbose);
	EXPECT_EQ(LogTestCompiledOut.GetVerbosity(), ELogVerbosity::Warning) << "clamped to the compile-time verbosity";

	// Raising LogTemp's verbosity lets the Verbose line through, printing 2; restoring it keeps
	// later tests from seeing Verbose lines.
	LogTemp.SetVerbosity(ELogVerbosity::Verbose);
	UE_LOG(LogTemp, Verbose, TEXT("verbose now %d"), CountingArgument(Calls));
	LogTemp.SetVerbosity(ELogVerbosity::Log);

	const TArray<FCapturedLogLine> Lines = Capture.GetLines();
	ASSERT_EQ(Lines.Num(), 2);
	EXPECT_EQ(Str(Lines[0].Message), u"quiet warning 1");
	EXPECT_EQ(Lines[0].Category, FName(TEXT("LogTestQuiet")));
	EXPECT_EQ(Str(Lines[1].Message), u"verbose now 2");
}

TEST(LogTest, LinesFromManyThreadsArriveWholeAndOnce)
{
	FOutputDeviceCapture Capture;
	constexpr int32 NumThreads = 8;
	constexpr int32 LinesPerThread = 200;
	std::vector<std::thread> Threads;
	for (int32 Thread = 0; Thread < NumThreads; ++Thread)
	{
		Threads.emplace_back(
			[Thread]
			{
				for (int32 Line = 0; Line < LinesPerThread; ++Line)
				{
					// VeryVerbose is filtered out, so only the Log lines count toward 8 * 200 =
					// 1600.
					UE_LOG(LogTemp, VeryVerbose, TEXT("filtered %d"), Line);
					UE_LOG(LogTemp, Log, TEXT("thread %d line %d"), Thread, Line);
				}
			});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}

	const TArray<FCapturedLogLine> Lines = Capture.GetLines();
	ASSERT_EQ(Lines.Num(), NumThreads * LinesPerThread);
	std::vector<int32> NextLine(NumThreads, 0);
	for (const FCapturedLogLine& Line : Lines)
	{
		const std::u16string Text = Str(Line.Message);
		// Parses "thread T line N": T starts after the 7 characters of "thread ", and N after the
		// 6 characters of " line ".
		ASSERT_EQ(Text.rfind(u"thread ", 0), 0u);
		const SIZE_T Space = Text.find(u" line ");
		ASSERT_NE(Space, std::u16string::npos);
		const int32 Thread = FCString::Atoi(Text.c_str() + 7);
		const int32 Number = FCString::Atoi(Text.c_str() + Space + 6);
		ASSERT_GE(Thread, 0);
		ASSERT_LT(Thread, NumThreads);
		EXPECT_EQ(Number, NextLine[Thread]) << "each thread's lines arrive in order";
		NextLine[Thread] = Number + 1;
	}
}

TEST(LogTest, RemovedDeviceReceivesNothing)
{
	FOutputDeviceCapture Capture;
	// The capture is removed right after creation, so the Error line never reaches it.
	GLog->RemoveOutputDevice(&Capture);
	EXPECT_FALSE(GLog->IsRedirectingTo(&Capture));
	UE_LOG(LogTemp, Error, TEXT("not seen"));
	EXPECT_EQ(Capture.GetLines().Num(), 0);
}

TEST(LogTest, FailedEnsureLogsItsMessageOncePerSite)
{
	FOutputDeviceCapture Capture;
	int32 Failures = 0;
	for (int32 Attempt = 0; Attempt < 3; ++Attempt)
	{
		// The condition fails on every attempt, so ensureMsgf returns false three times but logs
		// only the first, with Attempt 0.
		if (!ensureMsgf(Attempt < 0, TEXT("attempt %d of %s"), Attempt, TEXT("three")))
		{
			++Failures;
		}
	}
	// A passing ensure returns true and logs nothing, which leaves a single line.
	EXPECT_TRUE(ensure(Failures == 3));
	EXPECT_EQ(Failures, 3);
	const TArray<FCapturedLogLine> Lines = Capture.GetLines();
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Error);
	EXPECT_TRUE(Lines[0].Message.StartsWith(TEXT("Ensure condition failed: Attempt < 0 [File:")));
	EXPECT_TRUE(Lines[0].Message.EndsWith(TEXT("attempt 0 of three"), ESearchCase::CaseSensitive));
}

TEST(LogDeathTest, DefaultDeviceWritesCategoryAndVerbosityToStderr)
{
	// With this style each death statement runs in a freshly started process.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// Each line is written as category, verbosity and text, with the verbosity left out for Log
	// and non-ASCII text in UTF-8; abort makes the child die so its stderr can be matched.
	EXPECT_DEATH(
		{
			UE_LOG(LogTemp, Warning, TEXT("careful %s"), TEXT("\u00e9"));
			UE_LOG(LogTemp, Log, TEXT("just a log"));
			std::abort();
		},
		"LogTemp: Warning: careful \xC3\xA9\nLogTemp: just a log\n");
}

TEST(LogDeathTest, FatalLogsThenAborts)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(UE_LOG(LogTemp, Fatal, TEXT("cannot go on: %d"), 42), "LogTemp: Fatal: cannot go on: 42");
}

TEST(AssertionDeathTest, CheckfFormatsItsMessage)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const int32 Count = 7;
	// The expected pattern escapes brackets and parentheses because the matcher reads them as
	// regular expression syntax.
	EXPECT_DEATH(
		checkf(Count == 3, TEXT("expected %d items, got %d (%s)"), 3, Count, TEXT("list")),
		"Assertion failed: Count == 3 \\[File:.*LogTest.cpp\\] \\[Line: [0-9]+\\] expected 3 items, got 7 \\(list\\)");
	EXPECT_DEATH(check(Count == 3), "Assertion failed: Count == 3");
}

TEST(AssertionTest, CheckfDoesNotEvaluateItsArgumentsWhenItHolds)
{
	int32 Calls = 0;
	// The condition holds, so the format arguments are never evaluated.
	checkf(true, TEXT("%d"), CountingArgument(Calls));
	EXPECT_EQ(Calls, 0);
}
