/*
 * Checks FSHA1 digests over byte buffers and over FString text, and the FSHAHash value's
 * upper-case hex string, equality and type hash. HashOfCodeUnits hashes a string's TCHAR code
 * units, so text digests depend on their in-memory layout, which the tests pin to little-endian
 * UTF-16.
 */
#include "Containers/UnrealString.h"
#include "Misc/SecureHash.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
FString HashOfCodeUnits(const FString& Text)
{
	// The byte count is code units times sizeof(TCHAR), so "abc" hashes 6 bytes and the terminator
	// is left out.
	return FSHA1::HashBuffer(*Text, static_cast<uint64>(Text.Len()) * sizeof(TCHAR)).ToString();
}
} // namespace

TEST(SecureHashTest, TextIsHashedAsLittleEndianUtf16CodeUnits)
{
	struct FCase
	{
		const TCHAR* Text;
		const char* Expected;
	};
	const FCase Cases[] = {
		{TEXT(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
		{TEXT("abc"), "9F04F41A848514162050E3D68C1A7ABB441DC2B5"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(HashOfCodeUnits(Case.Text), FString(Case.Expected)) << Case.Expected;
	}

	// The same text spelled out as little-endian bytes must give an identical digest.
	const uint8 Bytes[] = {0x61, 0x00, 0x62, 0x00, 0x63, 0x00};
	EXPECT_EQ(HashOfCodeUnits(TEXT("abc")), FSHA1::HashBuffer(Bytes, sizeof(Bytes)).ToString());
}

TEST(SecureHashTest, StandardVectorsInUpperCaseHex)
{
	struct FCase
	{
		std::string Message;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
		{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
		{std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
	};
	for (const FCase& Case : Cases)
	{
		uint8 Raw[20];
		// The three-argument overload writes the 20 raw digest bytes. Copied into an FSHAHash,
		// they must equal the returned value and hash the same.
		FSHA1::HashBuffer(Case.Message.data(), Case.Message.size(), Raw);
		FSHAHash FromRaw;
		std::copy(std::begin(Raw), std::end(Raw), FromRaw.Hash);

		const FSHAHash Hash = FSHA1::HashBuffer(Case.Message.data(), Case.Message.size());
		EXPECT_EQ(Hash.ToString(), FString(Case.Expected)) << Case.Message.size();
		EXPECT_TRUE(Hash == FromRaw);
		EXPECT_EQ(GetTypeHash(Hash), GetTypeHash(FromRaw));
	}
}

TEST(SecureHashTest, DigestsCompareByEveryByte)
{
	const FSHAHash First = FSHA1::HashBuffer("a", 1);
	FSHAHash Changed = First;
	// Flipping one bit of the last byte must make the digests unequal, so comparison covers all 20
	// bytes.
	Changed.Hash[19] ^= 1;
	EXPECT_TRUE(First != Changed);
	EXPECT_FALSE(First == Changed);
	EXPECT_EQ(FSHAHash().ToString(), FString("0000000000000000000000000000000000000000"));
}
