/*
 * Exercises the engine's small utility templates: TOptional set, reset, copy, move and value
 * lifetime; TEnumAsByte storage and conversion; TUniquePtr ownership; TPair and TTuple access; and
 * Swap, Exchange and CopyTemp. FCounted counts destructor calls in one static shared by every
 * test, so each test that counts sets it to zero first.
 */
#include "Containers/EnumAsByte.h"
#include "Containers/Map.h"
#include "Misc/Optional.h"
#include "Templates/Tuple.h"
#include "Templates/UniquePtr.h"
#include "Templates/UnrealTemplate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
namespace EOldStyle
{
enum Type
{
	First,
	Second,
	// At 200, Third is far from its index, so GetIntValue shows the stored byte keeps the
	// enumerator's value rather than its position.
	Third = 200
};
} // namespace EOldStyle

struct FCounted
{
	// Shared by all instances and all tests, so a count is only meaningful after a test sets it to
	// 0.
	static inline int32 Destroyed = 0;
	int32 Value;
	explicit FCounted(int32 InValue) : Value(InValue) {}
	~FCounted() { ++Destroyed; }
};
} // namespace

TEST(OptionalTest, SetResetAndDefaults)
{
	TOptional<std::string> Optional;
	EXPECT_FALSE(Optional.IsSet());
	EXPECT_FALSE(static_cast<bool>(Optional));
	EXPECT_EQ(Optional.Get("fallback"), "fallback");
	EXPECT_EQ(Optional.GetPtrOrNull(), nullptr);

	Optional = std::string("value");
	ASSERT_TRUE(Optional.IsSet());
	EXPECT_EQ(Optional.GetValue(), "value");
	EXPECT_EQ(Optional.Get("fallback"), "value");
	EXPECT_EQ(Optional->size(), 5u);
	*Optional += "!";
	EXPECT_EQ(*Optional, "value!");

	Optional.Reset();
	EXPECT_FALSE(Optional.IsSet());
	// Emplace forwards (3, 'x') to the std::string constructor and returns the new value, "xxx".
	EXPECT_EQ(Optional.Emplace(3, 'x'), "xxx");
	EXPECT_EQ(Optional.GetValue(), "xxx");

	// The check is a static_assert, so it is done at compile time and the test cannot pass if the
	// conversion ever becomes implicit.
	static_assert(!std::is_convertible_v<TOptional<int32>, bool>, "operator bool must be explicit");
}

TEST(OptionalTest, ValuesAreDestroyedExactlyOnce)
{
	FCounted::Destroyed = 0;
	{
		TOptional<FCounted> Optional;
		Optional.Emplace(1);
		// Emplacing over a set value destroys the old one first, giving a count of 1.
		Optional.Emplace(2);
		EXPECT_EQ(FCounted::Destroyed, 1);
		Optional.Reset();
		// Resetting an already empty optional destroys nothing, so the count stays at 2.
		Optional.Reset();
		EXPECT_EQ(FCounted::Destroyed, 2);
		Optional.Emplace(3);
	}
	// Leaving the scope destroys the value from Emplace(3), bringing the count to 3.
	EXPECT_EQ(FCounted::Destroyed, 3);
}

TEST(OptionalTest, CopyMoveAndEquality)
{
	const TOptional<std::string> Set(std::string("a"));
	const TOptional<std::string> Unset;
	TOptional<std::string> Copy = Set;
	EXPECT_EQ(Copy, Set);
	EXPECT_NE(Copy, Unset);
	EXPECT_EQ(Unset, TOptional<std::string>());
	EXPECT_NE(Set, TOptional<std::string>(std::string("b")));

	Copy = Unset;
	EXPECT_FALSE(Copy.IsSet());

	// std::unique_ptr cannot be copied, so this block only compiles if TOptional moves its held
	// value.
	TOptional<std::unique_ptr<int32>> Owner(std::make_unique<int32>(4));
	TOptional<std::unique_ptr<int32>> Moved = MoveTemp(Owner);
	ASSERT_TRUE(Moved.IsSet());
	EXPECT_EQ(**Moved, 4);
}

