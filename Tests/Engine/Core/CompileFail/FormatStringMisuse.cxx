// Compiled once per case by FormatStringCompileFail.cmake (not part of CoreTests): each case, picked with -D<Case>,
// misuses a checked format and must be rejected with the checker's error; the Control case must build.

#include "Containers/UnrealString.h"
#include "Logging/LogMacros.h"
#include "Misc/AssertionMacros.h"

void Misuse()
{
	[[maybe_unused]] const FString Text(TEXT("x"));
	[[maybe_unused]] const char* Ansi = "x";
	[[maybe_unused]] const int64 Big = 1;
	[[maybe_unused]] const int32 Small = 1;
	[[maybe_unused]] const TCHAR* NonLiteralFormat = *Text;
#if defined(Control)
	FString::Printf(TEXT("%s %d %lld %f %g %c %p %x %%"), *Text, Small, Big, 1.0, 2.0f, TEXT('c'), Ansi, 255u);
	UE_LOG(LogTemp, Warning, TEXT("%s %d"), *Text, Small);
	checkf(Small == 1, TEXT("%s"), *Text);
	ensureMsgf(Small == 1, TEXT("%d"), Small);
#elif defined(FStringForS)
	FString::Printf(TEXT("%s"), Text);
#elif defined(AnsiForS)
	FString::Printf(TEXT("%s"), Ansi);
#elif defined(DoubleForD)
	FString::Printf(TEXT("%d"), 1.5);
#elif defined(Int64ForD)
	FString::Printf(TEXT("%d"), Big);
#elif defined(Int32ForLld)
	FString::Printf(TEXT("%lld"), Small);
#elif defined(IntForF)
	FString::Printf(TEXT("%f"), Small);
#elif defined(TooFewArguments)
	FString::Printf(TEXT("%d %d"), Small);
#elif defined(TooManyArguments)
	FString::Printf(TEXT("%d"), Small, Small);
#elif defined(UnknownConversion)
	FString::Printf(TEXT("%q"), Small);
#elif defined(RuntimeFormat)
	FString::Printf(NonLiteralFormat);
#elif defined(LogFStringForS)
	UE_LOG(LogTemp, Warning, TEXT("%s"), Text);
#elif defined(CheckfFStringForS)
	checkf(Small == 1, TEXT("%s"), Text);
#elif defined(EnsureMsgfAnsiForS)
	ensureMsgf(Small == 1, TEXT("%s"), Ansi);
#else
#error "No case selected"
#endif
}
