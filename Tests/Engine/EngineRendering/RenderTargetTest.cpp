/*
 * Checks 2D render targets: a surface exists only after a size is set, and it is filled with the
 * clear color. Pixels read back as 8-bit colors, sRGB-encoded unless an 8-bit target forces linear
 * gamma. ReadPixels and ExpectAllPixels are shared helpers. Updates, resizes and bad sizes are
 * tested separately.
 */
#include "Engine/TextureRenderTarget2D.h"
#include "TextureResource.h"

#include <gtest/gtest.h>

namespace
{
// Returns an empty array when the target has no surface, so a following size check fails instead
// of crashing.
TArray<FColor> ReadPixels(const UTextureRenderTarget2D& Target)
{
	TArray<FColor> Pixels;
	const FTextureRenderTargetResource* Surface = Target.GameThread_GetRenderTargetResource();
	if (Surface)
	{
		EXPECT_TRUE(Surface->ReadPixels(Pixels));
	}
	return Pixels;
}

// ASSERT_EQ inside a void helper returns from the helper only. So at most one mismatching pixel is
// reported per call, and the calling test carries on.
void ExpectAllPixels(const TArray<FColor>& Pixels, const FColor& Expected)
{
	for (int32 Index = 0; Index < Pixels.Num(); ++Index)
	{
		ASSERT_EQ(Pixels[Index], Expected) << "pixel " << Index;
	}
}
} // namespace

TEST(RenderTargetTest, HasNoSurfaceUntilItHasASize)
{
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	EXPECT_EQ(Target->GameThread_GetRenderTargetResource(), nullptr);
	EXPECT_EQ(Target->GetSurfaceWidth(), 0.f);
	// Updating, even with a clear, makes no surface while the size is zero.
	Target->UpdateResourceImmediate(true);
	EXPECT_EQ(Target->GameThread_GetRenderTargetResource(), nullptr);
	EXPECT_EQ(Target->GetFormat(), PF_FloatRGBA);
}

TEST(RenderTargetTest, NewSurfaceHoldsRealPixelsClearedToTheClearColor)
{
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	Target->ClearColor = FLinearColor::Red;
	Target->InitCustomFormat(3, 2, PF_B8G8R8A8, false);

	EXPECT_EQ(Target->SizeX, 3);
	EXPECT_EQ(Target->SizeY, 2);
	EXPECT_EQ(Target->GetSurfaceWidth(), 3.f);
	EXPECT_EQ(Target->GetSurfaceHeight(), 2.f);
	EXPECT_EQ(Target->GetFormat(), PF_B8G8R8A8);
	ASSERT_NE(Target->GameThread_GetRenderTargetResource(), nullptr);
	EXPECT_EQ(Target->GameThread_GetRenderTargetResource()->GetSizeXY(), FIntPoint(3, 2));
	const TArray<FColor> Pixels = ReadPixels(*Target);
	// A 3 by 2 target gives 6 pixels.
	ASSERT_EQ(Pixels.Num(), 6);
	ExpectAllPixels(Pixels, FColor(255, 0, 0, 255));
}

TEST(RenderTargetTest, ReadsBackGammaEncodedUnlessAnEightBitTargetIsLinear)
{
	struct FCase
	{
		const char* Name;
		EPixelFormat Format;
		bool bForceLinearGamma;
		uint8 ExpectedGrey;
	};
	// A 0.5 grey reads back as 127 when stored and read linearly, and as 188 once sRGB-encoded.
	// The half-float target gives 188 even with bForceLinearGamma set.
	const FCase Cases[] = {
		{"8-bit sRGB", PF_B8G8R8A8, false, 188},
		{"8-bit linear", PF_B8G8R8A8, true, 127},
		{"half float", PF_FloatRGBA, true, 188},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
		Target->ClearColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.f);
		Target->InitCustomFormat(1, 1, Case.Format, Case.bForceLinearGamma);
		const TArray<FColor> Pixels = ReadPixels(*Target);
		ASSERT_EQ(Pixels.Num(), 1);
		EXPECT_EQ(Pixels[0], FColor(Case.ExpectedGrey, Case.ExpectedGrey, Case.ExpectedGrey, 255));
	}
}

TEST(RenderTargetTest, UpdateResourceImmediateClearsOnlyWhenAsked)
{
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	Target->ClearColor = FLinearColor::Blue;
	Target->InitCustomFormat(2, 2, PF_B8G8R8A8, true);
	const FTextureRenderTargetResource* Surface = Target->GameThread_GetRenderTargetResource();

	// Changing the clear color does not clear the surface. It keeps the blue it was created with
	// until an update asks for a clear.
	Target->ClearColor = FLinearColor::Green;
	Target->UpdateResourceImmediate(false);
	ExpectAllPixels(ReadPixels(*Target), FColor(0, 0, 255, 255));
	Target->UpdateResourceImmediate(true);
	ExpectAllPixels(ReadPixels(*Target), FColor(0, 255, 0, 255));
	EXPECT_EQ(Target->GameThread_GetRenderTargetResource(), Surface) << "same size: the surface is kept";

	// A size changed by hand gives a new surface of that size.
	Target->SizeX = 4;
	// A SizeX of 4 with a SizeY of 2 gives a new surface of 8 pixels.
	Target->UpdateResourceImmediate(false);
	EXPECT_EQ(ReadPixels(*Target).Num(), 8);
}

TEST(RenderTargetTest, ResizeTargetRemakesTheSurfaceOnlyForANewSize)
{
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	Target->InitAutoFormat(4, 4);
	EXPECT_EQ(Target->GetFormat(), PF_FloatRGBA);
	const FTextureRenderTargetResource* Surface = Target->GameThread_GetRenderTargetResource();
	// At the same size, no new surface is made.
	Target->ResizeTarget(4, 4);
	EXPECT_EQ(Target->GameThread_GetRenderTargetResource(), Surface);
	Target->ResizeTarget(300, 250);
	ASSERT_NE(Target->GameThread_GetRenderTargetResource(), nullptr);
	EXPECT_EQ(Target->GameThread_GetRenderTargetResource()->GetSizeXY(), FIntPoint(300, 250));
	EXPECT_EQ(ReadPixels(*Target).Num(), 300 * 250);
	// ClearColor was never set, so the default clear color, opaque green, reads back sRGB-encoded.
	ExpectAllPixels(ReadPixels(*Target), FLinearColor(0.f, 1.f, 0.f, 1.f).ToFColor(true));
}

TEST(RenderTargetDeathTest, SizesOutOfRangeAreCheckedFailures)
{
	// A zero side and a side of 16385 both end the process with an out-of-range check failure.
	EXPECT_DEATH(NewObject<UTextureRenderTarget2D>()->InitCustomFormat(0, 5, PF_B8G8R8A8, false), "out of range");
	EXPECT_DEATH(NewObject<UTextureRenderTarget2D>()->InitAutoFormat(16385, 1), "out of range");
}
