#pragma once

#include "CoreMinimal.h"

/**
 * The service client's limits, from [VantoroSDK] in the game config (DefaultGame.ini), read on every use so that a
 * change applies to the next request. A missing or non-positive value takes the default.
 */
struct FClientSettings
{
	/** MaxGraphQLResponseBodySize: bytes of a GraphQL answer; a longer one fails before it is read. */
	int64 MaxGraphQLResponseBytes = 16ll * 1024 * 1024;
	/** MaxGraphQLResponseDecodeSize: bytes that decoding one answer may allocate for its structure. */
	int64 MaxGraphQLResponseDecodeBytes = 256ll * 1024 * 1024;
	/** GraphQLRequestTimeout: seconds a GraphQL request may take in all. */
	float GraphQLTimeoutSeconds = 30.0f;
	/** DownloadTimeout: seconds a media or model download may take in all. */
	float DownloadTimeoutSeconds = 120.0f;
	/** DownloadCacheLimitMiB: mebibytes the download cache is trimmed to at start-up. */
	int64 DownloadCacheLimitBytes = 512ll * 1024 * 1024;

	static FClientSettings Load();
};
