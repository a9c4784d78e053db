/*
 * Plain Blueprint-visible data types that the user operations send and get back: user records,
 * login results, search pages and notifications. Each response wrapper holds one member, and
 * UserAPI's callbacks receive them: FLoginUserResponse from Login, FUserResponse from Profile and
 * FUsersResponse from UserSearch. The types nest. FUserDatas gathers the details, stats,
 * verification, image and external-account structs, and FUsersData lists FUserDatas. Scalar and
 * enum fields get default values, so a struct that was never filled still reads consistently.
 */
#pragma once

#include "CoreMinimal.h"
#include "API/Data/GameAPIDataStructs.h"
#include "UserAPIDataStructs.generated.h"

/* A BlueprintType UENUM needs a uint8 base. Enumerators are numbered in declaration order, so
   inserting or reordering them shifts the number of every later one. */
UENUM(BlueprintType)
enum class EScope : uint8
{
	jwt_get_token,
	jwt_refresh_token,
	org_all,
	user_all,
	user_verify_email,
};

/* GAMER comes first, so it is numbered 0, and it is also the default Role of FUserDatas. */
UENUM(BlueprintType)
enum class EUserRoles : uint8
{
	GAMER,
	GAMER_DEV,
};

/* INFO is the default kind in both FGeneralNotificationData and FGeneralNotificationInput. */
UENUM(BlueprintType)
enum class ENotificationType : uint8
{
	ERROR,
	INFO,
};

/* One key and value pair. A notification carries a list of these beside its message. */
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGeneralNotificationMeta
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString Key;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString Value;
};

/* A notification as read back. It differs from FGeneralNotificationInput in having a read flag and
   in naming its kind NotificationType rather than Type. */
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGeneralNotificationData
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString Message;

	/* Starts false, so a notification that was never filled from a response reads as unread. */
	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	bool IsRead = false;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString NotificationId;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	ENotificationType NotificationType = ENotificationType::INFO;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString UserId;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	TArray<FGeneralNotificationMeta> Meta;
};

/* Single-member wrapper, in the same pattern as the other Response structs here. */
USTRUCT(BlueprintType)
struct VANTOROSDK_API FGeneralNotificationResponse
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FGeneralNotificationData GeneralNotification;
};

USTRUCT(BlueprintType)
struct VANTOROSDK_API FGeneralNotificationInput
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString Message;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	TArray<FGeneralNotificationMeta> Meta;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString NotificationId;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	ENotificationType Type = ENotificationType::INFO;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString UserId;
};

/* The token data type comes from GameAPIDataStructs.h. Login's callback receives this wrapper. */
USTRUCT(BlueprintType)
struct VANTOROSDK_API FLoginUserResponse
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FDelegatedTokenData LoginUser;
};

USTRUCT(BlueprintType)
struct VANTOROSDK_API FUserDetailsData
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString FirstName;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString LastName;
};

/* Games is held as text, not as a number. */
USTRUCT(BlueprintType)
struct VANTOROSDK_API FUserStats
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString Games;
};

USTRUCT(BlueprintType)
struct VANTOROSDK_API FUserVerified
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	bool IsEmail = false;
};

/* The file kept as a user's Image, with separate fields for its Url and its UploadUrl. IsIpfs
   starts false. */
USTRUCT(BlueprintType)
struct VANTOROSDK_API FS3UserFile
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString Extension;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString FileId;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString Name;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString Url;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString UploadUrl;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	bool IsIpfs = false;
};

USTRUCT(BlueprintType)
struct VANTOROSDK_API FUserExternalAccounts
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString DiscordId;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString SteamId;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString TwitterId;
};

/* One user's record. Profile receives it inside FUserResponse, and UserSearch receives a list of
   them inside FUsersData. */
USTRUCT(BlueprintType)
struct VANTOROSDK_API FUserDatas
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString UserId;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString Email;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString OrgId;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	bool IsActive = false;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString WalletAddress;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FUserDetailsData Data;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FUserStats Stats;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FUserVerified Verified;

	/* Starts empty. Each entry is one EScope value. */
	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	TArray<EScope> Scopes;

	/* Defaults to GAMER, the enumerator numbered 0. */
	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	EUserRoles Role = EUserRoles::GAMER;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FS3UserFile Image;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FUserExternalAccounts ExternalAccounts;
};

USTRUCT(BlueprintType)
struct VANTOROSDK_API FUserResponse
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FUserDatas User;
};

/* One page of UserSearch results, reached through FUsersResponse::UserSearch. */
USTRUCT(BlueprintType)
struct VANTOROSDK_API FUsersData
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	TArray<FUserDatas> Items;

	/* Starts at 0 until it is filled from a response. */
	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	int32 Limit = 0;

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FString NextToken;
};

USTRUCT(BlueprintType)
struct VANTOROSDK_API FUsersResponse
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadWrite, Category = "GraphQL")
	FUsersData UserSearch;
};
