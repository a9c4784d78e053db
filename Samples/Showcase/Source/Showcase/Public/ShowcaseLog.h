#pragma once

#include "CoreMinimal.h"
#include "Misc/OutputDevice.h"

#include <cstdio>

/**
 * What a game does with its log: while this lives, the whole engine log goes to a file, and the terminal shows only
 * Error lines and worse (with bVerbose, everything as before). The showcase's own progress goes to stdout either way.
 */
class FShowcaseLog final : public FOutputDevice
{
public:
	FShowcaseLog(const FString& InPath, bool bInVerbose);
	virtual ~FShowcaseLog() override;
	FShowcaseLog(const FShowcaseLog&) = delete;
	FShowcaseLog& operator=(const FShowcaseLog&) = delete;

	/** Whether the log file could be opened; without it the log stays on the terminal. */
	bool IsOpen() const { return File != nullptr; }
	const FString& GetPath() const { return Path; }

	/** A line for the player on the terminal's error stream, whatever the log does. */
	void PrintError(const FString& Text) const;

	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	virtual void Flush() override;

private:
	FString Path;
	bool bVerbose = false;
	std::FILE* File = nullptr;
	/** The terminal's error stream, kept aside while the log file stands in for it. */
	std::FILE* Terminal = nullptr;
	int SavedStdErr = -1;
};
