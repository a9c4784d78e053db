/*
 * Checks that FTransform scales, then rotates, then translates, along with its inverse and
 * scale-free mappings, composition and accessors. It then checks how FBox grows, tests containment
 * and bounds a transformed box, and how FBoxSphereBounds follows from a box and a transform.
 */
#include "Math/Box.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace
{
struct FTransformCase
{
	const char* Name;
	FTransform Transform;
	FVector Input;
	FVector Expected;
};

void PrintTo(const FTransformCase& Case, std::ostream* Os)
{
	*Os << Case.Name;
}

class MathTransformPositionTest : public testing::TestWithParam<FTransformCase>
{
};
} // namespace

TEST_P(MathTransformPositionTest, ScalesThenRotatesThenTranslates)
{
	const FTransformCase& Case = GetParam();
	const FTransform& M = Case.Transform;
	EXPECT_TRUE(M.TransformPosition(Case.Input).Equals(Case.Expected, 1e-12));
	// TransformVector skips translation, so the expected direction is the expected point minus the
	// location.
	EXPECT_TRUE(M.TransformVector(Case.Input).Equals(Case.Expected - M.GetLocation(), 1e-12));
	EXPECT_TRUE(M.InverseTransformPosition(Case.Expected).Equals(Case.Input, 1e-12));
	EXPECT_TRUE(M.InverseTransformVector(Case.Expected - M.GetLocation()).Equals(Case.Input, 1e-12));
}

// StretchYawShift traces the order: (1, 0, 0) scaled by (2, 1, 1) is (2, 0, 0), yaw 90 makes it
// (0, 2, 0), and adding (10, 0, 0) gives (10, 2, 0). In PitchWithNonUniformScale, (2, 3, 4)
// pitched 90 becomes (-4, 3, 2), and adding (1, 1, 1) gives (-3, 4, 3).
INSTANTIATE_TEST_SUITE_P(Cases, MathTransformPositionTest,
	testing::Values(FTransformCase{"Identity", FTransform::Identity, FVector(1, 2, 3), FVector(1, 2, 3)},
		FTransformCase{"StretchYawShift", FTransform(FRotator(0, 90, 0), FVector(10, 0, 0), FVector(2, 1, 1)),
			FVector(1, 0, 0), FVector(10, 2, 0)},
		// Rotating before scaling would give (-1, 0, 5).
		FTransformCase{"ScaleBeforeRotation", FTransform(FRotator(0, 90, 0), FVector(0, 0, 5), FVector(1, 3, 1)),
			FVector(0, 1, 0), FVector(-3, 0, 5)},
		FTransformCase{"PitchWithNonUniformScale", FTransform(FRotator(90, 0, 0), FVector(1, 1, 1), FVector(2, 3, 4)),
			FVector(1, 1, 1), FVector(-3, 4, 3)},
		FTransformCase{"RollWithNonUniformScale", FTransform(FRotator(0, 0, 90), FVector::ZeroVector, FVector(1, 2, 1)),
			FVector(0, 1, 0), FVector(0, 0, -2)},
		FTransformCase{"DecalRotation", FTransform(FRotator(0, 180, 90), FVector(5, 0, 0), FVector(1, 1, 2)),
			FVector(1, 1, 1), FVector(4, -2, -1)},
		FTransformCase{"TranslationOnly", FTransform(FVector(-1, 2, -3)), FVector(1, 1, 1), FVector(0, 3, -2)}),
	[](const testing::TestParamInfo<FTransformCase>& Info) { return Info.param.Name; });

TEST(MathTransformTest, NoScaleVariantsIgnoreTheScale)
{
	const FTransform M(FRotator(0, 90, 0), FVector(10, 0, 0), FVector(2, 5, 7));
	// Without scale, (1, 0, 0) only turns to (0, 1, 0) and moves by (10, 0, 0).
	EXPECT_TRUE(M.TransformPositionNoScale(FVector(1, 0, 0)).Equals(FVector(10, 1, 0), 1e-12));
	EXPECT_TRUE(M.TransformVectorNoScale(FVector(1, 0, 0)).Equals(FVector(0, 1, 0), 1e-12));
	EXPECT_TRUE(M.InverseTransformPositionNoScale(FVector(10, 1, 0)).Equals(FVector(1, 0, 0), 1e-12));
}

