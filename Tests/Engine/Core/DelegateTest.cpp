/*
 * Exercises single-cast and multicast delegates of the types declared below, bound as lambdas,
 * static functions, raw object methods or shared-pointer methods, with and without extra payload
 * arguments. It also covers rebinding, unbinding, return values, copies, and changes made to a
 * multicast list while it is broadcasting, including clearing or destroying it from a listener.
 * Static targets and some lambdas append to GStaticCalls, and the fixture's SetUp empties it, so
 * each test starts from an empty record. FListener appends each call it receives to Calls or
 * ConstCalls, so a test can compare the exact order and arguments of the calls. The death tests at
 * the end check that Execute asserts when nothing callable is bound.
 */
#include "Delegates/Delegate.h"
#include "Templates/SharedPointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// FOnPing takes nothing and returns nothing; FOnValue and FCombine below are single-cast,
// FOnMessage and FOnPair are multicast.
DECLARE_DELEGATE(FOnPing);
DECLARE_DELEGATE_OneParam(FOnValue, int32);
// FCombine returns int32, so Execute hands back the bound target's result, as
// ReturnValuesComeBackFromExecute checks.
DECLARE_DELEGATE_RetVal_TwoParams(int32, FCombine, int32, int32);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnMessage, const std::string&);
DECLARE_MULTICAST_DELEGATE_TwoParams(FOnPair, int32, std::string);

namespace
{
// The fixture's SetUp clears this record, so a test that compares it must be a DelegateTest
// fixture test.
std::vector<std::string> GStaticCalls;

void RecordStatic(int32 Value)
{
	GStaticCalls.push_back("static " + std::to_string(Value));
}

// The payload is fixed when the binding is created and is passed after the call's own argument, so
// with payload "payload" and value 1 the record is "payload 1".
void RecordStaticWithPayload(int32 Value, std::string Payload)
{
	GStaticCalls.push_back(Payload + " " + std::to_string(Value));
}

int32 Add(int32 A, int32 B)
{
	return A + B;
}

// Deriving from TSharedFromThis lets CreateSP take a plain pointer (&Shared.Get()) and still reach
// the owning shared reference.
struct FListener : TSharedFromThis<FListener>
{
	std::vector<std::string> Calls;
	std::string Name = "listener";

	void OnValue(int32 Value) { Calls.push_back("value " + std::to_string(Value)); }
	void OnValueTagged(int32 Value, std::string Tag) { Calls.push_back(Tag + " " + std::to_string(Value)); }
	// ConstCalls is mutable so that this const method can record; it shows that CreateRaw accepts
	// const member functions.
	void OnValueConst(int32 Value) const { ConstCalls.push_back(Value); }
	void OnMessage(const std::string& Message) { Calls.push_back(Message); }
	int32 Multiply(int32 A, int32 B) const { return A * B; }

	mutable std::vector<int32> ConstCalls;
};
} // namespace

class DelegateTest : public ::testing::Test
{
protected:
	void SetUp() override { GStaticCalls.clear(); }
};

TEST_F(DelegateTest, EachBindingKindCallsItsTarget)
{
	FListener Raw;
	TSharedRef<FListener> Shared = MakeShared<FListener>();
	std::vector<int32> LambdaCalls;

	struct FCase
	{
		const char* Name;
		FOnValue Delegate;
	};
	// Each case calls its target twice, with 1 through Execute and 2 through ExecuteIfBound, so
	// every record below holds a pair for each binding.
	const FCase Cases[] = {
		{"lambda", FOnValue::CreateLambda([&LambdaCalls](int32 Value) { LambdaCalls.push_back(Value); })},
		{"static", FOnValue::CreateStatic(&RecordStatic)},
		{"static with payload", FOnValue::CreateStatic(&RecordStaticWithPayload, std::string("payload"))},
		{"raw", FOnValue::CreateRaw(&Raw, &FListener::OnValue)},
		{"raw with payload", FOnValue::CreateRaw(&Raw, &FListener::OnValueTagged, std::string("tag"))},
		{"raw const", FOnValue::CreateRaw(&Raw, &FListener::OnValueConst)},
		{"shared ref", FOnValue::CreateSP(Shared, &FListener::OnValue)},
		{"shared from this", FOnValue::CreateSP(&Shared.Get(), &FListener::OnValueTagged, std::string("sft"))},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_TRUE(Case.Delegate.IsBound());
		EXPECT_TRUE(Case.Delegate.GetHandle().IsValid());
		Case.Delegate.Execute(1);
		EXPECT_TRUE(Case.Delegate.ExecuteIfBound(2));
	}

	EXPECT_EQ(LambdaCalls, (std::vector<int32>{1, 2}));
	// Order follows the Cases array: the plain static binding records before the payload one.
	EXPECT_EQ(GStaticCalls, (std::vector<std::string>{"static 1", "static 2", "payload 1", "payload 2"}));
	EXPECT_EQ(Raw.Calls, (std::vector<std::string>{"value 1", "value 2", "tag 1", "tag 2"}));
	EXPECT_EQ(Raw.ConstCalls, (std::vector<int32>{1, 2}));
	EXPECT_EQ(Shared->Calls, (std::vector<std::string>{"value 1", "value 2", "sft 1", "sft 2"}));
	EXPECT_EQ(Shared.GetSharedReferenceCount(), 1) << "a shared-pointer binding must hold its object weakly";
}

