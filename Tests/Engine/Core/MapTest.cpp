/*
 * Tests TMap and, briefly, TSet. Iteration follows insertion order, replacing a key keeps its
 * slot, and a removal leaves a hole that the next Add fills. FString keys compare and hash without
 * regard to case, and lookups, removals, bulk reads, iterators, copies, moves and resets each get
 * a test. KeysInOrder turns a map's iteration order into a std::vector so that whole sequences can
 * be compared. A randomized test checks each step against std::unordered_map as a model, and the
 * death tests check that checked lookups of missing keys assert.
 */
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Templates/UniquePtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
template <typename KeyType, typename ValueType> std::vector<KeyType> KeysInOrder(const TMap<KeyType, ValueType>& Map)
{
	std::vector<KeyType> Keys;
	for (const auto& Pair : Map)
	{
		Keys.push_back(Pair.Key);
	}
	return Keys;
}
} // namespace

TEST(MapTest, IterationFollowsInsertionOrderAndSettingAKeyKeepsItsPlace)
{
	TMap<int32, std::string> Map;
	for (const int32 Key : {50, 3, 1000, -7, 12})
	{
		Map.Add(Key, "first");
	}
	// Add, Emplace and FindOrAdd on existing keys change only the value; each key keeps its first
	// position.
	Map.Add(1000, "second");
	Map.Emplace(50, "third");
	Map.FindOrAdd(3) = "fourth";

	EXPECT_EQ(KeysInOrder(Map), (std::vector<int32>{50, 3, 1000, -7, 12}));
	EXPECT_EQ(Map.Num(), 5);
	EXPECT_EQ(Map[1000], "second");
	EXPECT_EQ(Map[50], "third");
	EXPECT_EQ(Map[3], "fourth");
	EXPECT_EQ(Map[-7], "first");
}

TEST(MapTest, RemovingKeepsTheOrderOfTheRestAndTheNextAddFillsTheHole)
{
	TMap<int32, int32> Map;
	for (int32 Key = 0; Key < 6; ++Key)
	{
		Map.Add(Key * 10, Key);
	}
	// Remove returns the number of pairs removed: 1, then 0.
	EXPECT_EQ(Map.Remove(20), 1);
	EXPECT_EQ(Map.Remove(20), 0);
	EXPECT_EQ(KeysInOrder(Map), (std::vector<int32>{0, 10, 30, 40, 50}));

	// The new key takes the hole left by 20, between 10 and 30; the next new key goes to the end.
	Map.Add(99, 0);
	EXPECT_EQ(KeysInOrder(Map), (std::vector<int32>{0, 10, 99, 30, 40, 50}));
	Map.Add(100, 0);
	EXPECT_EQ(KeysInOrder(Map), (std::vector<int32>{0, 10, 99, 30, 40, 50, 100}));
}

