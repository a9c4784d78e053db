/*
 * Table-driven checks of the two fit functions. FitMeshInBox scales a model uniformly into a box,
 * undoes the actor's scale and stands the model on the box floor. FitBillboardInBox sizes a
 * billboard to the texture's aspect within the box. Each case carries the expected result code and
 * outputs, and its Name becomes the gtest case name.
 */
#include "Actors/BrandedObjectPlacementFit.h"

#include <gtest/gtest.h>

namespace
{
using VantoroBrandedFit::EBillboardFit;
using VantoroBrandedFit::EMeshFit;

// BoxExtent and MeshExtent are half-sizes. UniformScale is the expected world scale and Location
// the expected mesh offset. In the first case the box is 100 and the longest side 200, so the
// scale is 0.5; the model's bottom at 35 - 25 = 10 becomes 5, so Location.Z is -50 - 5 = -55.
struct FMeshFitCase
{
	const char* Name;
	FVector BoxExtent;
	FVector ActorScale;
	FVector MeshOrigin;
	FVector MeshExtent;
	EMeshFit Result;
	float UniformScale;
	FVector Location;
};

// The default box: origin 0, extent 50. A 200 x 100 x 50 model whose bottom is at z = 10 is mostly used.
const FMeshFitCase MeshFitCases[] = {
	{"ScaledByItsLongestSideAndStandingOnTheFloor", FVector(50), FVector(1), FVector(0, 0, 35), FVector(100, 50, 25),
	 EMeshFit::Fitted, 0.5f, FVector(0, 0, -55)},
	{"CentredInXAndY", FVector(50), FVector(1), FVector(10, -20, 35), FVector(100, 50, 25), EMeshFit::Fitted, 0.5f,
	 FVector(-5, 10, -55)},
	{"FlatModelLimitedByXAndYAlone", FVector(50), FVector(1), FVector(0, 0, 4), FVector(25, 20, 0), EMeshFit::Fitted,
	 2.0f, FVector(0, 0, -58)},
	{"ActorScaleIsUndoneOnTheMesh", FVector(50), FVector(2), FVector(0, 0, 35), FVector(100, 50, 25), EMeshFit::Fitted,
	 1.0f, FVector(0, 0, -55)},
	{"QuotientsInSinglePrecision", FVector(50), FVector(1), FVector(0, 0, 1.5), FVector(1.5, 1.5, 1.5),
	 EMeshFit::Fitted, static_cast<float>(100.0 / 3.0), FVector(0, 0, -50)},
	{"ModelAndBoxFlatOnOneAxis", FVector(50, 50, 0), FVector(1), FVector(0, 0, 0), FVector(100, 50, 0),
	 EMeshFit::Fitted, 0.5f, FVector(0, 0, 0)},
	{"EmptyModel", FVector(50), FVector(1), FVector(0), FVector(0), EMeshFit::ZeroSize, 0.0f, FVector(0)},
	{"ModelBelowTheSizeThreshold", FVector(50), FVector(1), FVector(0), FVector(4e-5), EMeshFit::ZeroSize, 0.0f,
	 FVector(0)},
	{"ZeroBox", FVector(0), FVector(1), FVector(0), FVector(100, 50, 25), EMeshFit::InvalidScale, 0.0f, FVector(0)},
	{"ActorScaledToZero", FVector(50), FVector(0), FVector(0), FVector(100, 50, 25), EMeshFit::InvalidScale, 0.0f,
	 FVector(0)},
	{"ActorScaledToZeroAlongTheModelsFlatAxis", FVector(50), FVector(1, 1, 0), FVector(0), FVector(100, 50, 0),
	 EMeshFit::InvalidScale, 0.0f, FVector(0)},
};

class BrandedMeshFitTest : public testing::TestWithParam<FMeshFitCase>
{
};

TEST_P(BrandedMeshFitTest, FitsTheModelIntoTheBox)
{
	const FMeshFitCase& Case = GetParam();
	VantoroBrandedFit::FMeshFit Fit;
	const EMeshFit Result = VantoroBrandedFit::FitMeshInBox(FVector(0), Case.BoxExtent, Case.ActorScale,
															Case.MeshOrigin, Case.MeshExtent, Fit);
	ASSERT_EQ(Result, Case.Result);
	// Other result codes leave the outputs unspecified, so they are not checked.
	if (Result != EMeshFit::Fitted)
	{
		return;
	}
	// Exact equality is intended: the expected value is the same float quotient.
	EXPECT_EQ(Fit.UniformScale, Case.UniformScale);
	const double Scale = Case.UniformScale;
	// The mesh's relative scale is the world scale divided per axis by the actor scale, for
	// example 1.0 / 2 = 0.5.
	EXPECT_EQ(Fit.Scale, FVector(Scale / Case.ActorScale.X, Scale / Case.ActorScale.Y, Scale / Case.ActorScale.Z));
	EXPECT_NEAR(Fit.Location.X, Case.Location.X, 1e-9);
	EXPECT_NEAR(Fit.Location.Y, Case.Location.Y, 1e-9);
	EXPECT_NEAR(Fit.Location.Z, Case.Location.Z, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrandedMeshFitTest, testing::ValuesIn(MeshFitCases),
						 [](const testing::TestParamInfo<FMeshFitCase>& Info) { return std::string(Info.param.Name); });

struct FBillboardFitCase
{
	const char* Name;
	FVector BoxExtent;
	FVector BoxScale;
	float TextureWidth;
	float TextureHeight;
	EBillboardFit Result;
	float Width;
	float Height;
};

// In the wide case, 1920 x 1080 in a 50 x 50 box gives 50 x 50 * 1080 / 1920 = 28.125. A box scale
// of 2 on X leaves height as the limit, giving 88.9 x 50. A texture without a size reports
// InvalidTexture but still takes the whole box.
const FBillboardFitCase BillboardFitCases[] = {
	{"WideTextureTakesTheWidth", FVector(50, 50, 0), FVector(1), 1920, 1080, EBillboardFit::Fitted, 50, 28.125f},
	{"TallTextureTakesTheHeight", FVector(50, 50, 0), FVector(1), 512, 1024, EBillboardFit::Fitted, 25, 50},
	{"SquareTextureFillsTheBox", FVector(50, 50, 0), FVector(1), 1024, 1024, EBillboardFit::Fitted, 50, 50},
	{"BoxScaleWidensTheRoom", FVector(50, 50, 0), FVector(2, 1, 1), 1920, 1080, EBillboardFit::Fitted,
	 (1920.f / 1080.f) * 50.f, 50},
	{"ZeroBox", FVector(0, 0, 0), FVector(1), 1920, 1080, EBillboardFit::InvalidBox, 0, 0},
	{"BoxScaledToZero", FVector(50, 50, 0), FVector(0, 1, 1), 1920, 1080, EBillboardFit::InvalidBox, 0, 0},
	{"TextureWithoutSizeTakesTheWholeBox", FVector(50, 40, 0), FVector(1), 0, 0, EBillboardFit::InvalidTexture, 50, 40},
};

class BrandedBillboardFitTest : public testing::TestWithParam<FBillboardFitCase>
{
};

TEST_P(BrandedBillboardFitTest, SizesTheBillboardToTheTexturesAspect)
{
	const FBillboardFitCase& Case = GetParam();
	// The outputs start at zero, so the InvalidBox cases expect zero whether or not the function
	// writes them.
	float Width = 0.0f;
	float Height = 0.0f;
	const EBillboardFit Result = VantoroBrandedFit::FitBillboardInBox(Case.BoxExtent, Case.BoxScale, Case.TextureWidth,
																	  Case.TextureHeight, Width, Height);
	EXPECT_EQ(Result, Case.Result);
	EXPECT_EQ(Width, Case.Width);
	EXPECT_EQ(Height, Case.Height);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrandedBillboardFitTest, testing::ValuesIn(BillboardFitCases),
						 [](const testing::TestParamInfo<FBillboardFitCase>& Info)
						 { return std::string(Info.param.Name); });
} // namespace
