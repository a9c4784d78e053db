/*
 * Unit tests for TArray. They cover removal of every equal element, unique adds, adds that pass
 * one of the array's own elements while it reallocates, bounds-checked indexing, and the
 * references that the _GetRef adders return.
 */
#include "Containers/Array.h"

#include <gtest/gtest.h>

#include <string>

TEST(ArrayTest, RemoveDropsEveryEqualElementAndKeepsOrder)
{
	TArray<int32> Values{3, 1, 3, 2, 3, 4};
	// Remove returns how many elements it dropped. The three 3s go from {3,1,3,2,3,4}, leaving
	// {1,2,4} in their original order, and removing an absent 7 returns 0.
	EXPECT_EQ(Values.Remove(3), 3);
	EXPECT_EQ(Values, (TArray<int32>{1, 2, 4}));
	EXPECT_EQ(Values.Remove(7), 0);
}

TEST(ArrayTest, RemoveOfOwnElementUsesACopy)
{
	TArray<std::string> Values{"a", "b", "a"};
	// The argument refers to the very element that removal erases first. The comparison has to
	// keep working on a copy of "a" for the trailing "a" to be removed as well.
	Values.Remove(Values[0]);
	EXPECT_EQ(Values, (TArray<std::string>{"b"}));
}

TEST(ArrayTest, AddUniqueUsesEquality)
{
	TArray<std::string> Values;
	EXPECT_EQ(Values.AddUnique("x"), 0);
	EXPECT_EQ(Values.AddUnique("y"), 1);
	// A repeated value is not added again; AddUnique returns the index of the equal element
	// already stored.
	EXPECT_EQ(Values.AddUnique("x"), 0);
	EXPECT_EQ(Values.Num(), 2);
}

TEST(ArrayTest, AddOfOwnElementSurvivesGrowth)
{
	TArray<std::string> Values{"keep me"};
	for (int32 Index = 0; Index < 100; ++Index)
	{
		// Each Add passes a reference into storage that the same Add may reallocate. The last
		// element must still read "keep me" after 100 growths.
		Values.Add(Values[0]);
	}
	EXPECT_EQ(Values.Last(), "keep me");
	// Appending the array's own buffer doubles 101 elements to 202.
	Values.Append(Values.GetData(), Values.Num());
	EXPECT_EQ(Values.Num(), 202);
	EXPECT_EQ(Values[201], "keep me");
}

TEST(ArrayTest, InsertRemoveAtAndSetNum)
{
	TArray<int32> Values{1, 2, 4};
	Values.Insert(3, 2);
	Values.Insert(0, 0);
	EXPECT_EQ(Values, (TArray<int32>{0, 1, 2, 3, 4}));
	// RemoveAt(1, 2) takes out indices 1 and 2 of {0,1,2,3,4}, which hold the values 1 and 2.
	Values.RemoveAt(1, 2);
	EXPECT_EQ(Values, (TArray<int32>{0, 3, 4}));
	Values.SetNumZeroed(5);
	EXPECT_EQ(Values, (TArray<int32>{0, 3, 4, 0, 0}));
	Values.SetNum(1);
	EXPECT_EQ(Values, (TArray<int32>{0}));
	EXPECT_EQ(Values.Pop(), 0);
	EXPECT_TRUE(Values.IsEmpty());
}

TEST(ArrayTest, BoolArrayHasAddressableElements)
{
	TArray<bool> Flags{true, false, true};
	// The bools are real addressable storage, so a write through GetData shows up through
	// operator[].
	bool* Data = Flags.GetData();
	Data[1] = true;
	EXPECT_TRUE(Flags[1]);
}

TEST(ArrayDeathTest, OutOfRangeIndexIsACheckedFailure)
{
	TArray<int32> Values{1};
	// Reading index 1 of a one-element array must fail the bounds check with an "Assertion failed"
	// message.
	EXPECT_DEATH((void)Values[1], "Assertion failed");
}

TEST(ArrayTest, GetRefAddsReturnTheNewElementWhenTheArrayGrows)
{
	TArray<std::string> Values;
	for (int32 Index = 0; Index < 40; ++Index)
	{
		std::string& Added = Values.Emplace_GetRef(std::to_string(Index));
		// Forty adds force several reallocations. The returned reference must still be the last
		// element each time, and a write through it sticks, so Values[0] reads "0!".
		EXPECT_EQ(&Added, &Values.Last());
		Added += "!";
	}
	EXPECT_EQ(Values[0], "0!");
	EXPECT_EQ(Values.Add_GetRef("x"), "x");
}
