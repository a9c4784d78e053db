/*
 * Records log lines the redirector forwards while this object lives. Construction registers it
 * with the redirector and destruction unregisters it. Every member locks the same mutex, so lines
 * written on other threads and the readers' copies stay whole.
 */
#include "Misc/OutputDeviceCapture.h"

#include "Misc/OutputDeviceRedirector.h"

FOutputDeviceCapture::FOutputDeviceCapture()
{
	FOutputDeviceRedirector::Get()->AddOutputDevice(this);
}

FOutputDeviceCapture::~FOutputDeviceCapture()
{
	FOutputDeviceRedirector::Get()->RemoveOutputDevice(this);
}

void FOutputDeviceCapture::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	// Only the verbosity level is kept and flag bits outside VerbosityMask are dropped, so
	// Contains must be asked with a plain level.
	FCapturedLogLine Line{Category, static_cast<ELogVerbosity::Type>(Verbosity & ELogVerbosity::VerbosityMask), V};
	std::lock_guard Lock(Mutex);
	Lines.Add(std::move(Line));
}

TArray<FCapturedLogLine> FOutputDeviceCapture::GetLines() const
{
	std::lock_guard Lock(Mutex);
	// Returned by value, so the caller can read the lines while logging goes on.
	return Lines;
}

bool FOutputDeviceCapture::Contains(FName Category, ELogVerbosity::Type Verbosity, const TCHAR* Message) const
{
	std::lock_guard Lock(Mutex);
	return Lines.ContainsByPredicate(
		[&](const FCapturedLogLine& Line)
		{
			return Line.Category == Category && Line.Verbosity == Verbosity &&
				   Line.Message.Equals(Message, ESearchCase::CaseSensitive);
		});
}

void FOutputDeviceCapture::Clear()
{
	std::lock_guard Lock(Mutex);
	Lines.Empty();
}
