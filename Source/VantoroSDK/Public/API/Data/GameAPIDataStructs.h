#pragma once

#include "CoreMinimal.h"
#include "GameAPIDataStructs.generated.h"

UENUM(BlueprintType)
enum class EAdResolutionIab : uint8
{
	v120x20 UMETA(DisplayName = "120x20"),
	v120x60 UMETA(DisplayName = "120x60"),
	v120x600 UMETA(DisplayName = "120x600"),
	v160x600 UMETA(DisplayName = "160x600"),
	v168x28 UMETA(DisplayName = "168x28"),
	v216x36 UMETA(DisplayName = "216x36"),
	v250x250 UMETA(DisplayName = "250x250"),
	v300x50 UMETA(DisplayName = "300x50"),
	v300x250 UMETA(DisplayName = "300x250"),
	v300x1050 UMETA(DisplayName = "300x1050"),
	v320x50 UMETA(DisplayName = "320x50"),
	v336x280 UMETA(DisplayName = "336x280"),
	v640x1136 UMETA(DisplayName = "640x1136"),
	v728x90 UMETA(DisplayName = "728x90"),
	v750x1134 UMETA(DisplayName = "750x1134"),
	v750x1334 UMETA(DisplayName = "750x1334"),
	v970x90 UMETA(DisplayName = "970x90"),
	v970x250 UMETA(DisplayName = "970x250"),
	v1080x1920 UMETA(DisplayName = "1080x1920"),
	v1920x1080 UMETA(DisplayName = "1920x1080"),
};

UENUM(BlueprintType)
enum class EEmotionalTag : uint8
{
	ENHANCED UMETA(DisplayName = "ENHANCED"),
	REGULAR UMETA(DisplayName = "REGULAR"),
};

UENUM(BlueprintType)
enum class EVantAdInteractivity : uint8
{
	INTERACTIVE UMETA(DisplayName = "INTERACTIVE"),
	STATIC UMETA(DisplayName = "STATIC"),
};

UENUM(BlueprintType)
enum class EVantAdType : uint8
{
	BANNER UMETA(DisplayName = "BANNER"),
	VIDEO UMETA(DisplayName = "VIDEO"),
};

UENUM(BlueprintType)
enum class EVantAdVideoAspectRatio : uint8
{
	FOUR_BY_THREE UMETA(DisplayName = "FOUR_BY_THREE"),
	SIXTEEN_BY_NINE UMETA(DisplayName = "SIXTEEN_BY_NINE"),
};

UENUM(BlueprintType)
enum class EVantAdVideoResolution : uint8
{
	EIGHT_K UMETA(DisplayName = "EIGHT_K"),
	FOUR_EIGHTY UMETA(DisplayName = "FOUR_EIGHTY"),
	FOUR_K UMETA(DisplayName = "FOUR_K"),
	FULL_HD UMETA(DisplayName = "FULL_HD"),
	HD UMETA(DisplayName = "HD"),
	THREE_SIXTY UMETA(DisplayName = "THREE_SIXTY"),
	TWO_FORTY UMETA(DisplayName = "TWO_FORTY"),
	TWO_K UMETA(DisplayName = "TWO_K"),
};

UENUM(BlueprintType)
enum class EVantDisplayTypes : uint8
{
	boost_number UMETA(DisplayName = "boost_number"),
	boost_percentage UMETA(DisplayName = "boost_percentage"),
	date UMETA(DisplayName = "date"),
	number UMETA(DisplayName = "number"),
	STRING UMETA(DisplayName = "STRING"),
};

UENUM(BlueprintType)
enum class EVantGameConnectStatus : uint8
{
	REGISTRATION_REQUESTED UMETA(DisplayName = "REGISTRATION_REQUESTED"),
	AUTHORIZATION_REQUESTED UMETA(DisplayName = "AUTHORIZATION_REQUESTED"),
	CONNECT_UNCONFIRMED UMETA(DisplayName = "CONNECT_UNCONFIRMED"),
	CONNECT_CONFIRMED UMETA(DisplayName = "CONNECT_CONFIRMED"),
	DISCONNECTED UMETA(DisplayName = "DISCONNECTED"),
	USER_NOT_FOUND UMETA(DisplayName = "USER_NOT_FOUND"),
};

UENUM(BlueprintType)
enum class EVantScope : uint8
{
	jwt_get_token UMETA(DisplayName = "jwt_get_token"),
	jwt_refresh_token UMETA(DisplayName = "jwt_refresh_token"),
	org_all UMETA(DisplayName = "org_all"),
	user_all UMETA(DisplayName = "user_all"),
	user_verify_email UMETA(DisplayName = "user_verify_email"),
};

UENUM(BlueprintType)
enum class EVantTextureQuality : uint8
{
	HIGH UMETA(DisplayName = "HIGH"),
	LOW UMETA(DisplayName = "LOW"),
	MEDIUM UMETA(DisplayName = "MEDIUM"),
};

UENUM(BlueprintType)
enum class EVantThemeType : uint8
{
	CARTOONISH UMETA(DisplayName = "CARTOONISH"),
	LOW_POLY UMETA(DisplayName = "LOW_POLY"),
	PIXELATED UMETA(DisplayName = "PIXELATED"),
	REALISTIC UMETA(DisplayName = "REALISTIC"),
};
