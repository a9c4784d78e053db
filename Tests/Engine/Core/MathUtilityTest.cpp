/*
 * Checks FMath's random draws and numeric helpers. Rand follows the C library's rand() and keeps
 * one state across threads. The integer and float draws stay in range, and SRand keeps a separate
 * seed. The rounding, clamping, angle, tolerance and interpolation helpers keep their values and
 * return types.
 */
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <type_traits>
#include <vector>

namespace
{
// Every test reseeds, so the order of tests does not matter; this restores the start-up seed for other suites.
class MathRandTest : public testing::Test
{
protected:
	void TearDown() override { FMath::RandInit(1); }
};
} // namespace

// Rand is the C library's rand(), seeded by RandInit as srand() seeds it, over its whole range.
TEST_F(MathRandTest, IsTheCLibraryGenerator)
{
	// Recording rand() after srand and replaying through RandInit with the same seed shows Rand is
	// that generator.
	srand(77);
	std::vector<int32> Expected;
	for (int32 Index = 0; Index < 16; ++Index)
	{
		Expected.push_back(rand());
	}
	FMath::RandInit(77);
	for (const int32 Value : Expected)
	{
		EXPECT_EQ(FMath::Rand(), Value);
	}

	FMath::RandInit(20240611);
	int32 Highest = 0;
	// Where RAND_MAX exceeds 32767, at least one of the 65536 draws must exceed 15 bits.
	for (int32 Index = 0; Index < (1 << 16); ++Index)
	{
		const int32 Value = FMath::Rand();
		ASSERT_GE(Value, 0);
		ASSERT_LE(Value, RAND_MAX);
		Highest = std::max(Highest, Value);
	}
	if (RAND_MAX > 32767)
	{
		EXPECT_GT(Highest, 32767) << "draws are not limited to 15 bits where the library's range is wider";
	}
}

TEST_F(MathRandTest, SameSeedGivesTheSameSequence)
{
	// Draw interleaves three functions on one seed, so all of them must read the seeded state
	// deterministically.
	auto Draw = [](int32 Seed)
	{
		FMath::RandInit(Seed);
		std::vector<int32> Values;
		for (int32 Index = 0; Index < 64; ++Index)
		{
			Values.push_back(FMath::Rand());
			Values.push_back(FMath::RandHelper(10));
			Values.push_back(FMath::RandRange(-5, 5));
		}
		return Values;
	};
	EXPECT_EQ(Draw(7), Draw(7));
	EXPECT_EQ(Draw(-123456), Draw(-123456));
	EXPECT_NE(Draw(7), Draw(8));
}

TEST_F(MathRandTest, RandHelperStaysBelowItsBoundAndReachesEveryValue)
{
	FMath::RandInit(99);
	for (const int32 Bound : {1, 2, 3, 7, 1000, 32768, 100000})
	{
		int32 Lowest = Bound;
		int32 Highest = -1;
		for (int32 Index = 0; Index < (1 << 17); ++Index)
		{
			const int32 Value = FMath::RandHelper(Bound);
			ASSERT_GE(Value, 0) << Bound;
			ASSERT_LT(Value, Bound) << Bound;
			Lowest = std::min(Lowest, Value);
			Highest = std::max(Highest, Value);
		}
		// Only bounds up to 1000 must reach both ends; 131072 draws need not hit the ends of
		// larger ranges.
		if (Bound <= 1000)
		{
			EXPECT_EQ(Lowest, 0) << Bound;
			EXPECT_EQ(Highest, Bound - 1) << Bound;
		}
	}
	// A bound of zero or below gives 0.
	EXPECT_EQ(FMath::RandHelper(0), 0);
	EXPECT_EQ(FMath::RandHelper(-4), 0);
}

TEST_F(MathRandTest, RandRangeIncludesBothEnds)
{
	FMath::RandInit(5);
	bool bSawMin = false;
	bool bSawMax = false;
	for (int32 Index = 0; Index < 10000; ++Index)
	{
		// Both ends are inclusive, so -3 and 3 must each appear in 10000 draws over seven values.
		const int32 Value = FMath::RandRange(-3, 3);
		ASSERT_GE(Value, -3);
		ASSERT_LE(Value, 3);
		bSawMin |= Value == -3;
		bSawMax |= Value == 3;
	}
	EXPECT_TRUE(bSawMin);
	EXPECT_TRUE(bSawMax);
	EXPECT_EQ(FMath::RandRange(4, 4), 4);
}