TEST_F(DelegateTest, BindReplacesAndUnbindForgets)
{
	FOnValue Delegate;
	EXPECT_FALSE(Delegate.IsBound());
	// An empty delegate returns false here instead of asserting; Execute on it would assert, as
	// the death test shows.
	EXPECT_FALSE(Delegate.ExecuteIfBound(1));
	EXPECT_FALSE(Delegate.GetHandle().IsValid());

	FListener Listener;
	Delegate.BindRaw(&Listener, &FListener::OnValue);
	EXPECT_TRUE(Delegate.IsBoundToObject(&Listener));
	// Binding again replaces the raw binding, so the listener no longer counts as bound and gets
	// nothing from Execute(3).
	Delegate.BindStatic(&RecordStatic);
	EXPECT_FALSE(Delegate.IsBoundToObject(&Listener));
	Delegate.Execute(3);
	EXPECT_TRUE(Listener.Calls.empty());
	EXPECT_EQ(GStaticCalls, (std::vector<std::string>{"static 3"}));

	Delegate.Unbind();
	EXPECT_FALSE(Delegate.IsBound());
	EXPECT_FALSE(Delegate.ExecuteIfBound(4));
	// Still one entry: the unbound ExecuteIfBound(4) recorded nothing.
	EXPECT_EQ(GStaticCalls.size(), 1u);
}

TEST_F(DelegateTest, ReturnValuesComeBackFromExecute)
{
	FListener Listener;
	FCombine Combine;
	Combine.BindStatic(&Add);
	EXPECT_EQ(Combine.Execute(2, 3), 5);
	// The same delegate switches targets: Add gives 5, then Multiply gives 2 * 3 = 6, then the
	// lambda gives 2 - 3 = -1.
	Combine.BindRaw(&Listener, &FListener::Multiply);
	EXPECT_EQ(Combine.Execute(2, 3), 6);
	Combine.BindLambda([](int32 A, int32 B) { return A - B; });
	EXPECT_EQ(Combine.Execute(2, 3), -1);
}

TEST_F(DelegateTest, SharedPointerBindingOfADestroyedObjectIsNotCalled)
{
	TSharedPtr<FListener> Listener = MakeShared<FListener>();
	FOnValue Delegate = FOnValue::CreateSP(Listener.ToSharedRef(), &FListener::OnValue);
	FOnMessage Multicast;
	Multicast.AddSP(Listener.ToSharedRef(), &FListener::OnMessage);
	int32 OtherCalls = 0;
	Multicast.AddLambda([&OtherCalls](const std::string&) { ++OtherCalls; });

	// This drops the only strong reference and destroys the listener; both bindings held it
	// weakly, so the single-cast delegate now reports unbound.
	Listener.Reset();
	EXPECT_FALSE(Delegate.IsBound());
	EXPECT_FALSE(Delegate.ExecuteIfBound(1));
	// The dead shared-pointer listener is skipped and the lambda runs once; the list still holds
	// the lambda, so IsBound stays true.
	Multicast.Broadcast("after");
	EXPECT_EQ(OtherCalls, 1);
	EXPECT_TRUE(Multicast.IsBound());
}

