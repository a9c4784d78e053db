/*
 * Reports failed checks and ensures through the output redirector. A failed check builds one line
 * from the expression, file, line and optional message, logs it as Fatal, flushes and aborts. A
 * check that fails on the same thread while this is under way gets a bare stderr report instead. A
 * failed ensure is logged at Error only the first time its caller's flag is set, always returns
 * false, and lets the process go on.
 */
#include "Misc/AssertionMacros.h"

#include "Containers/UnrealString.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDeviceRedirector.h"

#include <cstdio>
#include <cstdlib>

DEFINE_LOG_CATEGORY_STATIC(LogOutputDevice, Log, All);

namespace
{
// A check that fails while a failure is being reported (say, inside the formatter) must not recurse.
thread_local bool bReportingFailure = false;

FString DescribeFailure(const char* Kind, const char* Expr, const char* File, int32 Line, const FString& Message)
{
	FString Text =
		FString::Printf(TEXT("%s: %s [File:%s] [Line: %d]"), *FString(Kind), *FString(Expr), *FString(File), Line);
	if (!Message.IsEmpty())
	{
		Text += TEXT(' ');
		Text += Message;
	}
	return Text;
}

[[noreturn]] void ReportFatal(const char* Expr, const char* File, int32 Line, const FString& Message)
{
	FOutputDeviceRedirector* Log = FOutputDeviceRedirector::Get();
	Log->Serialize(*DescribeFailure("Assertion failed", Expr, File, Line, Message), ELogVerbosity::Fatal,
				   LogOutputDevice.GetCategoryName());
	Log->Flush();
	std::abort();
}

[[noreturn]] void ReportRecursiveFailure(const char* Expr, const char* File, int32 Line)
{
	// Uses only stdio, with no FString or redirector, so it still reports when those are what
	// failed.
	std::fprintf(stderr, "Assertion failed while reporting a failure: %s [File:%s] [Line: %d]\n", Expr, File, Line);
	std::fflush(stderr);
	std::abort();
}

bool ReportEnsure(const char* Expr, const char* File, int32 Line, std::atomic<bool>& bHasFired, const FString& Message)
{
	// exchange sets the flag and returns its old value, so only one of several threads failing at
	// once logs.
	if (!bHasFired.exchange(true))
	{
		FOutputDeviceRedirector* Log = FOutputDeviceRedirector::Get();
		Log->Serialize(*DescribeFailure("Ensure condition failed", Expr, File, Line, Message), ELogVerbosity::Error,
					   LogOutputDevice.GetCategoryName());
		Log->Flush();
	}
	return false;
}
} // namespace

void FDebug::AssertFailed(const char* Expr, const char* File, int32 Line, const char* Message)
{
	if (bReportingFailure)
	{
		ReportRecursiveFailure(Expr, File, Line);
	}
	// Set before the message is formatted, so a failure inside PrintfImpl or the logger is caught
	// as recursive.
	bReportingFailure = true;
	// A null Message means no message text.
	ReportFatal(Expr, File, Line, Message ? FString(Message) : FString());
}

void FDebug::AssertFailedFormatted(const char* Expr, const char* File, int32 Line, const TCHAR* Format,
								   const UE::Core::FFormatArg* Args, int32 NumArgs)
{
	if (bReportingFailure)
	{
		ReportRecursiveFailure(Expr, File, Line);
	}
	bReportingFailure = true;
	ReportFatal(Expr, File, Line, FString::PrintfImpl(Format, Args, NumArgs));
}

bool FDebug::EnsureFailed(const char* Expr, const char* File, int32 Line, std::atomic<bool>& bHasFired)
{
	return ReportEnsure(Expr, File, Line, bHasFired, FString());
}

bool FDebug::EnsureFailedFormatted(const char* Expr, const char* File, int32 Line, std::atomic<bool>& bHasFired,
								   const TCHAR* Format, const UE::Core::FFormatArg* Args, int32 NumArgs)
{
	return ReportEnsure(Expr, File, Line, bHasFired, FString::PrintfImpl(Format, Args, NumArgs));
}
