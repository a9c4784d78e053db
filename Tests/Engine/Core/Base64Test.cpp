/*
 * Tests FBase64 against the RFC 4648 vectors, a round trip of every byte value, UTF-8 encoding of
 * FString text, and rejection of malformed input. Both Encode overloads must agree, and Decode
 * must replace its output array, leaving it empty on failure.
 */
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/Base64.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Copies the characters without the terminating zero, so "" gives an empty array.
TArray<uint8> BytesOf(const char* Text)
{
	return TArray<uint8>(reinterpret_cast<const uint8*>(Text), static_cast<int32>(std::strlen(Text)));
}
} // namespace

TEST(Base64Test, Rfc4648VectorsEncodeAndDecode)
{
	struct FCase
	{
		const char* Plain;
		const char* Encoded;
	};
	const FCase Cases[] = {
		{"", ""},
		{"f", "Zg=="},
		{"fo", "Zm8="},
		{"foo", "Zm9v"},
		{"foob", "Zm9vYg=="},
		{"fooba", "Zm9vYmE="},
		{"foobar", "Zm9vYmFy"},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<uint8> Plain = BytesOf(Case.Plain);
		EXPECT_EQ(FBase64::Encode(Plain), FString(Case.Encoded)) << Case.Plain;
		EXPECT_EQ(FBase64::Encode(Plain.GetData(), static_cast<uint32>(Plain.Num())), FString(Case.Encoded));

		// The output is prefilled with 0xAA to show that Decode replaces the contents instead of
		// appending.
		TArray<uint8> Decoded{0xAA};
		EXPECT_TRUE(FBase64::Decode(FString(Case.Encoded), Decoded)) << Case.Encoded;
		EXPECT_EQ(Decoded, Plain) << Case.Encoded;
	}
}

TEST(Base64Test, EveryByteValueRoundTripsThroughTheStandardAlphabet)
{
	TArray<uint8> AllBytes;
	for (int32 Value = 0; Value < 256; ++Value)
	{
		// The bytes run from 255 down to 0. 256 bytes make 85 full groups plus one leftover byte,
		// giving 86 × 4 = 344 characters, and the final 0 byte encodes to "AA==".
		AllBytes.Add(static_cast<uint8>(255 - Value));
	}
	const FString Encoded = FBase64::Encode(AllBytes);
	EXPECT_EQ(Encoded.Len(), 344);
	EXPECT_TRUE(Encoded.Contains(TEXT("+"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Encoded.Contains(TEXT("/"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Encoded.EndsWith(TEXT("AA=="), ESearchCase::CaseSensitive));

	TArray<uint8> Decoded;
	ASSERT_TRUE(FBase64::Decode(Encoded, Decoded));
	EXPECT_EQ(Decoded, AllBytes);
}

TEST(Base64Test, TextIsEncodedAsUtf8)
{
	// é takes two UTF-8 bytes and € takes three, so "key:" plus both is 9 bytes, which encodes to
	// 12 characters with no padding.
	EXPECT_EQ(FBase64::Encode(FString(TEXT("key:\u00E9\u20AC"))), FString("a2V5OsOp4oKs"));
	EXPECT_EQ(FBase64::Encode(FString()), FString());
}

TEST(Base64Test, MalformedInputIsRejectedAndLeavesNoBytes)
{
	// Covers lengths that are not a multiple of four, misplaced or surplus padding, data after
	// padding, spaces and line breaks, URL-safe alphabet characters, and non-ASCII input.
	const TCHAR* Cases[] = {
		TEXT("Zg"),	  TEXT("Zg="),		TEXT("Zm9vY"),	   TEXT("Z==="), TEXT("===="),
		TEXT("Zm=v"), TEXT("Zg==Zg=="), TEXT("Zm9v===="),  TEXT(" Zm9"), TEXT("Zm9v\r\n"),
		TEXT("Zm9-"), TEXT("Zm9_"),		TEXT("Zm9\u00E9"),
	};
	for (const TCHAR* Case : Cases)
	{
		TArray<uint8> Decoded{1, 2, 3};
		EXPECT_FALSE(FBase64::Decode(FString(Case), Decoded)) << FString(Case).Len();
		EXPECT_TRUE(Decoded.IsEmpty());
	}
}