TEST_F(MathRandTest, FloatDrawsStayInTheirRanges)
{
	FMath::RandInit(3);
	for (int32 Index = 0; Index < (1 << 16); ++Index)
	{
		const float Unit = FMath::FRand();
		ASSERT_GE(Unit, 0.0f);
		ASSERT_LE(Unit, 1.0f);
		const double Ranged = FMath::FRandRange(2.0, 4.0);
		ASSERT_GE(Ranged, 2.0);
		ASSERT_LE(Ranged, 4.0);
		const float RangedFloat = FMath::RandRange(-1.0f, 0.0f);
		ASSERT_GE(RangedFloat, -1.0f);
		ASSERT_LE(RangedFloat, 0.0f);
	}
}

TEST_F(MathRandTest, ConcurrentDrawsShareOneSequenceWithoutLosingSteps)
{
	constexpr int32 NumThreads = 4;
	constexpr int32 DrawsPerThread = 100000;

	// The sequential run records the 400000 values the seed yields in order.
	FMath::RandInit(4242);
	std::vector<int32> Sequential;
	for (int32 Index = 0; Index < NumThreads * DrawsPerThread; ++Index)
	{
		Sequential.push_back(FMath::Rand());
	}

	FMath::RandInit(4242);
	std::vector<std::vector<int32>> PerThread(NumThreads);
	std::vector<std::thread> Threads;
	for (int32 Thread = 0; Thread < NumThreads; ++Thread)
	{
		// Each thread appends only to its own vector, created before any thread starts, so only
		// Rand's shared state is contended.
		Threads.emplace_back(
			[&Values = PerThread[Thread]]
			{
				for (int32 Index = 0; Index < DrawsPerThread; ++Index)
				{
					Values.push_back(FMath::Rand());
				}
			});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	std::vector<int32> Concurrent;
	for (const std::vector<int32>& Values : PerThread)
	{
		Concurrent.insert(Concurrent.end(), Values.begin(), Values.end());
	}
	// Sorting compares the values as multisets. Interleaving reorders them, but a lost or repeated
	// step would change the set.
	std::sort(Sequential.begin(), Sequential.end());
	std::sort(Concurrent.begin(), Concurrent.end());
	EXPECT_EQ(Concurrent, Sequential) << "each draw advanced the state exactly once";
	const int32 NextAfterConcurrent = FMath::Rand();

	FMath::RandInit(4242);
	for (int32 Index = 0; Index < NumThreads * DrawsPerThread; ++Index)
	{
		(void)FMath::Rand();
	}
	// The next value matching the one after 400000 sequential draws shows the state advanced
	// exactly that many times.
	EXPECT_EQ(FMath::Rand(), NextAfterConcurrent);
}

TEST_F(MathRandTest, SRandIsSeededSeparately)
{
	FMath::SRandInit(17);
	// Rand is seeded after SRand so the Rand value read after 1000 SRand draws can be compared
	// against a fresh Rand sequence.
	FMath::RandInit(1);
	std::vector<float> First;
	for (int32 Index = 0; Index < 1000; ++Index)
	{
		const float Value = FMath::SRand();
		ASSERT_GE(Value, 0.0f);
		ASSERT_LT(Value, 1.0f);
		First.push_back(Value);
	}
	const int32 FirstRand = FMath::Rand();
	FMath::RandInit(1);
	EXPECT_EQ(FMath::Rand(), FirstRand) << "SRand does not advance Rand";
	// Reseeding with 17 replays the same values, and GetRandSeed reports the seed last passed to
	// SRandInit.
	FMath::SRandInit(17);
	for (const float Expected : First)
	{
		ASSERT_EQ(FMath::SRand(), Expected);
	}
	FMath::SRandInit(5);
	EXPECT_EQ(FMath::GetRandSeed(), 5);
}

TEST(MathUtilityTest, RoundingToIntegers)
{
	struct FCase
	{
		double Value;
		int64 Floor;
		int64 Ceil;
		int64 Round;
		int64 Trunc;
	};
	// Columns are value, floor, ceil, round and trunc. Round sends halves upward, so 2.5 gives 3
	// but -2.5 gives -2. Trunc moves toward zero, so -0.4 floors to -1 but truncates and rounds to
	// 0.
	const FCase Cases[] = {
		{2.5, 2, 3, 3, 2},
		{-2.5, -3, -2, -2, -2},
		{-0.4, -1, 0, 0, 0},
		{1.9999, 1, 2, 2, 1},
		{-7.0, -7, -7, -7, -7},
		{3.49, 3, 4, 3, 3},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FMath::FloorToInt(Case.Value), Case.Floor) << Case.Value;
		EXPECT_EQ(FMath::CeilToInt(Case.Value), Case.Ceil) << Case.Value;
		EXPECT_EQ(FMath::RoundToInt(Case.Value), Case.Round) << Case.Value;
		EXPECT_EQ(FMath::TruncToInt(Case.Value), Case.Trunc) << Case.Value;
		const float AsFloat = static_cast<float>(Case.Value);
		EXPECT_EQ(FMath::FloorToInt(AsFloat), Case.Floor) << Case.Value;
		EXPECT_EQ(FMath::CeilToInt(AsFloat), Case.Ceil) << Case.Value;
		EXPECT_EQ(FMath::RoundToInt(AsFloat), Case.Round) << Case.Value;
		EXPECT_EQ(FMath::TruncToInt(AsFloat), Case.Trunc) << Case.Value;
	}
	// TruncToInt gives int32 from a float but int64 from a double, while FloorToInt32 gives int32
	// even from a double.
	static_assert(std::is_same_v<decltype(FMath::TruncToInt(1.0f)), int32>);
	static_assert(std::is_same_v<decltype(FMath::TruncToInt(1.0)), int64>);
	static_assert(std::is_same_v<decltype(FMath::FloorToInt32(1.0)), int32>);
	static_assert(std::is_same_v<decltype(FMath::RoundToInt(1.0f)), int32>);
}

