/*
 * Exercises TSet in several ways: one element per key with replacement on re-add, lookups for
 * several key kinds, removal, growth, element ids that survive other removals, and HashCombine.
 * FTracked counts live instances in a static, so a test can see every element the set constructs
 * and destroys. Its equality and hash use Key only, so elements with the same Key but different
 * Payload count as duplicates.
 */
#include "Containers/Set.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** Counts live instances, so that a set that leaks or double-destroys elements shows. */
struct FTracked
{
	// The test that uses FTracked expects this count back at zero once the set is emptied.
	static inline int32 Live = 0;

	int32 Key = 0;
	int32 Payload = 0;

	FTracked(int32 InKey, int32 InPayload = 0) : Key(InKey), Payload(InPayload) { ++Live; }
	FTracked(const FTracked& Other) : Key(Other.Key), Payload(Other.Payload) { ++Live; }
	FTracked(FTracked&& Other) noexcept : Key(Other.Key), Payload(Other.Payload) { ++Live; }
	FTracked& operator=(const FTracked&) = default;
	FTracked& operator=(FTracked&&) = default;
	~FTracked() { --Live; }

	bool operator==(const FTracked& Other) const { return Key == Other.Key; }
	friend uint32 GetTypeHash(const FTracked& Tracked) { return GetTypeHash(Tracked.Key); }
};

enum class EFruit : uint8
{
	Apple,
	Pear,
	Plum
};
} // namespace

TEST(SetTest, AddKeepsOneElementPerKeyAndReplacesItInPlace)
{
	TSet<FTracked> Set;
	bool bAlreadyInSet = true;
	// bAlreadyInSet starts true, so this check proves that the first Add writes false.
	Set.Add(FTracked(1, 10), &bAlreadyInSet);
	EXPECT_FALSE(bAlreadyInSet);
	Set.Add(FTracked(2, 20));
	// Re-adding key 1 keeps the count at 2 and replaces the stored element in its slot: Payload
	// becomes 11 and iteration still gives key 1 before key 2.
	Set.Add(FTracked(1, 11), &bAlreadyInSet);
	EXPECT_TRUE(bAlreadyInSet);

	ASSERT_EQ(Set.Num(), 2);
	EXPECT_EQ(Set.Find(FTracked(1))->Payload, 11);
	std::vector<int32> Keys;
	for (const FTracked& Element : Set)
	{
		Keys.push_back(Element.Key);
	}
	EXPECT_EQ(Keys, (std::vector<int32>{1, 2}));
	// The temporaries passed to Add and Find are gone by now, so only the two stored elements are
	// live.
	EXPECT_EQ(FTracked::Live, 2);

	EXPECT_EQ(Set.Remove(FTracked(1)), 1);
	EXPECT_EQ(FTracked::Live, 1);
	{
		// The copy constructs its own element, raising the count to 2 until it leaves scope.
		TSet<FTracked> Copy = Set;
		EXPECT_EQ(FTracked::Live, 2);
	}
	Set.Empty();
	EXPECT_EQ(FTracked::Live, 0);
}

TEST(SetTest, ContainsFindAndRemoveAcrossKeyKinds)
{
	TSet<EFruit> Fruits{EFruit::Apple, EFruit::Plum};
	EXPECT_TRUE(Fruits.Contains(EFruit::Plum));
	EXPECT_FALSE(Fruits.Contains(EFruit::Pear));

	TSet<FString> Names{TEXT("Alpha"), TEXT("beta")};
	// FString keys compare and hash without case, so "ALPHA" is found and adding "BETA" still
	// leaves two elements.
	EXPECT_TRUE(Names.Contains(TEXT("ALPHA")));
	EXPECT_EQ(Names.Num(), 2);
	Names.Add(TEXT("BETA"));
	EXPECT_EQ(Names.Num(), 2);

	int32 Values[3] = {};
	TSet<int32*> Pointers{&Values[0], &Values[2]};
	EXPECT_TRUE(Pointers.Contains(&Values[2]));
	EXPECT_FALSE(Pointers.Contains(&Values[1]));
	EXPECT_EQ(Pointers.Remove(&Values[0]), 1);
	EXPECT_EQ(Pointers.Array(), (TArray<int32*>{&Values[2]}));
}

TEST(SetTest, SignedZerosAreOneKey)
{
	// 0.0 and -0.0 compare and hash equal, so only two keys, 0.0 and 1.5, remain.
	TSet<double> Set{0.0, -0.0, 1.5};
	EXPECT_EQ(Set.Num(), 2);
	EXPECT_TRUE(Set.Contains(-0.0));
	EXPECT_EQ(GetTypeHash(0.0f), GetTypeHash(-0.0f));
}

TEST(SetTest, ManyElementsSurviveGrowthAndRemoval)
{
	TSet<int32> Set;
	// 5000 adds force repeated growth. Removing every even value then checks that each of the 2500
	// odd ones is still found.
	for (int32 Value = 0; Value < 5000; ++Value)
	{
		Set.Add(Value * 4096);
	}
	for (int32 Value = 0; Value < 5000; Value += 2)
	{
		ASSERT_EQ(Set.Remove(Value * 4096), 1);
	}
	ASSERT_EQ(Set.Num(), 2500);
	for (int32 Value = 0; Value < 5000; ++Value)
	{
		ASSERT_EQ(Set.Contains(Value * 4096), Value % 2 == 1) << Value;
	}
}

TEST(SetTest, IdsStayValidWhileOtherElementsAreRemoved)
{
	TSet<int32> Set{1, 2, 3};
	// The id of 3 still reads 3 after 1 and 2 are removed, so removal does not move other
	// elements. Removing by id invalidates that id.
	const FSetElementId Three = Set.FindId(3);
	Set.Remove(1);
	Set.Remove(2);
	ASSERT_TRUE(Set.IsValidId(Three));
	EXPECT_EQ(Set[Three], 3);
	EXPECT_FALSE(Set.FindId(1).IsValidId());

	Set.Remove(Three);
	EXPECT_FALSE(Set.IsValidId(Three));
	EXPECT_TRUE(Set.IsEmpty());
}

TEST(SetTest, HashCombineDependsOnOrderAndOnBothInputs)
{
	// HashCombine is not symmetric and must change when either input changes.
	EXPECT_NE(HashCombine(1, 2), HashCombine(2, 1));
	EXPECT_NE(HashCombine(1, 2), HashCombine(1, 3));
	EXPECT_NE(HashCombine(1, 2), HashCombine(0, 2));
	EXPECT_NE(HashCombineFast(1, 2), HashCombineFast(2, 1));
}
