/*
 * Checks FGuid's text form, generation, comparison and hashing. The Digits format prints the four
 * 32-bit members as eight upper-case hex digits each, and new GUIDs are valid and do not repeat
 * over many draws. A GUID with one zero member is still valid, but the all-zero GUID is not.
 */
#include "Containers/UnrealString.h"
#include "Misc/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(GuidTest, DigitsAreThirtyTwoUpperCaseHexDigitsInMemberOrder)
{
	const FGuid Guid(0x01234567, 0x89ABCDEF, 0x0000000A, 0xFFFFFFFF);
	EXPECT_EQ(Guid.ToString(EGuidFormats::Digits), FString("0123456789ABCDEF0000000AFFFFFFFF"));
	// ToString with no argument gives the same text as Digits.
	EXPECT_TRUE(Guid.ToString(EGuidFormats::Digits).Equals(Guid.ToString(), ESearchCase::CaseSensitive));
	EXPECT_EQ(FGuid().ToString(), FString("00000000000000000000000000000000"));
}

TEST(GuidTest, NewGuidsAreValidAndDistinct)
{
	constexpr int32 Count = 20000;
	std::set<std::u16string> Texts;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FGuid Guid = FGuid::NewGuid();
		ASSERT_TRUE(Guid.IsValid());
		const FString Text = Guid.ToString(EGuidFormats::Digits);
		ASSERT_EQ(Text.Len(), 32);
		for (const TCHAR Char : Text)
		{
			ASSERT_TRUE((Char >= '0' && Char <= '9') || (Char >= 'A' && Char <= 'F')) << static_cast<int32>(Char);
		}
		// Stores each text as a u16string so the set can detect any repeat among the 20000.
		Texts.emplace(*Text, Text.Len());
	}
	EXPECT_EQ(Texts.size(), static_cast<size_t>(Count));
}

TEST(GuidTest, EqualityValidityAndHash)
{
	FGuid Guid(1, 2, 3, 4);
	const FGuid Same(1, 2, 3, 4);
	EXPECT_TRUE(Guid == Same);
	EXPECT_EQ(GetTypeHash(Guid), GetTypeHash(Same));
	// Changing any single member breaks equality but leaves the GUID valid.
	for (const FGuid& Other : {FGuid(0, 2, 3, 4), FGuid(1, 0, 3, 4), FGuid(1, 2, 0, 4), FGuid(1, 2, 3, 0)})
	{
		EXPECT_TRUE(Guid != Other);
		EXPECT_TRUE(Other.IsValid());
	}
	EXPECT_FALSE(FGuid().IsValid());
	// Invalidate makes the GUID equal to a default-constructed one.
	Guid.Invalidate();
	EXPECT_FALSE(Guid.IsValid());
	EXPECT_TRUE(Guid == FGuid());
}
