/*
 * Tests TFunction, TUniqueFunction and TFunctionRef. A copy carries its own copy of the callable's
 * state, and plain functions, lambdas and member function pointers can all be bound. Null sources
 * give unset functions, captures are released on Reset and on destruction, and move-only captures
 * need TUniqueFunction. TFunctionRef passes each call on to the callable it was given, and calling
 * an unset function asserts, as the death test at the end checks.
 */
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
int32 Twice(int32 Value)
{
	return Value * 2;
}

struct FWidget
{
	// Larger than a pointer: g++ 12 warns falsely (array-bounds) when a member function pointer is
	// called on a smaller object.
	int64 Id = 0;
	int32 Size = 7;
	int32 GetSize() const { return Size; }
};
} // namespace

TEST(FunctionTest, CopiesOwnTheirOwnCallableState)
{
	// Count lives inside the stored lambda, so each call advances it.
	TFunction<int32()> Counter = [Count = 0]() mutable { return ++Count; };
	EXPECT_EQ(Counter(), 1);
	EXPECT_EQ(Counter(), 2);

	// The copy starts from Count 2, so it returns 3 and 4 while Counter goes on from its own 2.
	TFunction<int32()> Copy = Counter;
	EXPECT_EQ(Copy(), 3);
	EXPECT_EQ(Copy(), 4);
	EXPECT_EQ(Counter(), 3) << "the copy must not share the original's state";

	TFunction<int32()> Assigned;
	// Copy assignment clones Copy's state at 4, so both return 5 afterwards.
	Assigned = Copy;
	EXPECT_EQ(Assigned(), 5);
	EXPECT_EQ(Copy(), 5);
}

TEST(FunctionTest, BindsFunctionsLambdasAndMemberPointers)
{
	TFunction<int32(int32)> Function = &Twice;
	EXPECT_EQ(Function(21), 42);

	// The member function pointer takes the object as its first argument.
	TFunction<int32(const FWidget&)> Member = &FWidget::GetSize;
	EXPECT_EQ(Member(FWidget{}), 7);

	// The result converts to the declared return type; a void signature drops it.
	TFunction<double(int32)> Widened = [](int32 Value) { return Value + 1; };
	EXPECT_DOUBLE_EQ(Widened(1), 2.0);
	int32 Calls = 0;
	// The lambda returns a value that the void signature discards, but the call still happens.
	TFunction<void()> Dropped = [&Calls]() { return ++Calls; };
	Dropped();
	EXPECT_EQ(Calls, 1);
}

TEST(FunctionTest, NullCallablesMakeUnboundFunctions)
{
	int32 (*NullPointer)(int32) = nullptr;
	// All four functions below report unset and compare equal to nullptr.
	TFunction<int32(int32)> FromNullPointer = NullPointer;
	TFunction<int32(int32)> FromNull = nullptr;
	TFunction<int32(int32)> FromUnbound = TFunction<int32(int32)>();
	TFunction<int32(int32)> Default;

	for (const TFunction<int32(int32)>* Function : {&FromNullPointer, &FromNull, &FromUnbound, &Default})
	{
		EXPECT_FALSE(Function->IsSet());
		EXPECT_FALSE(static_cast<bool>(*Function));
		EXPECT_TRUE(*Function == nullptr);
	}

	TFunction<int32(int32)> Bound = &Twice;
	EXPECT_TRUE(Bound.IsSet());
	Bound = nullptr;
	EXPECT_FALSE(Bound.IsSet());
}

TEST(FunctionTest, ReleasesCapturesWhenResetOrDestroyed)
{
	auto Shared = std::make_shared<int32>(1);
	{
		TFunction<int32()> Function = [Shared]() { return *Shared; };
		TFunction<int32()> Copy = Function;
		// Three owners: Shared itself, the capture in Function and the capture cloned into Copy.
		EXPECT_EQ(Shared.use_count(), 3);
		Function.Reset();
		// Reset releases Function's capture at once, while Copy still holds its own.
		EXPECT_EQ(Shared.use_count(), 2);
	}
	// Leaving the scope destroys Copy, which releases the last capture.
	EXPECT_EQ(Shared.use_count(), 1);
}

TEST(FunctionTest, UniqueFunctionOwnsMoveOnlyCaptures)
{
	TUniqueFunction<int32()> Function = [Owned = MakeUnique<int32>(5)]() { return *Owned; };
	EXPECT_EQ(Function(), 5);

	TUniqueFunction<int32()> Moved = MoveTemp(Function);
	// Moving leaves the source unset.
	EXPECT_FALSE(Function.IsSet());
	EXPECT_EQ(Moved(), 5);

	TFunction<int32()> Copyable = []() { return 9; };
	// A TUniqueFunction can be built from a copyable TFunction, and one built from an unset
	// TFunction stays unset.
	TUniqueFunction<int32()> FromCopyable = Copyable;
	EXPECT_EQ(FromCopyable(), 9);
	TUniqueFunction<int32()> FromUnbound = TFunction<int32()>();
	EXPECT_FALSE(FromUnbound.IsSet());

	static_assert(!std::is_copy_constructible_v<TUniqueFunction<int32()>>);
	static_assert(std::is_copy_constructible_v<TFunction<int32()>>);
}

TEST(FunctionTest, FunctionRefCallsTheReferencedCallableItself)
{
	int32 Total = 0;
	auto Accumulate = [&Total](int32 Value) mutable { Total += Value; };
	const auto CallThrice = [](TFunctionRef<void(int32)> Callback)
	{
		Callback(1);
		Callback(2);
		Callback(3);
	};
	// 1 + 2 + 3 = 6, added to Total through Accumulate's captured reference.
	CallThrice(Accumulate);
	EXPECT_EQ(Total, 6);

	std::string Text;
	const auto Append = [](TFunctionRef<void(const std::string&)> Sink) { Sink("abc"); };
	Append([&Text](const std::string& Piece) { Text += Piece; });
	EXPECT_EQ(Text, "abc");
}

TEST(FunctionDeathTest, CallingAnUnboundFunctionFails)
{
	TFunction<void()> Unbound;
	EXPECT_DEATH(Unbound(), "Assertion failed");
	TUniqueFunction<int32(int32)> UnboundUnique;
	EXPECT_DEATH((void)UnboundUnique(1), "Assertion failed");
}
