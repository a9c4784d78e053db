/*
 * Pins down the rotation conventions: which way positive pitch, yaw and roll turn the axes, that a
 * rotator applies roll, then pitch, then yaw, that quaternion products apply the right operand
 * first, and which angles the quaternion-to-rotator conversion picks at and past the vertical.
 * Parameterised cases push one vector through every conversion path, and the other tests sweep,
 * round-trip and wrap angles.
 */
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>

namespace
{
// Name labels the case both in failure output (through PrintTo) and in the generated test name.
struct FAxisCase
{
	const char* Name;
	FRotator Rotation;
	FVector Input;
	FVector Expected;
};

void PrintTo(const FAxisCase& Case, std::ostream* Os)
{
	*Os << Case.Name;
}

class MathRotatorAxisTest : public testing::TestWithParam<FAxisCase>
{
};

// Two rotations are the same when they move every basis vector alike.
void ExpectSameRotation(const FQuat& A, const FQuat& B, double Tolerance = 1e-9)
{
	for (const FVector& Axis : {FVector::ForwardVector, FVector::RightVector, FVector::UpVector})
	{
		EXPECT_TRUE(A.RotateVector(Axis).Equals(B.RotateVector(Axis), Tolerance))
			<< "axis (" << Axis.X << ", " << Axis.Y << ", " << Axis.Z << ")";
	}
}
} // namespace

TEST_P(MathRotatorAxisTest, RotatesLikeTheEngine)
{
	const FAxisCase& Case = GetParam();
	// The rotator, its quaternion and the quaternion built from it must agree, and unrotating must
	// recover the input.
	EXPECT_TRUE(Case.Rotation.RotateVector(Case.Input).Equals(Case.Expected, 1e-12));
	EXPECT_TRUE(Case.Rotation.Quaternion().RotateVector(Case.Input).Equals(Case.Expected, 1e-12));
	EXPECT_TRUE(FQuat(Case.Rotation).RotateVector(Case.Input).Equals(Case.Expected, 1e-12));
	EXPECT_TRUE(Case.Rotation.UnrotateVector(Case.Expected).Equals(Case.Input, 1e-12));
	// Vector() yields only the rotated forward axis, so it is checked only for a forward input.
	if (Case.Input == FVector::ForwardVector)
	{
		EXPECT_TRUE(Case.Rotation.Vector().Equals(Case.Expected, 1e-12));
	}
}

