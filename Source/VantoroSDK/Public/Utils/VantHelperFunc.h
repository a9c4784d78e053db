#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"

class UEnum;
class UVantAPICredentials;

/** Stateless helpers of the plug-in: device signals, the credentials asset, IAB sizes and enumeration names. */
class VANTOROSDK_API VantHelperFunc
{
public:
	/** The device signals sent with a serve request; resolution as given. */
	static FServeAdSignalsInput GetServeAdSignals(FString resolution);

	/** The credentials asset "/Game/Vantoro/VantAPIData", or null when it is missing. */
	static UVantAPICredentials* LoadCredentials();

	/**
	 * Width and height of an IAB size text such as "v300x250" or "300x250"; (0, 0), meaning no size, for any
	 * other text and for a side outside 1 to 16384, the largest texture the engine makes.
	 */
	static UE::Math::TVector2<double> ConvertABItoVector2D(const FString& ABIString);

	/** The short name of the enumerator with that value ("VIDEO"); empty for a null enumeration. */
	static FString EnumValueToString(const UEnum* Enum, int Value);
	/** The text after the first "::" of a full enumerator name; empty when it holds none. */
	static FString EnumValueToString(FString EnumValueString);

	/** The names of the declared enumerators, in declaration order; empty for a null enumeration. */
	static TArray<FString> ParseEnumToStringArray(const UEnum* Enum);

	/**
	 * For each name in order, every content of ContentList with that name (without regard to case); nothing is
	 * merged, so a name given twice adds its matches twice.
	 */
	static TArray<FContent> ParseStringToContent(const TArray<FString>& Names, const TArray<FContent>& ContentList);
};