TEST(MathUtilityTest, AcosClampsInputsJustOutsideTheDomain)
{
	// Inputs a rounding step past ±1 clamp into the domain rather than giving NaN, and -1.5 gives
	// π.
	EXPECT_EQ(FMath::Acos(1.0000001f), 0.0f);
	EXPECT_EQ(FMath::Acos(1.0 + 1e-12), 0.0);
	EXPECT_DOUBLE_EQ(FMath::Acos(-1.5), UE_DOUBLE_PI);
	EXPECT_FALSE(std::isnan(FMath::Acos(-1.0000001f)));
	EXPECT_NEAR(FMath::Acos(0.5), UE_DOUBLE_PI / 3, 1e-15);
}

TEST(MathUtilityTest, AngleConversionsKeepTheirPrecision)
{
	// Single precision code converts with the float constant 57.295776, double code with the exact one.
	EXPECT_EQ(FMath::RadiansToDegrees(1.0f), 57.295776f);
	EXPECT_DOUBLE_EQ(FMath::RadiansToDegrees(UE_DOUBLE_PI), 180.0);
	EXPECT_DOUBLE_EQ(FMath::DegreesToRadians(90.0), UE_DOUBLE_HALF_PI);
	EXPECT_FLOAT_EQ(FMath::DegreesToRadians(180.0f), UE_PI);
	static_assert(std::is_same_v<decltype(FMath::RadiansToDegrees(1.0f)), float>);
	static_assert(std::is_same_v<decltype(FMath::RadiansToDegrees(1.0)), double>);
}

TEST(MathUtilityTest, ComparisonsWithTolerance)
{
	// The default double tolerance lies above 5e-9 but not above 5e-8, and the float IsNearlyZero
	// default is below 2e-8.
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0, 1.0 + 5e-9));
	EXPECT_FALSE(FMath::IsNearlyEqual(1.0, 1.0 + 5e-8));
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0f, 1.05f, 0.1f));
	EXPECT_TRUE(FMath::IsNearlyEqual(2.0, 2.0f));
	EXPECT_TRUE(FMath::IsNearlyZero(-5e-9));
	EXPECT_FALSE(FMath::IsNearlyZero(2e-8f));
	EXPECT_TRUE(FMath::IsNearlyZero(0.05, 0.1));
}

TEST(MathUtilityTest, MinMaxClampAndLerp)
{
	EXPECT_EQ(FMath::Clamp(5, 0, 3), 3);
	EXPECT_EQ(FMath::Clamp(-5, 0, 3), 0);
	EXPECT_EQ(FMath::Clamp(2, 0, 3), 2);
	// A double mixed with floats yields a double, as the static_asserts require.
	EXPECT_EQ(FMath::Clamp(1.5, -1.0f, 1.0f), 1.0);
	static_assert(std::is_same_v<decltype(FMath::Clamp(1.5, -1.0f, 1.0f)), double>);
	EXPECT_EQ(FMath::Min(3, -2), -2);
	EXPECT_EQ(FMath::Max(2.5, 3.0f), 3.0);
	static_assert(std::is_same_v<decltype(FMath::Max(2.5, 3.0f)), double>);
	EXPECT_EQ(FMath::Abs(-4), 4);
	EXPECT_EQ(FMath::Abs(-0.25), 0.25);
	EXPECT_EQ(FMath::Square(-3), 9);
	// 10 + (20 - 10) × 0.25 = 12.5, and the vector overload works per component.
	EXPECT_DOUBLE_EQ(FMath::Lerp(10.0, 20.0, 0.25), 12.5);
	EXPECT_EQ(FMath::Lerp(FVector(0, 0, 0), FVector(2, 4, -8), 0.5), FVector(1, 2, -4));
	EXPECT_DOUBLE_EQ(FMath::InvSqrt(4.0), 0.5);
	EXPECT_DOUBLE_EQ(FMath::Atan2(1.0, 1.0), UE_DOUBLE_PI / 4);
}