// Positive yaw turns forward toward +Y, positive pitch lifts it toward +Z, and positive roll drops
// the right axis to -Z. For GeneralForward, pitch 30 and yaw 60 give (cos30·cos60, cos30·sin60,
// sin30) = (√3/4, 3/4, 1/2). The last argument names each test after its case, so names must stay
// unique valid identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, MathRotatorAxisTest,
	testing::Values(FAxisCase{"Yaw90TurnsForwardRight", FRotator(0, 90, 0), FVector(1, 0, 0), FVector(0, 1, 0)},
		FAxisCase{"Yaw90TurnsRightBack", FRotator(0, 90, 0), FVector(0, 1, 0), FVector(-1, 0, 0)},
		FAxisCase{"YawMinus90TurnsForwardLeft", FRotator(0, -90, 0), FVector(1, 0, 0), FVector(0, -1, 0)},
		FAxisCase{"Yaw180", FRotator(0, 180, 0), FVector(1, 0, 0), FVector(-1, 0, 0)},
		FAxisCase{"Pitch90PointsForwardUp", FRotator(90, 0, 0), FVector(1, 0, 0), FVector(0, 0, 1)},
		FAxisCase{"Pitch90TiltsUpBack", FRotator(90, 0, 0), FVector(0, 0, 1), FVector(-1, 0, 0)},
		FAxisCase{"Pitch30", FRotator(30, 0, 0), FVector(1, 0, 0), FVector(std::sqrt(3.0) / 2, 0, 0.5)},
		FAxisCase{"Roll90DropsTheRightWing", FRotator(0, 0, 90), FVector(0, 1, 0), FVector(0, 0, -1)},
		FAxisCase{"Roll90TiltsUpRight", FRotator(0, 0, 90), FVector(0, 0, 1), FVector(0, 1, 0)},
		FAxisCase{"RollKeepsForward", FRotator(0, 0, 90), FVector(1, 0, 0), FVector(1, 0, 0)},
		FAxisCase{"PitchAndYaw", FRotator(90, 90, 0), FVector(0, 1, 0), FVector(-1, 0, 0)},
		FAxisCase{"RollAppliesBeforePitch", FRotator(30, 0, 90), FVector(0, 0, 1), FVector(0, 1, 0)},
		FAxisCase{"RollAppliesBeforeYaw", FRotator(0, 90, 90), FVector(0, 0, 1), FVector(-1, 0, 0)},
		FAxisCase{"DecalRotationForward", FRotator(0, 180, 90), FVector(1, 0, 0), FVector(-1, 0, 0)},
		FAxisCase{"DecalRotationRight", FRotator(0, 180, 90), FVector(0, 1, 0), FVector(0, 0, -1)},
		FAxisCase{"DecalRotationUp", FRotator(0, 180, 90), FVector(0, 0, 1), FVector(0, -1, 0)},
		FAxisCase{"GeneralForward", FRotator(30, 60, 45), FVector(1, 0, 0),
			FVector(std::sqrt(3.0) / 4, 0.75, 0.5)}),
	[](const testing::TestParamInfo<FAxisCase>& Info) { return Info.param.Name; });

TEST(MathRotatorTest, VectorMatchesTheQuaternionForwardAxisForAnyRoll)
{
	// Pitch passes ±90 and yaw spans two turns each way, so wrapping is exercised. The direction
	// must be unit length, match the quaternion's forward axis and ignore roll, because roll spins
	// about that axis.
	for (double Pitch = -180; Pitch <= 180; Pitch += 22.5)
	{
		for (double Yaw = -720; Yaw <= 720; Yaw += 37.5)
		{
			for (double Roll : {0.0, 33.0, -150.0})
			{
				const FRotator Rotation(Pitch, Yaw, Roll);
				const FVector Direction = Rotation.Vector();
				EXPECT_NEAR(Direction.Size(), 1.0, 1e-12);
				EXPECT_TRUE(Direction.Equals(Rotation.Quaternion().GetForwardVector(), 1e-12))
					<< Pitch << " " << Yaw << " " << Roll;
				EXPECT_TRUE(Direction.Equals(FRotator(Pitch, Yaw, 0).Vector(), 1e-12));
			}
		}
	}
}

TEST(MathRotatorTest, RotatorToQuatAndBackGivesTheSameAngles)
{
	// Pitch stays strictly inside ±90 so the exact angles can come back. Equals wraps angles, so
	// roll -180 may return as 180.
	const FRotator Cases[] = {FRotator(0, 0, 0), FRotator(10, 20, 30), FRotator(-45, 170, -120), FRotator(89.9, -30, 15),
		FRotator(-89.99, 179, 179), FRotator(0, 180, 90), FRotator(60, -179.5, -0.25), FRotator(0, 0, -180)};
	for (const FRotator& Rotation : Cases)
	{
		const FRotator Back = Rotation.Quaternion().Rotator();
		EXPECT_TRUE(Back.Equals(Rotation, 1e-9)) << "from (" << Rotation.Pitch << ", " << Rotation.Yaw << ", "
												 << Rotation.Roll << ") back to (" << Back.Pitch << ", " << Back.Yaw
												 << ", " << Back.Roll << ")";
		EXPECT_TRUE(FRotator(Rotation.Quaternion()).Equals(Rotation, 1e-9));
	}
}

