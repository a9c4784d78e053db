/*
 * Checks how FColor lays out its bytes, its named constants, and how FLinearColor::ToFColor
 * clamps, optionally sRGB-encodes and scales each channel to 0..255.
 */
#include "Math/Color.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(MathColorTest, BytesLieInMemoryAsBlueGreenRedAlpha)
{
	const FColor Color(0x11, 0x22, 0x33, 0x44);
	uint8 Bytes[4];
	// Reading the raw bytes shows the storage order is B, G, R, A, not the constructor's R, G, B,
	// A order.
	std::memcpy(Bytes, &Color, sizeof(Bytes));
	EXPECT_EQ(Bytes[0], 0x33);
	EXPECT_EQ(Bytes[1], 0x22);
	EXPECT_EQ(Bytes[2], 0x11);
	EXPECT_EQ(Bytes[3], 0x44);
	uint32 Word;
	// On a little-endian host those bytes read back as one word with alpha on top, then red,
	// green, blue.
	std::memcpy(&Word, &Color, sizeof(Word));
	EXPECT_EQ(Word, 0x44112233u) << "one little-endian ARGB word";
}

TEST(MathColorTest, NamedColoursAreOpaqueExceptTransparent)
{
	EXPECT_EQ(FColor::Red, FColor(255, 0, 0, 255));
	EXPECT_EQ(FColor::Green, FColor(0, 255, 0, 255));
	EXPECT_EQ(FColor::Blue, FColor(0, 0, 255, 255));
	EXPECT_EQ(FColor::White, FColor(255, 255, 255, 255));
	EXPECT_EQ(FColor::Black, FColor(0, 0, 0, 255));
	EXPECT_EQ(FColor::Transparent, FColor(0, 0, 0, 0));
	EXPECT_EQ(FColor::Yellow, FColor(255, 255, 0));
	EXPECT_EQ(FColor::Cyan, FColor(0, 255, 255));
	EXPECT_EQ(FColor::Magenta, FColor(255, 0, 255));
	EXPECT_EQ(FLinearColor::White, FLinearColor(1, 1, 1, 1));
	EXPECT_EQ(FLinearColor::Gray, FLinearColor(0.5f, 0.5f, 0.5f, 1));
	EXPECT_EQ(FLinearColor::Transparent, FLinearColor(0, 0, 0, 0));
	EXPECT_EQ(FLinearColor::Blue, FLinearColor(0, 0, 1));
}

TEST(MathColorTest, ToFColorClampsEncodesAndQuantises)
{
	struct FCase
	{
		FLinearColor Linear;
		bool bSRGB;
		FColor Expected;
	};
	// 0.5 becomes 127 and 0.25 becomes 63, so the fraction left after scaling by 255 is dropped.
	// With sRGB, only red, green and blue are encoded (0.5 gives 188) while alpha stays linear.
	// Out-of-range values such as -1, 2, 7 and -3 clamp to 0 or 255.
	const FCase Cases[] = {
		{FLinearColor(0.5f, 0.0f, 1.0f, 0.5f), false, FColor(127, 0, 255, 127)},
		{FLinearColor(0.5f, 0.0f, 1.0f, 0.5f), true, FColor(188, 0, 255, 127)},
		{FLinearColor(0.2f, 0.002f, 0.0031308f, 1.0f), true, FColor(124, 6, 10, 255)},
		{FLinearColor(-1.0f, 2.0f, 0.25f, 7.0f), false, FColor(0, 255, 63, 255)},
		{FLinearColor(-1.0f, 2.0f, 1.0f, -3.0f), true, FColor(0, 255, 255, 0)},
	};
	for (const FCase& Case : Cases)
	{
		const FColor Result = Case.Linear.ToFColor(Case.bSRGB);
		EXPECT_EQ(Result, Case.Expected) << "got " << int(Result.R) << " " << int(Result.G) << " " << int(Result.B)
										 << " " << int(Result.A);
	}
}
