#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

/** The Base64 alphabet in use. */
enum class EBase64Mode : uint8
{
	/** RFC 4648 section 4: A-Z, a-z, 0-9, '+' and '/', padded with '=' to a multiple of four characters. */
	Standard,
};

/** Base64 encoding and decoding, computed by OpenSSL. */
struct CORE_API FBase64
{
	static FString Encode(const uint8* Source, uint32 Length, EBase64Mode Mode = EBase64Mode::Standard);
	static FString Encode(const TArray<uint8>& Source, EBase64Mode Mode = EBase64Mode::Standard);
	/** Encodes the UTF-8 bytes of the text. */
	static FString Encode(const FString& Source, EBase64Mode Mode = EBase64Mode::Standard);

	/**
	 * Decodes padded Base64. False, with OutDest emptied, when the length is not a multiple of four, a character
	 * is outside the alphabet (white space included), or '=' appears anywhere but in the last two places.
	 */
	static bool Decode(const FString& Source, TArray<uint8>& OutDest, EBase64Mode Mode = EBase64Mode::Standard);
};