TEST(MapTest, StringKeysHashAndCompareWithoutCase)
{
	TMap<FString, int32> Map;
	Map.Add(TEXT("Content-Type"), 1);
	Map.Add(TEXT("Authorization"), 2);
	// The same key without regard to case, so it replaces the first pair instead of adding a
	// third.
	Map.Add(TEXT("CONTENT-TYPE"), 3);

	ASSERT_EQ(Map.Num(), 2);
	EXPECT_TRUE(Map.Contains(TEXT("content-type")));
	EXPECT_TRUE(Map.Contains(FString(TEXT("authorization"))));
	EXPECT_FALSE(Map.Contains(TEXT("content_type")));
	ASSERT_NE(Map.Find(TEXT("cOnTeNt-TyPe")), nullptr);
	EXPECT_EQ(*Map.Find(TEXT("cOnTeNt-TyPe")), 3);
	// A hash computed once from another spelling finds the key as Find does, in the map and its set.
	const FString Lookup(TEXT("content-TYPE"));
	const uint32 LookupHash = GetTypeHash(Lookup);
	ASSERT_NE(Map.FindByHash(LookupHash, Lookup), nullptr);
	EXPECT_EQ(*Map.FindByHash(LookupHash, Lookup), 3);
	// The underscore makes this a different key, so it is not found.
	EXPECT_EQ(Map.FindByHash(GetTypeHash(FString(TEXT("content_type"))), TEXT("content_type")), nullptr);
	TSet<FString> Names;
	Names.Add(TEXT("Authorization"));
	const FString* Found = Names.FindByHash(GetTypeHash(FString(TEXT("AUTHORIZATION"))), TEXT("AUTHORIZATION"));
	ASSERT_NE(Found, nullptr);
	EXPECT_TRUE(Found->Equals(TEXT("Authorization"), ESearchCase::CaseSensitive));

	// The pair is replaced as a whole, so the key takes the spelling of the last Add, in place.
	TArray<FString> Keys;
	Map.GenerateKeyArray(Keys);
	ASSERT_EQ(Keys.Num(), 2);
	EXPECT_TRUE(Keys[0].Equals(TEXT("CONTENT-TYPE"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Keys[1].Equals(TEXT("Authorization"), ESearchCase::CaseSensitive));

	EXPECT_EQ(Map.Remove(TEXT("AUTHORIZATION")), 1);
	EXPECT_EQ(Map.Num(), 1);
}

TEST(MapTest, LookupsOfMissingAndPresentKeys)
{
	TMap<FString, int32> Map;
	Map.Add(TEXT("a"), 1);

	EXPECT_EQ(Map.Find(TEXT("b")), nullptr);
	// FindRef returns a default value for a missing key without adding it.
	EXPECT_EQ(Map.FindRef(TEXT("b")), 0);
	EXPECT_EQ(Map.FindRef(TEXT("A")), 1);
	EXPECT_EQ(Map.Num(), 1) << "lookups must not add";

	// FindOrAdd without a value adds a default-constructed one, which is 0 for int32.
	EXPECT_EQ(Map.FindOrAdd(TEXT("b")), 0);
	EXPECT_EQ(Map.FindOrAdd(TEXT("c"), 7), 7);
	EXPECT_EQ(Map.FindOrAdd(TEXT("C"), 8), 7) << "FindOrAdd with a value keeps an existing one";
	EXPECT_EQ(Map.Num(), 3);

	*Map.Find(TEXT("a")) = 5;
	EXPECT_EQ(Map.FindChecked(TEXT("a")), 5);
}

TEST(MapTest, TakingValuesOutRemovesTheirPairs)
{
	TMap<FString, TUniquePtr<int32>> Map;
	Map.Add(TEXT("one"), MakeUnique<int32>(1));
	Map.Add(TEXT("two"), MakeUnique<int32>(2));

	TUniquePtr<int32> Out;
	// For a missing key Out stays unset; "ONE" matches without regard to case and its value moves
	// into Out.
	EXPECT_FALSE(Map.RemoveAndCopyValue(TEXT("three"), Out));
	EXPECT_FALSE(Out.IsValid());
	EXPECT_TRUE(Map.RemoveAndCopyValue(TEXT("ONE"), Out));
	ASSERT_TRUE(Out.IsValid());
	EXPECT_EQ(*Out, 1);

	// FindAndRemoveChecked returns the value by move and removes the pair.
	TUniquePtr<int32> Two = Map.FindAndRemoveChecked(TEXT("two"));
	EXPECT_EQ(*Two, 2);
	EXPECT_TRUE(Map.IsEmpty());
}

TEST(MapTest, BulkReadsFollowIterationOrder)
{
	TMap<int32, std::string> Map{{3, "c"}, {1, "a"}, {2, "b"}};

	// Keys and Values start with stale entries to show that the bulk reads replace the arrays.
	TArray<int32> Keys{99};
	EXPECT_EQ(Map.GetKeys(Keys), 3);
	EXPECT_EQ(Keys, (TArray<int32>{3, 1, 2}));

	TArray<std::string> Values{"stale"};
	Map.GenerateValueArray(Values);
	EXPECT_EQ(Values, (TArray<std::string>{"c", "a", "b"}));

	TSet<int32> KeySet;
	EXPECT_EQ(Map.GetKeys(KeySet), 3);
	EXPECT_TRUE(KeySet.Contains(2));
}

TEST(MapTest, IteratorsReadWriteAndRemoveTheCurrentPair)
{
	TMap<int32, int32> Map;
	for (int32 Key = 0; Key < 10; ++Key)
	{
		Map.Add(Key, Key);
	}
	for (auto It = Map.CreateIterator(); It; ++It)
	{
		if (It.Key() % 2 == 0)
		{
			// Removing through the iterator keeps the loop going; odd keys get their values
			// multiplied by 100.
			It.RemoveCurrent();
		}
		else
		{
			It.Value() *= 100;
		}
	}
	EXPECT_EQ(KeysInOrder(Map), (std::vector<int32>{1, 3, 5, 7, 9}));

	int32 Sum = 0;
	for (auto It = Map.CreateConstIterator(); It; ++It)
	{
		Sum += It->Value;
	}
	// (1 + 3 + 5 + 7 + 9) * 100 = 2500.
	EXPECT_EQ(Sum, 2500);

	for (auto& [Key, Value] : Map)
	{
		Value = -Key;
	}
	EXPECT_EQ(Map[7], -7);
}

TEST(MapTest, CopiesAreIndependentAndMovedFromMapsAreEmptyAndUsable)
{
	TMap<int32, std::string> Original{{1, "a"}, {2, "b"}};
	TMap<int32, std::string> Copy = Original;
	Copy.Add(1, "changed");
	Copy.Remove(2);
	EXPECT_EQ(Original[1], "a");
	EXPECT_TRUE(Original.Contains(2));

	TMap<int32, std::string> Moved = MoveTemp(Original);
	EXPECT_EQ(Moved.Num(), 2);
	// The moved-from map is empty and still accepts new pairs.
	EXPECT_EQ(Original.Num(), 0);
	EXPECT_FALSE(Original.Contains(1));
	Original.Add(5, "e");
	EXPECT_EQ(Original[5], "e");

	// The comparison ignores order: the same pairs listed differently compare equal, and a changed
	// value does not.
	EXPECT_TRUE(Moved.OrderIndependentCompareEqual(TMap<int32, std::string>{{2, "b"}, {1, "a"}}));
	EXPECT_FALSE(Moved.OrderIndependentCompareEqual(TMap<int32, std::string>{{2, "b"}, {1, "x"}}));
}

TEST(MapTest, EmptyAndResetForgetEveryPair)
{
	TMap<int32, int32> Map{{1, 1}, {2, 2}};
	Map.Remove(1);
	// After Reset, new keys iterate in the order they are added.
	Map.Reset();
	EXPECT_TRUE(Map.IsEmpty());
	EXPECT_FALSE(Map.Contains(2));
	Map.Add(3, 3);
	Map.Add(4, 4);
	EXPECT_EQ(KeysInOrder(Map), (std::vector<int32>{3, 4}));
	Map.Empty();
	EXPECT_EQ(Map.Num(), 0);
	EXPECT_EQ(Map.Find(3), nullptr);
}

TEST(MapTest, RandomInsertsAndRemovesAgreeWithStdUnorderedMap)
{
	std::mt19937 Random(20240611);
	TMap<int32, int32> Map;
	std::unordered_map<int32, int32> Model;
	// Order holds the map's iteration order as it stood after the previous step.
	std::vector<int32> Order = KeysInOrder(Map);

	for (int32 Step = 0; Step < 8000; ++Step)
	{
		// Keys spaced by 1024 put many of them into few buckets without spreading.
		const int32 Key = static_cast<int32>(Random() % 500) * 1024;
		const int32 Value = static_cast<int32>(Random());
		// Cases 0 and 1 both add, so adds are twice as likely as removes or lookups.
		switch (Random() % 4)
		{
			case 0:
			case 1:
			{
				const bool bWasPresent = Model.count(Key) != 0;
				Map.Add(Key, Value);
				Model[Key] = Value;
				std::vector<int32> NewOrder = KeysInOrder(Map);
				if (bWasPresent)
				{
					ASSERT_EQ(NewOrder, Order) << "replacing moved a pair";
				}
				else
				{
					// Only the new key may appear, anywhere; the others keep their order.
					NewOrder.erase(std::find(NewOrder.begin(), NewOrder.end(), Key));
					ASSERT_EQ(NewOrder, Order);
				}
				break;
			}
			case 2:
			{
				// Remove must report the same count as the model's erase, 0 or 1.
				ASSERT_EQ(Map.Remove(Key), static_cast<int32>(Model.erase(Key)));
				// The expected order is the old one with Key taken out.
				Order.erase(std::remove(Order.begin(), Order.end(), Key), Order.end());
				ASSERT_EQ(KeysInOrder(Map), Order) << "removing moved a pair";
				break;
			}
			default:
			{
				const int32* Found = Map.Find(Key);
				const auto ModelIt = Model.find(Key);
				ASSERT_EQ(Found != nullptr, ModelIt != Model.end());
				if (Found)
				{
					ASSERT_EQ(*Found, ModelIt->second);
				}
				break;
			}
		}
		// Refreshed after every step so that the next step compares against the current order.
		Order = KeysInOrder(Map);
		ASSERT_EQ(Map.Num(), static_cast<int32>(Model.size()));
	}

	// A final check that every key in the model maps to the same value in the map.
	for (const auto& [Key, Value] : Model)
	{
		ASSERT_EQ(Map.FindChecked(Key), Value);
	}
}

TEST(MapDeathTest, CheckedLookupsOfMissingKeysFail)
{
	TMap<int32, int32> Map{{1, 1}};
	EXPECT_DEATH((void)Map.FindChecked(2), "Assertion failed");
	// operator[] on a missing key asserts, like FindChecked, instead of adding the key.
	EXPECT_DEATH((void)Map[2], "Assertion failed");
	EXPECT_DEATH((void)Map.FindAndRemoveChecked(2), "Assertion failed");
}