TEST(OptionalDeathTest, ReadingAnUnsetValueFails)
{
	TOptional<int32> Optional;
	// EXPECT_DEATH runs the read in a child process and expects the assertion text in its error
	// output.
	EXPECT_DEATH((void)Optional.GetValue(), "Assertion failed");
	EXPECT_DEATH((void)*Optional, "Assertion failed");
}

TEST(EnumAsByteTest, StoresOneByteAndConvertsBothWays)
{
	static_assert(sizeof(TEnumAsByte<EOldStyle::Type>) == 1);
	TEnumAsByte<EOldStyle::Type> Value = EOldStyle::Third;
	EXPECT_EQ(Value.GetValue(), EOldStyle::Third);
	EXPECT_EQ(Value.GetIntValue(), 200);
	EOldStyle::Type Plain = Value;
	EXPECT_EQ(Plain, EOldStyle::Third);
	EXPECT_TRUE(Value == EOldStyle::Third);

	Value = EOldStyle::Second;
	// Building from the raw byte 1 gives Second, whose value is 1.
	EXPECT_EQ(Value, TEnumAsByte<EOldStyle::Type>(static_cast<uint8>(1)));
	EXPECT_EQ(TEnumAsByte<EOldStyle::Type>().GetValue(), EOldStyle::First);

	// Plain enumerators convert to the key type when passed to Add and FindRef.
	TMap<TEnumAsByte<EOldStyle::Type>, int32> Map;
	Map.Add(EOldStyle::Second, 2);
	EXPECT_EQ(Map.FindRef(EOldStyle::Second), 2);
}

TEST(UniquePtrTest, OwnsReleasesAndResets)
{
	FCounted::Destroyed = 0;
	TUniquePtr<FCounted> Ptr = MakeUnique<FCounted>(1);
	EXPECT_TRUE(Ptr.IsValid());
	EXPECT_EQ(Ptr->Value, 1);

	TUniquePtr<FCounted> Other = MoveTemp(Ptr);
	EXPECT_FALSE(Ptr.IsValid());
	EXPECT_EQ(Ptr, nullptr);
	EXPECT_EQ(FCounted::Destroyed, 0);

	// Reset destroys the object it held before taking the new one.
	Other.Reset(new FCounted(2));
	EXPECT_EQ(FCounted::Destroyed, 1);

	// Release gives up ownership without destroying, so the count stays at 1 until the explicit
	// delete.
	FCounted* Raw = Other.Release();
	EXPECT_FALSE(Other.IsValid());
	EXPECT_EQ(FCounted::Destroyed, 1);
	delete Raw;
	EXPECT_EQ(FCounted::Destroyed, 2);
}

TEST(TupleTest, PairMembersGetAndStructuredBindings)
{
	TPair<std::string, int32> Pair("key", 3);
	EXPECT_EQ(Pair.Key, "key");
	EXPECT_EQ(Pair.Get<1>(), 3);
	// The bindings refer into Pair, so writing Value changes Pair.Value.
	auto& [Key, Value] = Pair;
	Value = 4;
	EXPECT_EQ(Pair.Value, 4);
	EXPECT_EQ(Key, "key");

	const TTuple<int32, std::string, double> Triple = MakeTuple(1, std::string("two"), 3.0);
	EXPECT_EQ(Triple.Get<1>(), "two");
	EXPECT_EQ(Triple, (TTuple<int32, std::string, double>(1, std::string("two"), 3.0)));
	EXPECT_NE(Triple, (TTuple<int32, std::string, double>(1, std::string("two"), 3.5)));
}

TEST(UnrealTemplateTest, SwapExchangeAndCopyTemp)
{
	std::string A = "a";
	std::string B = "b";
	Swap(A, B);
	EXPECT_EQ(A, "b");
	EXPECT_EQ(B, "a");
	EXPECT_EQ(Exchange(A, std::string("c")), "b");
	EXPECT_EQ(A, "c");

	const std::string Source = "kept";
	// CopyTemp yields a temporary copy, so Taken can be built from it while Source keeps "kept".
	std::string Taken(CopyTemp(Source));
	EXPECT_EQ(Source, "kept");
	const int32 Numbers[] = {1, 2, 3};
	static_assert(UE_ARRAY_COUNT(Numbers) == 3);
}
