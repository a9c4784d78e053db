#include "CoreMinimal.h"
#include "Math/Box.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Color.h"
#include "Math/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
template <typename... T> bool AllNaN(T... Components)
{
	return (std::isnan(Components) && ...);
}

template <typename... T> bool AllZero(T... Components)
{
	return ((Components == 0) && ...);
}
} // namespace

// A math value that is read before it is written shows as NaN in every result outside release builds; in release it
// is zero. Either way the transform starts as the identity, as the engine's does.
TEST(MathUnsetValueTest, DefaultConstructedValuesAreUnset)
{
	const FVector Vector;
	const FVector2D Vector2D;
	const FRotator Rotator;
	const FQuat Quat;
	const FLinearColor Color;
	const FBox Box;
	if (UE_MATH_NAN_FILL)
	{
		EXPECT_TRUE(AllNaN(Vector.X, Vector.Y, Vector.Z));
		EXPECT_TRUE(AllNaN(Vector2D.X, Vector2D.Y));
		EXPECT_TRUE(AllNaN(Rotator.Pitch, Rotator.Yaw, Rotator.Roll));
		EXPECT_TRUE(AllNaN(Quat.X, Quat.Y, Quat.Z, Quat.W));
		EXPECT_TRUE(AllNaN(Color.R, Color.G, Color.B, Color.A));
		EXPECT_TRUE(AllNaN(Box.Min.X, Box.Max.Z));
		EXPECT_TRUE(std::isnan((Vector + FVector(1, 2, 3)).Size())) << "NaN reaches every result";
	}
	else
	{
		EXPECT_TRUE(AllZero(Vector.X, Vector.Y, Vector.Z, Vector2D.X, Vector2D.Y));
		EXPECT_TRUE(AllZero(Rotator.Pitch, Rotator.Yaw, Rotator.Roll, Quat.X, Quat.Y, Quat.Z, Quat.W));
		EXPECT_TRUE(AllZero(Color.R, Color.G, Color.B, Color.A));
	}
	EXPECT_FALSE(Box.IsValid);
	const FTransform Transform;
	EXPECT_EQ(Transform.GetTranslation(), FVector::ZeroVector);
	EXPECT_EQ(Transform.GetRotation(), FQuat::Identity);
	EXPECT_EQ(Transform.GetScale3D(), FVector::OneVector);
	EXPECT_EQ(FVector::ZeroVector, FVector(0, 0, 0));
	EXPECT_EQ(FQuat::Identity, FQuat(0, 0, 0, 1));
}