TEST(MathRotatorTest, StraightUpOrDownGivesTheWholeTurnToYaw)
{
	struct FCase
	{
		FRotator Rotation;
		FRotator Expected;
	};
	// At pitch ±90, yaw and roll turn about one axis, so the conversion folds roll into yaw and
	// sets roll to 0. At +90, yaw minus roll gives 30 - 10 = 20; at -90, yaw plus roll gives -170
	// + 30 = -140.
	const FCase Cases[] = {
		{FRotator(90, 30, 0), FRotator(90, 30, 0)},
		{FRotator(90, 30, 10), FRotator(90, 20, 0)},
		{FRotator(-90, 30, 10), FRotator(-90, 40, 0)},
		{FRotator(-90, -170, 30), FRotator(-90, -140, 0)},
	};
	for (const FCase& Case : Cases)
	{
		const FRotator Back = Case.Rotation.Quaternion().Rotator();
		EXPECT_TRUE(Back.Equals(Case.Expected, 1e-6))
			<< "got (" << Back.Pitch << ", " << Back.Yaw << ", " << Back.Roll << ")";
		// The angles differ from the input, so the rotation is compared by its effect on the axes.
		ExpectSameRotation(Back.Quaternion(), Case.Rotation.Quaternion());
	}
}

TEST(MathRotatorTest, PitchBeyondTheVerticalComesBackAsAnEquivalentRotator)
{
	// Past the vertical, the same rotation returns as pitch 180 - 120 = 60, with yaw turned by 180
	// (10 becomes -170) and roll 180.
	const FRotator Rotation(120, 10, 0);
	const FRotator Back = Rotation.Quaternion().Rotator();
	EXPECT_TRUE(Back.Equals(FRotator(60, -170, 180), 1e-9));
	ExpectSameRotation(Back.Quaternion(), Rotation.Quaternion());
}

TEST(MathRotatorTest, RandomQuaternionsSurviveTheRoundTrip)
{
	std::mt19937 Generator(1234);
	std::normal_distribution<double> Normal;
	for (int32 Index = 0; Index < 2000; ++Index)
	{
		// Normalising four independent normal draws spreads rotations evenly over all
		// orientations, and the fixed seed keeps runs repeatable.
		const FQuat Q = FQuat(Normal(Generator), Normal(Generator), Normal(Generator), Normal(Generator)).GetNormalized();
		const FQuat Back = Q.Rotator().Quaternion();
		// Equals rather than a component check, because it accepts -Q as the same rotation.
		EXPECT_TRUE(Back.Equals(Q, 1e-9)) << Index;
	}
}

TEST(MathRotatorTest, NormalizeAndClampAxis)
{
	// Each row holds the input, the ClampAxis result and the NormalizeAxis result. ClampAxis wraps
	// to [0, 360) and NormalizeAxis to (-180, 180], so -180 and 540 both end at 180.
	const double Inputs[][3] = {{0, 0, 0}, {180, 180, 180}, {-180, 180, 180}, {190, 190, -170}, {540, 180, 180},
		{-190, 170, 170}, {360, 0, 0}, {725, 5, 5}, {-90, 270, -90}};
	for (const auto& Row : Inputs)
	{
		EXPECT_DOUBLE_EQ(FRotator::ClampAxis(Row[0]), Row[1]) << Row[0];
		EXPECT_DOUBLE_EQ(FRotator::NormalizeAxis(Row[0]), Row[2]) << Row[0];
	}
	// Equals and IsZero compare wrapped angles, so 359 matches -1, and 360 and -720 count as zero.
	EXPECT_TRUE(FRotator(0, 359, 0).Equals(FRotator(0, -1, 0)));
	EXPECT_FALSE(FRotator(0, 359, 0).Equals(FRotator(0, 1, 0)));
	EXPECT_TRUE(FRotator(360, -720, 0).IsZero());
	EXPECT_EQ(FRotator(370, -190, 540).GetNormalized(), FRotator(10, 170, 180));
}

