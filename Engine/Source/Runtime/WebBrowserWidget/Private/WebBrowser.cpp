/*
 * Each load call adds one record to Loads, and GetUrl reports the URL of the newest record.
 */
#include "WebBrowser.h"

void UWebBrowser::LoadURL(FString NewURL)
{
	Loads.Add(FWebBrowserLoad{MoveTemp(NewURL), FString(), false});
}

void UWebBrowser::LoadString(FString Contents, FString DummyURL)
{
	Loads.Add(FWebBrowserLoad{MoveTemp(DummyURL), MoveTemp(Contents), true});
}

FString UWebBrowser::GetUrl() const
{
	return Loads.Num() > 0 ? Loads.Last().Url : FString();
}
