/*
 * Turns each browser event into one line in Received: Console followed by message, source and line
 * joined by bars, or Url followed by the text.
 */
#include "WebBrowserTestTypes.h"

void UBrowserEventListener::HandleConsoleMessage(const FString& Message, const FString& Source, int32 Line)
{
	Received.Add(FString::Printf(TEXT("Console %s|%s|%d"), *Message, *Source, Line));
}

void UBrowserEventListener::HandleUrlChanged(const FText& Text)
{
	Received.Add(FString::Printf(TEXT("Url %s"), *Text.ToString()));
}