TEST(MathQuatTest, CompositionAppliesTheRightOperandFirst)
{
	const FQuat Yaw = FRotator(0, 90, 0).Quaternion();
	const FQuat Pitch = FRotator(90, 0, 0).Quaternion();
	const FVector V(1, 2, 3);
	// Swapping the operands changes the result, so chained products must keep this order.
	EXPECT_TRUE((Yaw * Pitch).RotateVector(V).Equals(Yaw.RotateVector(Pitch.RotateVector(V)), 1e-12));
	EXPECT_FALSE((Yaw * Pitch).RotateVector(V).Equals((Pitch * Yaw).RotateVector(V), 1e-3));

	// A rotator is yaw after pitch after roll.
	const FRotator Rotation(25, -70, 130);
	const FQuat Composed = FRotator(0, Rotation.Yaw, 0).Quaternion() * FRotator(Rotation.Pitch, 0, 0).Quaternion() *
		FRotator(0, 0, Rotation.Roll).Quaternion();
	EXPECT_TRUE(Composed.Equals(Rotation.Quaternion(), 1e-12));
}

TEST(MathQuatTest, AxisAngleMatchesTheRotatorSigns)
{
	const double HalfPi = UE_DOUBLE_HALF_PI;
	// A right-handed quarter turn about +Z matches positive yaw, but about +Y and +X it matches
	// negative pitch and negative roll.
	EXPECT_TRUE(FQuat(FVector::UpVector, HalfPi).Equals(FRotator(0, 90, 0).Quaternion(), 1e-12));
	EXPECT_TRUE(FQuat(FVector::RightVector, HalfPi).Equals(FRotator(-90, 0, 0).Quaternion(), 1e-12));
	EXPECT_TRUE(FQuat(FVector::ForwardVector, HalfPi).Equals(FRotator(0, 0, -90).Quaternion(), 1e-12));
}

TEST(MathQuatTest, InverseUndoesTheRotation)
{
	const FQuat Q = FRotator(33, -128, 71).Quaternion();
	const FVector V(-4, 9, 0.5);
	EXPECT_TRUE(Q.UnrotateVector(Q.RotateVector(V)).Equals(V, 1e-12));
	EXPECT_TRUE(Q.Inverse().RotateVector(Q.RotateVector(V)).Equals(V, 1e-12));
	EXPECT_TRUE((Q.Inverse() * Q).IsIdentity(1e-12));
	EXPECT_NEAR(Q.RotateVector(V).Size(), V.Size(), 1e-12);
}

TEST(MathQuatTest, BasisVectorsOfARotation)
{
	const FQuat Q = FRotator(0, 90, 0).Quaternion();
	// After yaw 90, forward is +Y and the right axis has turned from +Y to -X, while up is
	// unchanged.
	EXPECT_TRUE(Q.GetForwardVector().Equals(FVector(0, 1, 0), 1e-12));
	EXPECT_TRUE(Q.GetRightVector().Equals(FVector(-1, 0, 0), 1e-12));
	EXPECT_TRUE(Q.GetUpVector().Equals(FVector(0, 0, 1), 1e-12));
	EXPECT_TRUE(FQuat(0, 0, 0, -1).Equals(FQuat::Identity)) << "q and -q are the same rotation";
}

TEST(MathQuatTest, NormalizeScalesOrFallsBackToIdentity)
{
	// (0, 0, 2, 2) has length √8, so each nonzero part becomes 2/√8 = √0.5.
	FQuat Q(0, 0, 2, 2);
	Q.Normalize();
	EXPECT_TRUE(Q.Equals(FQuat(0, 0, std::sqrt(0.5), std::sqrt(0.5)), 1e-12));
	EXPECT_TRUE(Q.IsNormalized());

	// A zero quaternion has no length to divide by, so Normalize sets it to the identity.
	FQuat Zero(0, 0, 0, 0);
	Zero.Normalize();
	EXPECT_EQ(Zero, FQuat::Identity);
}