TEST(MathTransformTest, InverseOfAFlattenedAxisGivesZeroNotInfinity)
{
	// Y scale is 0, so Y cannot be recovered. (5, 7, 9) minus the location is (4, 6, 8), and
	// dividing by (2, 0, 1) gives 2 and 8, while the zero-scale axis yields 0.
	const FTransform Flat(FQuat::Identity, FVector(1, 1, 1), FVector(2, 0, 1));
	const FVector Back = Flat.InverseTransformPosition(FVector(5, 7, 9));
	EXPECT_EQ(Back, FVector(2, 0, 8));
}

TEST(MathTransformTest, CompositionAppliesTheLeftOperandFirst)
{
	// Exact for a uniform scale in the second transform, as for an attached component under a scaled parent.
	const FTransform Child(FRotator(0, 30, 0), FVector(1, 2, 3), FVector(1, 2, 3));
	const FTransform Parent(FRotator(45, 0, 10), FVector(-4, 0, 2), FVector(2, 2, 2));
	// Child * Parent applies Child first, the reverse of quaternion products, and the scales
	// multiply per axis: (1, 2, 3) × 2 = (2, 4, 6).
	const FTransform World = Child * Parent;
	for (const FVector& Point : {FVector(0, 0, 0), FVector(1, 0, 0), FVector(-3, 5, 2.5)})
	{
		EXPECT_TRUE(World.TransformPosition(Point).Equals(Parent.TransformPosition(Child.TransformPosition(Point)), 1e-12));
	}
	EXPECT_TRUE(World.GetScale3D().Equals(FVector(2, 4, 6), 1e-12));
	EXPECT_TRUE((FTransform::Identity * Parent).Equals(Parent, 1e-12));
	EXPECT_TRUE((Parent * FTransform::Identity).Equals(Parent, 1e-12));
}

TEST(MathTransformTest, AccessorsAndDefaults)
{
	FTransform M;
	EXPECT_TRUE(M.Equals(FTransform::Identity));
	M.SetLocation(FVector(1, 2, 3));
	M.SetRotation(FRotator(10, 20, 30).Quaternion());
	M.SetScale3D(FVector(1, -4, 2));
	EXPECT_EQ(M.GetLocation(), FVector(1, 2, 3));
	EXPECT_EQ(M.GetTranslation(), FVector(1, 2, 3));
	EXPECT_TRUE(M.Rotator().Equals(FRotator(10, 20, 30), 1e-9));
	EXPECT_EQ(M.GetScale3D(), FVector(1, -4, 2));
	// Magnitudes are compared, so the -4 counts as 4.
	EXPECT_DOUBLE_EQ(M.GetMaximumAxisScale(), 4.0);
}

TEST(MathBoxTest, GrowsFromEmptyByPointsAndBoxes)
{
	// A default box is invalid; the first point makes it a single point, and later points only
	// push Min and Max outward per axis.
	FBox Box;
	EXPECT_FALSE(Box.IsValid);
	Box += FVector(1, 2, 3);
	EXPECT_TRUE(Box.IsValid);
	EXPECT_EQ(Box.Min, FVector(1, 2, 3));
	EXPECT_EQ(Box.Max, FVector(1, 2, 3));
	Box += FVector(-1, 5, 0);
	EXPECT_EQ(Box, FBox(FVector(-1, 2, 0), FVector(1, 5, 3)));
	// Center is the midpoint of Min (-1, 2, 0) and Max (1, 5, 3), and extent is half the size.
	EXPECT_EQ(Box.GetCenter(), FVector(0, 3.5, 1.5));
	EXPECT_EQ(Box.GetExtent(), FVector(1, 1.5, 1.5));
	EXPECT_EQ(Box.GetSize(), FVector(2, 3, 3));

	FBox Other;
	Other += Box;
	EXPECT_EQ(Other, Box);
	Other += FBox();
	EXPECT_EQ(Other, Box) << "an empty box adds nothing";
	// ExpandBy moves every face out by the amount. BuildAABB takes a center and extent, so (1, 1,
	// 1) with (1, 2, 3) spans (0, -1, -2) to (2, 3, 4).
	EXPECT_EQ(Box.ExpandBy(1), FBox(FVector(-2, 1, -1), FVector(2, 6, 4)));
	EXPECT_EQ(FBox::BuildAABB(FVector(1, 1, 1), FVector(1, 2, 3)), FBox(FVector(0, -1, -2), FVector(2, 3, 4)));
}

