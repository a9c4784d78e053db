#include "ShowcaseLog.h"

#include "HAL/PlatformFileManager.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/Paths.h"

#include <string>

#include <unistd.h>

namespace
{
/** The engine's console form: "Category: Verbosity: Message", Log lines without a verbosity. */
std::string FormatLine(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	FString Line;
	if (!Category.IsNone())
	{
		Line += Category.ToString() + TEXT(": ");
	}
	if ((Verbosity & ELogVerbosity::VerbosityMask) != ELogVerbosity::Log)
	{
		Line += FString(ToString(Verbosity)) + TEXT(": ");
	}
	Line += V;
	Line += TEXT('\n');
	return std::string(TCHAR_TO_UTF8(*Line));
}
} // namespace

FShowcaseLog::FShowcaseLog(const FString& InPath, bool bInVerbose) : Path(InPath), bVerbose(bInVerbose)
{
	FPlatformFileManager::Get().GetPlatformFile().CreateDirectoryTree(*(FPaths::ProjectSavedDir() / TEXT("Logs")));
	File = std::fopen(TCHAR_TO_UTF8(*Path), "w");
	if (File == nullptr)
	{
		return;
	}
	if (!bVerbose)
	{
		// The engine's own device writes to the error stream: the file takes its place, and the terminal is kept
		// for what must be seen.
		std::fflush(stderr);
		SavedStdErr = dup(STDERR_FILENO);
		Terminal = SavedStdErr >= 0 ? fdopen(dup(SavedStdErr), "w") : nullptr;
		if (Terminal == nullptr || dup2(fileno(File), STDERR_FILENO) < 0)
		{
			std::fclose(File);
			File = nullptr;
			return;
		}
	}
	GLog->AddOutputDevice(this);
}

FShowcaseLog::~FShowcaseLog()
{
	GLog->RemoveOutputDevice(this);
	if (SavedStdErr >= 0)
	{
		std::fflush(stderr);
		dup2(SavedStdErr, STDERR_FILENO);
		close(SavedStdErr);
	}
	if (Terminal != nullptr)
	{
		std::fclose(Terminal);
	}
	if (File != nullptr)
	{
		std::fclose(File);
	}
}

void FShowcaseLog::PrintError(const FString& Text) const
{
	std::FILE* Stream = Terminal != nullptr ? Terminal : stderr;
	std::fprintf(Stream, "Showcase: %s\n", TCHAR_TO_UTF8(*Text));
	std::fflush(Stream);
}

void FShowcaseLog::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	if (bVerbose)
	{
		// The terminal has it through the engine's device; the file gets every line too.
		std::fputs(FormatLine(V, Verbosity, Category).c_str(), File);
	}
	else if ((Verbosity & ELogVerbosity::VerbosityMask) <= ELogVerbosity::Error)
	{
		std::fputs(FormatLine(V, Verbosity, Category).c_str(), Terminal);
		std::fflush(Terminal);
	}
}

void FShowcaseLog::Flush()
{
	std::fflush(bVerbose ? File : Terminal);
}