TEST_F(DelegateTest, CopiesAreIndependentAndKeepTheHandle)
{
	// The mutable capture Count lives inside the delegate, and the first Execute raises it to 1
	// before the copy is made.
	FOnPing Original =
		FOnPing::CreateLambda([Count = 0]() mutable { GStaticCalls.push_back(std::to_string(++Count)); });
	Original.Execute();
	// The copy clones the lambda with Count already at 1, so Copy and Original each go on to 2 on
	// their own, giving "1", "2", "2", and both keep the same handle.
	FOnPing Copy = Original;
	EXPECT_EQ(Copy.GetHandle(), Original.GetHandle());
	Copy.Execute();
	Original.Execute();
	EXPECT_EQ(GStaticCalls, (std::vector<std::string>{"1", "2", "2"}));

	// Unbinding the original leaves the copy's own binding in place.
	Original.Unbind();
	EXPECT_TRUE(Copy.IsBound());
}

TEST_F(DelegateTest, ADelegateMayRebindItselfWhileRunning)
{
	FOnPing Delegate;
	// The lambda replaces the binding that is still running; Captured must still be readable after
	// the rebind, which the recorded "still alive" checks.
	Delegate.BindLambda(
		[&Delegate, Captured = std::string("still alive")]()
		{
			Delegate.BindStatic([]() { GStaticCalls.push_back("second"); });
			GStaticCalls.push_back(Captured);
		});
	Delegate.Execute();
	Delegate.Execute();
	EXPECT_EQ(GStaticCalls, (std::vector<std::string>{"still alive", "second"}));
}

TEST_F(DelegateTest, MulticastCallsEveryListenerNewestFirst)
{
	FListener Raw;
	TSharedRef<FListener> Shared = MakeShared<FListener>();
	std::vector<std::string> Order;
	FOnMessage Multicast;
	EXPECT_FALSE(Multicast.IsBound());
	// Each of the four listeners records "hello" once in its own sink, so this part checks only
	// that every binding kind receives the broadcast.
	Multicast.AddLambda([&Order](const std::string& Message) { Order.push_back("lambda " + Message); });
	Multicast.AddRaw(&Raw, &FListener::OnMessage);
	Multicast.AddSP(Shared, &FListener::OnMessage);
	Multicast.AddStatic([](const std::string& Message) { GStaticCalls.push_back(Message); });
	EXPECT_TRUE(Multicast.IsBound());

	Multicast.Broadcast("hello");
	EXPECT_EQ(Order, (std::vector<std::string>{"lambda hello"}));
	EXPECT_EQ(Raw.Calls, (std::vector<std::string>{"hello"}));
	EXPECT_EQ(Shared->Calls, (std::vector<std::string>{"hello"}));
	EXPECT_EQ(GStaticCalls, (std::vector<std::string>{"hello"}));

	std::vector<int32> Sequence;
	FOnPair Pair;
	// Three lambdas added in the order 0, 1, 2 are called newest first, which gives 2, 1, 0.
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Pair.AddLambda([&Sequence, Index](int32, std::string) { Sequence.push_back(Index); });
	}
	Pair.Broadcast(1, "x");
	EXPECT_EQ(Sequence, (std::vector<int32>{2, 1, 0}));
}

TEST_F(DelegateTest, MulticastRemoveByHandleAndByObject)
{
	FListener First;
	FListener Second;
	FOnMessage Multicast;
	const FDelegateHandle FirstA = Multicast.AddRaw(&First, &FListener::OnMessage);
	// The same raw target added twice gets two entries, and only the first handle is kept.
	Multicast.AddRaw(&First, &FListener::OnMessage);
	const FDelegateHandle SecondHandle = Multicast.AddRaw(&Second, &FListener::OnMessage);
	int32 LambdaCalls = 0;
	const FDelegateHandle LambdaHandle = Multicast.AddLambda([&LambdaCalls](const std::string&) { ++LambdaCalls; });

	// Removing by a handle succeeds once; a second remove and a default handle both return false.
	EXPECT_TRUE(Multicast.Remove(FirstA));
	EXPECT_FALSE(Multicast.Remove(FirstA));
	EXPECT_FALSE(Multicast.Remove(FDelegateHandle()));
	Multicast.Broadcast("a");
	// One of First's two entries remains, so "a" reaches First once.
	EXPECT_EQ(First.Calls.size(), 1u);

	// RemoveAll returns how many entries of that object it removed: the one left after
	// Remove(FirstA).
	EXPECT_EQ(Multicast.RemoveAll(&First), 1);
	EXPECT_FALSE(Multicast.IsBoundToObject(&First));
	EXPECT_TRUE(Multicast.IsBoundToObject(&Second));
	Multicast.Broadcast("b");
	EXPECT_EQ(First.Calls.size(), 1u);
	EXPECT_EQ(Second.Calls, (std::vector<std::string>{"a", "b"}));
	EXPECT_EQ(LambdaCalls, 2);

	EXPECT_TRUE(Multicast.Remove(LambdaHandle));
	EXPECT_TRUE(Multicast.Remove(SecondHandle));
	EXPECT_FALSE(Multicast.IsBound());
	EXPECT_FALSE(Multicast.Add(FOnMessage::FDelegate()).IsValid()) << "an unbound delegate is not added";
}

