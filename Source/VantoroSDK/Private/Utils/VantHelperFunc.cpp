/*
 * Gathers the device signals sent with an ad request, loads the API credentials object from a
 * fixed package, reads a size text such as "300x250" into a vector, and turns enum values into
 * short names. The functions share no state and each stands alone. Failure gives an empty result:
 * null, an empty string or array, or a zero vector.
 */
#include "Utils/VantHelperFunc.h"

#include "API/Data/VantAPICredentials.h"
#include "HAL/PlatformMisc.h"
#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "Misc/CString.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
const TCHAR* const CredentialsPackage = TEXT("/Game/Vantoro/VantAPIData");
const TCHAR* const CredentialsObject = TEXT("VantAPIData");
const TCHAR* const Unavailable = TEXT("Unavailable");

// The largest texture side the engine makes; a render target sized from a larger text would fail or exhaust memory.
constexpr int32 MaxAdSide = 16384;

FString TextAfterScope(const FString& Name)
{
	// Only the first "::" counts: "A::B::C" gives "B::C", and a name without one gives an empty
	// string.
	const int32 Scope = Name.Find(TEXT("::"), ESearchCase::IgnoreCase);
	return Scope == INDEX_NONE ? FString() : Name.RightChop(Scope + 2);
}
} // namespace

FServeAdSignalsInput VantHelperFunc::GetServeAdSignals(FString resolution)
{
	FServeAdSignalsInput Signals;
	Signals.resolution = MoveTemp(resolution);
	Signals.carrier = TEXT("Unknown ()");
	// 1 only when the platform reports a connection, otherwise 0.
	Signals.connectionType =
		FPlatformMisc::GetNetworkConnectionStatus() == ENetworkConnectionStatus::Connected ? 1 : 0;
	Signals.deviceType = 3;
	Signals.ifa = FPlatformMisc::GetDeviceId();
	// An empty device id is sent as "Unavailable" rather than left blank.
	if (Signals.ifa.IsEmpty())
	{
		Signals.ifa = Unavailable;
	}
	Signals.language = FInternationalization::Get().GetCurrentCulture()->GetDisplayName();
	Signals.make = FPlatformMisc::GetDefaultDeviceProfileName();
	Signals.model = Signals.make;
	FPlatformMisc::GetOSVersions(Signals.os, Signals.osv);
	// A platform that reports no separate version sends the OS name in its place.
	if (Signals.osv.IsEmpty())
	{
		Signals.osv = Signals.os;
	}
	Signals.userAgent = Unavailable;
	return Signals;
}

UVantAPICredentials* VantHelperFunc::LoadCredentials()
{
	// A missing package gives null before any search.
	UPackage* Package = LoadPackage(nullptr, CredentialsPackage, 0);
	if (Package == nullptr)
	{
		return nullptr;
	}
	return static_cast<UVantAPICredentials*>(
		StaticFindObject(UVantAPICredentials::StaticClass(), Package, CredentialsObject, false));
}

UE::Math::TVector2<double> VantHelperFunc::ConvertABItoVector2D(const FString& ABIString)
{
	FString Size = ABIString;
	// Both cases of 'v' are dropped, but only a lowercase 'x' splits: "V300x250" gives 300 by 250,
	// while "300X250" is one piece and gives a zero vector.
	Size.ReplaceInline(TEXT("v"), TEXT(""), ESearchCase::CaseSensitive);
	Size.ReplaceInline(TEXT("V"), TEXT(""), ESearchCase::CaseSensitive);
	TArray<FString> Sides;
	// Empty pieces are dropped, so "300xx250" still gives two sides.
	Size.ParseIntoArray(Sides, TEXT("x"), true);
	if (Sides.Num() != 2)
	{
		return UE::Math::TVector2<double>(0.0, 0.0);
	}
	// Atoi reads a non-numeric side as 0, which the range check below rejects; "16385x100" is also
	// rejected.
	const int32 Width = FCString::Atoi(*Sides[0]);
	const int32 Height = FCString::Atoi(*Sides[1]);
	if (Width < 1 || Width > MaxAdSide || Height < 1 || Height > MaxAdSide)
	{
		return UE::Math::TVector2<double>(0.0, 0.0);
	}
	return UE::Math::TVector2<double>(Width, Height);
}

FString VantHelperFunc::EnumValueToString(const UEnum* Enum, int Value)
{
	if (Enum == nullptr)
	{
		return FString();
	}
	const FString Name = Enum->GetNameStringByValue(Value);
	// The engine already answers an enum class's short name; a full name is cut like the text overload does.
	return Name.Contains(TEXT("::")) ? TextAfterScope(Name) : Name;
}

FString VantHelperFunc::EnumValueToString(FString EnumValueString)
{
	return TextAfterScope(EnumValueString);
}

TArray<FString> VantHelperFunc::ParseEnumToStringArray(const UEnum* Enum)
{
	TArray<FString> Names;
	if (Enum == nullptr)
	{
		return Names;
	}
	// The last entry is the generated maximum value, not a declared enumerator.
	for (int32 Index = 0; Index < Enum->NumEnums() - 1; ++Index)
	{
		Names.Add(Enum->GetNameStringByIndex(Index));
	}
	return Names;
}

TArray<FContent> VantHelperFunc::ParseStringToContent(const TArray<FString>& Names, const TArray<FContent>& ContentList)
{
	TArray<FContent> Matches;
	// Matches follow the order of Names, and a content is added once for every name it equals, so
	// repeated names or contents give duplicates.
	for (const FString& Name : Names)
	{
		for (const FContent& Content : ContentList)
		{
			if (Content.name.Equals(Name, ESearchCase::IgnoreCase))
			{
				Matches.Add(Content);
			}
		}
	}
	return Matches;
}
