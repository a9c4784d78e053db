#include "Misc/OutputDeviceRedirector.h"

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <cstdio>

namespace
{
// Writes "Category: Verbosity: Message" to stderr like the engine's console output; Log lines have no verbosity
// label and uncategorized lines no category.
class FOutputDeviceStdErr final : public FOutputDevice
{
public:
	void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override
	{
		FString Line;
		if (!Category.IsNone())
		{
			Line += Category.ToString();
			Line += TEXT(": ");
		}
		if ((Verbosity & ELogVerbosity::VerbosityMask) != ELogVerbosity::Log)
		{
			Line += ToString(Verbosity);
			Line += TEXT(": ");
		}
		Line += V;
		Line += TEXT('\n');
		const FTCHARToUTF8 Utf8(*Line, Line.Len());
		std::fwrite(Utf8.Get(), 1, static_cast<SIZE_T>(Utf8.Length()), stderr);
	}

	void Flush() override { std::fflush(stderr); }
};
} // namespace

FOutputDeviceRedirector* GLog = FOutputDeviceRedirector::Get();

FOutputDeviceRedirector* FOutputDeviceRedirector::Get()
{
	// Never destroyed, so that threads still running while the process exits can log.
	static FOutputDeviceRedirector* const Redirector = new FOutputDeviceRedirector();
	return Redirector;
}

FOutputDeviceRedirector::FOutputDeviceRedirector()
{
	OutputDevices.Add(new FOutputDeviceStdErr());
}

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* OutputDevice)
{
	if (OutputDevice)
	{
		std::lock_guard Lock(Mutex);
		OutputDevices.AddUnique(OutputDevice);
	}
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* OutputDevice)
{
	std::lock_guard Lock(Mutex);
	OutputDevices.Remove(OutputDevice);
}

bool FOutputDeviceRedirector::IsRedirectingTo(FOutputDevice* OutputDevice)
{
	std::lock_guard Lock(Mutex);
	return OutputDevices.Contains(OutputDevice);
}

void FOutputDeviceRedirector::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	std::lock_guard Lock(Mutex);
	// By index: a device may add or remove devices while it is being called.
	for (int32 Index = 0; Index < OutputDevices.Num(); ++Index)
	{
		OutputDevices[Index]->Serialize(V, Verbosity, Category);
	}
}

void FOutputDeviceRedirector::Flush()
{
	std::lock_guard Lock(Mutex);
	for (int32 Index = 0; Index < OutputDevices.Num(); ++Index)
	{
		OutputDevices[Index]->Flush();
	}
}