TEST_F(DelegateTest, ListenersMayChangeTheListDuringBroadcast)
{
	FOnMessage Multicast;
	std::vector<std::string> Calls;
	FDelegateHandle Oldest;
	FDelegateHandle SelfRemoving;

	// Added in the order oldest, remover, self-removing, so a broadcast runs them in reverse.
	Oldest = Multicast.AddLambda([&Calls](const std::string&) { Calls.push_back("oldest"); });
	Multicast.AddLambda(
		[&](const std::string&)
		{
			Calls.push_back("remover");
			Multicast.Remove(Oldest); // not yet called in this broadcast, so it must not be
			Multicast.AddLambda([&Calls](const std::string&) { Calls.push_back("added"); });
		});
	SelfRemoving = Multicast.AddLambda(
		[&, Captured = std::string("self")](const std::string&)
		{
			Multicast.Remove(SelfRemoving);
			Calls.push_back(Captured); // the capture must outlive the removal
		});

	Multicast.Broadcast("first");
	// The self-removing listener runs first and removes itself; the remover then removes Oldest
	// before it is reached and adds a listener that this broadcast does not call.
	EXPECT_EQ(Calls, (std::vector<std::string>{"self", "remover"}));

	Calls.clear();
	Multicast.Broadcast("second");
	// The list now holds the remover and the added listener, and the newer one runs first.
	EXPECT_EQ(Calls, (std::vector<std::string>{"added", "remover"}));
}

TEST_F(DelegateTest, AListenerMayClearOrDestroyTheMulticastDelegate)
{
	auto Multicast = std::make_unique<FOnMessage>();
	int32 Later = 0;
	Multicast->AddLambda([&Later](const std::string&) { ++Later; });
	// This listener is the newest, so it runs first and destroys the delegate before the counting
	// listener is reached.
	Multicast->AddLambda([&Multicast](const std::string&) { Multicast.reset(); });
	Multicast->Broadcast("bye");
	EXPECT_EQ(Multicast, nullptr);
	EXPECT_EQ(Later, 0) << "listeners of a destroyed delegate are not called";

	FOnMessage Cleared;
	Cleared.AddLambda([&Later](const std::string&) { ++Later; });
	// Clear during a broadcast also stops the older listener that has not run yet.
	Cleared.AddLambda([&Cleared](const std::string&) { Cleared.Clear(); });
	Cleared.Broadcast("x");
	EXPECT_EQ(Later, 0);
	EXPECT_FALSE(Cleared.IsBound());
}

TEST_F(DelegateTest, MulticastCopiesHaveTheirOwnListeners)
{
	FOnMessage Original;
	std::vector<std::string> Calls;
	const FDelegateHandle Handle =
		Original.AddLambda([&Calls](const std::string& Message) { Calls.push_back(Message); });
	// The copy gets its own list, so removing from Original leaves the copy's listener in place.
	FOnMessage Copy = Original;
	Original.Remove(Handle);
	Copy.Broadcast("from copy");
	Original.Broadcast("from original");
	EXPECT_EQ(Calls, (std::vector<std::string>{"from copy"}));
	EXPECT_TRUE(Copy.Remove(Handle)) << "copied listeners keep their handles";
}

TEST(DelegateDeathTest, ExecutingWithoutACallableTargetFails)
{
	FOnValue Unbound;
	// Both an unbound delegate and a shared-pointer binding whose object is gone assert on
	// Execute, whereas ExecuteIfBound returns false.
	EXPECT_DEATH(Unbound.Execute(1), "Assertion failed");

	TSharedPtr<FListener> Listener = MakeShared<FListener>();
	FOnValue Dead = FOnValue::CreateSP(Listener.ToSharedRef(), &FListener::OnValue);
	Listener.Reset();
	EXPECT_DEATH(Dead.Execute(1), "Assertion failed");
}