TEST(MathBoxTest, InsideIsStrictOnTheFaces)
{
	const FBox Box(FVector(0, 0, 0), FVector(2, 2, 2));
	EXPECT_TRUE(Box.IsInside(FVector(1, 1, 1)));
	EXPECT_FALSE(Box.IsInside(FVector(2, 1, 1)));
	EXPECT_TRUE(Box.IsInsideOrOn(FVector(2, 1, 1)));
	EXPECT_FALSE(Box.IsInsideOrOn(FVector(2.001, 1, 1)));
}

TEST(MathBoxTest, TransformByBoundsTheEightTransformedCorners)
{
	const FBox Box(FVector(-1, -2, -3), FVector(1, 2, 3));
	struct FCase
	{
		FTransform Transform;
		FBox Expected;
	};
	const double Root2 = std::sqrt(2.0);
	// The result bounds the eight transformed corners. At yaw 45, corner (1, 2) reaches x = (1 +
	// 2)/√2 = 1.5√2. In the last case the negative X scale swaps the X corners, and Z is halved to
	// ±1.5, then shifted by 1.
	const FCase Cases[] = {
		{FTransform(FRotator(0, 90, 0), FVector(10, 0, 0)), FBox(FVector(8, -1, -3), FVector(12, 1, 3))},
		{FTransform(FRotator(0, 90, 0), FVector(10, 0, 0), FVector(2, 1, 1)), FBox(FVector(8, -2, -3), FVector(12, 2, 3))},
		{FTransform(FRotator(0, 45, 0), FVector::ZeroVector),
			FBox(FVector(-1.5 * Root2, -1.5 * Root2, -3), FVector(1.5 * Root2, 1.5 * Root2, 3))},
		{FTransform(FRotator(0, 0, 0), FVector(0, 0, 1), FVector(-1, 1, 0.5)), FBox(FVector(-1, -2, -0.5), FVector(1, 2, 2.5))},
	};
	for (const FCase& Case : Cases)
	{
		const FBox Result = Box.TransformBy(Case.Transform);
		EXPECT_TRUE(Result.IsValid);
		EXPECT_TRUE(Result.Min.Equals(Case.Expected.Min, 1e-12));
		EXPECT_TRUE(Result.Max.Equals(Case.Expected.Max, 1e-12));
	}
	// An invalid box stays invalid under any transform.
	EXPECT_FALSE(FBox().TransformBy(FTransform(FVector(1, 1, 1))).IsValid);
}

TEST(MathBoxSphereBoundsTest, FromABoxAndBack)
{
	const FBox Box(FVector(0, 0, 0), FVector(2, 4, 8));
	const FBoxSphereBounds Bounds(Box);
	EXPECT_EQ(Bounds.Origin, FVector(1, 2, 4));
	EXPECT_EQ(Bounds.BoxExtent, FVector(1, 2, 4));
	// The radius is the extent's length, √(1 + 4 + 16) = √21.
	EXPECT_DOUBLE_EQ(Bounds.SphereRadius, std::sqrt(21.0));
	EXPECT_EQ(Bounds.GetBox(), Box);
}

TEST(MathBoxSphereBoundsTest, TransformByMatchesTheTransformedBox)
{
	const FBoxSphereBounds Bounds(FVector(1, -2, 0.5), FVector(1, 2, 3), 5);
	const FTransform Cases[] = {
		FTransform(FRotator(0, 90, 0), FVector(10, 0, 0), FVector(3, 1, 1)),
		FTransform(FRotator(30, -60, 15), FVector(-5, 2, 7), FVector(1, 2, 0.5)),
		FTransform(FRotator(0, 180, 90), FVector::ZeroVector, FVector(-2, 1, 1)),
	};
	for (const FTransform& M : Cases)
	{
		// The box part must match the bounds of the transformed box, while the radius only scales
		// by the largest axis scale: 5 times 3, 2 and 2 here.
		const FBoxSphereBounds Result = Bounds.TransformBy(M);
		const FBox Expected = Bounds.GetBox().TransformBy(M);
		EXPECT_TRUE(Result.Origin.Equals(M.TransformPosition(Bounds.Origin), 1e-12));
		EXPECT_TRUE(Result.GetBox().Min.Equals(Expected.Min, 1e-12));
		EXPECT_TRUE(Result.GetBox().Max.Equals(Expected.Max, 1e-12));
		EXPECT_DOUBLE_EQ(Result.SphereRadius, 5 * M.GetMaximumAxisScale());
	}
}
