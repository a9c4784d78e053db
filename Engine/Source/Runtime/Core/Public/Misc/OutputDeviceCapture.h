#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"

#include <mutex>

/** One line recorded by FOutputDeviceCapture. */
struct FCapturedLogLine
{
	FName Category;
	ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
	FString Message;
};

/**
 * Records the log lines that reach GLog while it lives (it registers itself on construction and unregisters on
 * destruction), so tests can read what was logged. Safe to log into from any thread.
 */
class CORE_API FOutputDeviceCapture final : public FOutputDevice
{
public:
	FOutputDeviceCapture();
	~FOutputDeviceCapture() override;
	FOutputDeviceCapture(const FOutputDeviceCapture&) = delete;
	FOutputDeviceCapture& operator=(const FOutputDeviceCapture&) = delete;

	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;

	/** A copy of the lines so far, in arrival order. */
	TArray<FCapturedLogLine> GetLines() const;
	/** Whether a line of this category and verbosity has exactly this message. */
	bool Contains(FName Category, ELogVerbosity::Type Verbosity, const TCHAR* Message) const;
	void Clear();

private:
	mutable std::mutex Mutex;
	TArray<FCapturedLogLine> Lines;
};
