/*
 * Keeps one process-wide current culture, starting as en-US, behind a mutex. GetCurrentCulture
 * returns a copy of the shared reference, so a caller keeps its culture alive even after another
 * thread replaces it.
 */
#include "Internationalization/Internationalization.h"

FCulture::FCulture(const FString& InName, const FString& InDisplayName) : Name(InName), DisplayName(InDisplayName) {}

FInternationalization::FInternationalization()
	: CurrentCulture(MakeShared<FCulture>(FString(TEXT("en-US")), FString(TEXT("English (United States)"))))
{
}

FInternationalization& FInternationalization::Get()
{
	static FInternationalization Instance;
	return Instance;
}

FCultureRef FInternationalization::GetCurrentCulture() const
{
	std::lock_guard Lock(Mutex);
	return CurrentCulture;
}

void FInternationalization::SetCurrentCulture(const FCultureRef& Culture)
{
	std::lock_guard Lock(Mutex);
	CurrentCulture = Culture;
}
