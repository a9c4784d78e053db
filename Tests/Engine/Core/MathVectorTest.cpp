/*
 * Checks the engine's vector and integer-point math against hand-worked values. FVector
 * normalisation runs from a table of named parameter cases. Each case expects the vector to change
 * only when it is longer than the tolerance, and otherwise to stay exactly as it was. The other
 * tests cover safe normals, cross and dot products, sizes and distances, tolerance comparisons,
 * projection, mixed scalar arithmetic, FVector2D and FIntPoint.
 */
#include "Math/IntPoint.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace
{
struct FNormalizeCase
{
	const char* Name;
	FVector Input;
	bool bExpectNormalized;
};

// Lets gtest print a parameter by its Name alone in failure messages instead of dumping the
// struct's bytes.
void PrintTo(const FNormalizeCase& Case, std::ostream* Os)
{
	*Os << Case.Name;
}

class MathNormalizeTest : public testing::TestWithParam<FNormalizeCase>
{
};
} // namespace

TEST_P(MathNormalizeTest, NormalizesOnlyAboveTheTolerance)
{
	const FNormalizeCase& Case = GetParam();
	FVector V = Case.Input;
	// In the cases below, a squared length of 2.5e-9 (5e-5 along X) is rejected and 4e-8 (2e-4
	// along X) is accepted, so the default threshold lies between them.
	const bool bResult = V.Normalize();
	EXPECT_EQ(bResult, Case.bExpectNormalized);
	if (Case.bExpectNormalized)
	{
		// The cross check below scales its tolerance by the input length, because the cross
		// product grows with the input (about 1.7e10 for Large).
		EXPECT_NEAR(V.Size(), 1.0, 1e-12);
		// Same direction: the cross product with the input vanishes and the dot product is positive.
		EXPECT_TRUE((V ^ Case.Input).IsNearlyZero(1e-9 * Case.Input.Size()));
		EXPECT_GT(V | Case.Input, 0.0);
	}
	else
	{
		// Exact equality: a failed Normalize must not scale the vector at all.
		EXPECT_EQ(V, Case.Input) << "a vector too short to normalise stays as it was";
		EXPECT_FALSE(std::isnan(V.X) || std::isnan(V.Y) || std::isnan(V.Z));
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, MathNormalizeTest,
	testing::Values(FNormalizeCase{"Zero", FVector(0, 0, 0), false},
		FNormalizeCase{"BelowTolerance", FVector(5e-5, 0, 0), false},
		FNormalizeCase{"TinyDiagonal", FVector(1e-5, -1e-5, 1e-5), false},
		FNormalizeCase{"JustAbove", FVector(2e-4, 0, 0), true},
		FNormalizeCase{"Axis", FVector(0, 0, 7), true},
		FNormalizeCase{"General", FVector(3, -4, 12), true},
		FNormalizeCase{"Large", FVector(1e10, 1e10, -1e10), true}),
	[](const testing::TestParamInfo<FNormalizeCase>& Info) { return Info.param.Name; });

TEST(MathVectorTest, GetSafeNormalReturnsZeroForShortVectorsAndKeepsTheOriginal)
{
	const FVector Short(1e-5, 0, 0);
	EXPECT_EQ(Short.GetSafeNormal(), FVector::ZeroVector);
	EXPECT_EQ(Short, FVector(1e-5, 0, 0));
	EXPECT_TRUE(FVector(0, 3, 4).GetSafeNormal().Equals(FVector(0, 0.6, 0.8), 1e-12));
	EXPECT_EQ(FVector(0, 3, 4).GetSafeNormal(100.0), FVector::ZeroVector) << "tolerance is on the squared length";
}

TEST(MathVectorTest, CrossProductFollowsTheEngineAxes)
{
	EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
	EXPECT_EQ(FVector::CrossProduct(FVector::RightVector, FVector::UpVector), FVector::ForwardVector);
	EXPECT_EQ(FVector::CrossProduct(FVector::UpVector, FVector::ForwardVector), FVector::RightVector);
	// (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3); the dot product below is 4 - 10 + 18 = 12.
	EXPECT_EQ(FVector(1, 2, 3) ^ FVector(4, 5, 6), FVector(-3, 6, -3));
	EXPECT_DOUBLE_EQ(FVector::DotProduct(FVector(1, 2, 3), FVector(4, -5, 6)), 12.0);
}

TEST(MathVectorTest, SizesAndDistances)
{
	const FVector A(1, 2, 3);
	const FVector B(4, 6, 15);
	// B - A = (3, 4, 12), whose squared length is 9 + 16 + 144 = 169, so both distance names give
	// 13; the 2D sizes below ignore Z.
	EXPECT_DOUBLE_EQ(FVector::Dist(A, B), 13.0);
	EXPECT_DOUBLE_EQ(FVector::Distance(A, B), 13.0);
	EXPECT_DOUBLE_EQ(FVector::DistSquared(A, B), 169.0);
	EXPECT_DOUBLE_EQ(FVector(3, 4, 100).Size2D(), 5.0);
	EXPECT_DOUBLE_EQ(FVector(3, 4, 100).SizeSquared2D(), 25.0);
	EXPECT_DOUBLE_EQ(FVector(2, 3, 6).Size(), 7.0);
}

TEST(MathVectorTest, ToleranceComparisons)
{
	// A 5e-5 offset per component passes the default tolerance and 0.001 fails; IsZero allows no
	// tolerance at all.
	EXPECT_TRUE(FVector(1, 2, 3).Equals(FVector(1 + 5e-5, 2 - 5e-5, 3)));
	EXPECT_FALSE(FVector(1, 2, 3).Equals(FVector(1, 2, 3.001)));
	EXPECT_TRUE(FVector(1, 2, 3).Equals(FVector(1, 2, 3.001), 0.01));
	EXPECT_TRUE(FVector(5e-5, -5e-5, 0).IsNearlyZero());
	EXPECT_FALSE(FVector(5e-5, -5e-5, 0).IsZero());
	EXPECT_FALSE(FVector(0, 0, 2e-4).IsNearlyZero());
}

TEST(MathVectorTest, ProjectOnToKeepsTheComponentAlongTheTarget)
{
	// Projection scales the target by dot over squared target length: 8/4 = 2 gives (0, 4, 0), and
	// 2/8 = 0.25 on (2, 0, 2) gives (0.5, 0, 0.5).
	EXPECT_EQ(FVector(3, 4, 5).ProjectOnTo(FVector(0, 2, 0)), FVector(0, 4, 0));
	EXPECT_TRUE(FVector(1, 1, 0).ProjectOnTo(FVector(2, 0, 2)).Equals(FVector(0.5, 0, 0.5), 1e-12));
	EXPECT_EQ(FVector(1, 2, 3).ProjectOnTo(FVector::ZeroVector), FVector::ZeroVector) << "no NaN for a zero target";
}

TEST(MathVectorTest, ArithmeticMixesScalarsOfAnyType)
{
	const FVector V(1, -2, 4);
	EXPECT_EQ(V * 2, FVector(2, -4, 8));
	EXPECT_EQ(0.5f * V, FVector(0.5, -1, 2));
	EXPECT_EQ(V / 4.0, FVector(0.25, -0.5, 1));
	EXPECT_EQ(V * FVector(2, 3, 0.5), FVector(2, -6, 2));
	// A scalar is subtracted from each component, and FVector times FVector multiplies component
	// by component.
	EXPECT_EQ(V - 1, FVector(0, -3, 3));
	EXPECT_EQ(-V, FVector(-1, 2, -4));
	FVector Accumulated = V;
	Accumulated += FVector::OneVector;
	Accumulated *= 3;
	// (1, -2, 4) + (1, 1, 1) = (2, -1, 5), then times 3.
	EXPECT_EQ(Accumulated, FVector(6, -3, 15));
}

TEST(MathVector2DTest, ArithmeticAndNormalisation)
{
	const FVector2D A(3, 4);
	EXPECT_DOUBLE_EQ(A.Size(), 5.0);
	EXPECT_DOUBLE_EQ(FVector2D::DotProduct(A, FVector2D(2, -1)), 2.0);
	EXPECT_DOUBLE_EQ(FVector2D::CrossProduct(FVector2D(1, 0), FVector2D(0, 1)), 1.0);
	EXPECT_DOUBLE_EQ(FVector2D::Distance(A, FVector2D(0, 0)), 5.0);
	// (3, 4)·(2, -1) = 6 - 4 = 2 above; here (6, 8) - (1, 1) = (5, 7).
	EXPECT_EQ(A * 2 - FVector2D(1, 1), FVector2D(5, 7));
	EXPECT_TRUE(A.GetSafeNormal().Equals(FVector2D(0.6, 0.8), 1e-12));

	FVector2D Tiny(1e-5, 0);
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_EQ(Tiny, FVector2D(1e-5, 0));
}

TEST(MathIntPointTest, ComponentwiseArithmetic)
{
	const FIntPoint Size(300, 250);
	EXPECT_EQ(Size + FIntPoint(1, 2), FIntPoint(301, 252));
	EXPECT_EQ(Size - FIntPoint(300, 250), FIntPoint::ZeroValue);
	EXPECT_EQ(Size * 2, FIntPoint(600, 500));
	// Integer division truncates: 250 / 100 = 2.
	EXPECT_EQ(Size / 100, FIntPoint(3, 2));
	EXPECT_EQ(FIntPoint::NoneValue, FIntPoint(-1, -1));
	EXPECT_EQ(FIntPoint(), FIntPoint::ZeroValue);
}
