/*
 * Sets the verbosity of log categories and formats messages and sends them to the output
 * redirector. A category's runtime verbosity is capped at its compile-time level and kept in a
 * relaxed atomic, so any thread can change or read it without ordering other data. The fatal path
 * appends the source location, flushes the redirector and then aborts the process.
 */
#include "Logging/LogMacros.h"

#include "Misc/OutputDeviceRedirector.h"

#include <algorithm>
#include <cstdlib>

DEFINE_LOG_CATEGORY(LogTemp);

FLogCategoryBase::FLogCategoryBase(const TCHAR* InCategoryName, ELogVerbosity::Type InDefaultVerbosity,
								   ELogVerbosity::Type InCompileTimeVerbosity)
	: Verbosity(0), DefaultVerbosity(InDefaultVerbosity), CompileTimeVerbosity(InCompileTimeVerbosity),
	  CategoryName(InCategoryName)
{
	// Verbosity starts at 0 and then goes through SetVerbosity, so the default is masked and
	// capped exactly like any later change.
	SetVerbosity(DefaultVerbosity);
}

void FLogCategoryBase::SetVerbosity(ELogVerbosity::Type NewVerbosity)
{
	// Flag bits outside the mask are dropped first, then the level is capped. For example, a
	// category compiled at Log that is asked for Verbose stays at Log.
	const uint8 Level = std::min<uint8>(NewVerbosity & ELogVerbosity::VerbosityMask, CompileTimeVerbosity);
	Verbosity.store(Level, std::memory_order_relaxed);
}

namespace UE::Logging::Private
{
void LogFormatted(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format,
				  const UE::Core::FFormatArg* Args, int32 NumArgs)
{
	const FString Message = FString::PrintfImpl(Format, Args, NumArgs);
	FOutputDeviceRedirector::Get()->Serialize(*Message, Verbosity, Category.GetCategoryName());
}

void LogFatalFormatted(const FLogCategoryBase& Category, const ANSICHAR* File, int32 Line, const TCHAR* Format,
					   const UE::Core::FFormatArg* Args, int32 NumArgs)
{
	FString Message = FString::PrintfImpl(Format, Args, NumArgs);
	Message += FString::Printf(TEXT(" [File:%s] [Line: %d]"), *FString(File), Line);
	FOutputDeviceRedirector* Log = FOutputDeviceRedirector::Get();
	Log->Serialize(*Message, ELogVerbosity::Fatal, Category.GetCategoryName());
	Log->Flush();
	std::abort();
}
} // namespace UE::Logging::Private
