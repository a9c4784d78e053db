/*
 * Tests how reflected calls reach native code, Blueprint overrides and dynamic multicast
 * listeners. FBlueprintCall fills a parameter block by name and invokes a function through
 * reflection, and FBlueprintClassBuilder makes a Blueprint subclass whose overrides run the given
 * lambdas. FReflectionTestAccess binds UTestScorer's private handler so that broadcast tests can
 * use scorers as listeners. The Blueprint scorer class is built once and reused by later tests.
 */
#include "BlueprintTestKit.h"
#include "CoreUObjectTestHelpers.h"
#include "ObjectTestTypes.h"

#include "UObject/Package.h"

#include <gtest/gtest.h>

/** Reaches UTestScorer's private listener, as its own code would. */
class FReflectionTestAccess
{
public:
	static void Listen(UTestScorer* Source, UTestScorer* Listener)
	{
		Source->OnScoreChanged.AddDynamic(Listener, &UTestScorer::HandleScoreChanged);
	}
	static bool IsListening(UTestScorer* Source, UTestScorer* Listener)
	{
		return Source->OnScoreChanged.IsAlreadyBound(Listener, &UTestScorer::HandleScoreChanged);
	}
	static void StopListening(UTestScorer* Source, UTestScorer* Listener)
	{
		Source->OnScoreChanged.RemoveDynamic(Listener, &UTestScorer::HandleScoreChanged);
	}
};

namespace
{
	/** A Blueprint subclass of UTestScorer with bodies for its events. */
	UClass* ScorerBlueprint()
	{
		// Held in a function-local static so the class is built once and shared; each override
		// reads its parameters by name from the frame and writes its return value through it.
		static UClass* Class = FBlueprintClassBuilder(UTestScorer::StaticClass(), TEXT("BP_Scorer"))
								   .Override(TEXT("OnCelebrate"),
									   [](UObject* Self, const FBlueprintFrame& Frame) {
										   CastChecked<UTestScorer>(Self)->Heard.Add(TEXT("bp:") + Frame.Param<FString>(TEXT("Message")));
									   })
								   .Override(TEXT("Describe"),
									   [](UObject*, const FBlueprintFrame& Frame) {
										   Frame.SetReturnValue(FString(Frame.Param<bool>(TEXT("bLoud")) ? TEXT("BLUEPRINT") : TEXT("blueprint")));
									   })
								   .Override(TEXT("Poke"),
									   [](UObject*, const FBlueprintFrame& Frame) { Frame.SetReturnValue(Frame.Param<int32>(TEXT("Strength")) * 100); })
								   .Build();
		return Class;
	}
}

TEST(ProcessEventTest, NativeFunctionReadsItsArgumentsFromTheParameterBlock)
{
	UTestScorer* Scorer = NewObject<UTestScorer>();
	FBlueprintCall Call(Scorer, TEXT("AddScore"));
	// Arguments are set by parameter name and can be chained; Get reads the return value after
	// Invoke.
	Call.Arg<int32>(TEXT("Points"), 5).Arg<FString>(TEXT("Reason"), TEXT("goal"));
	ASSERT_TRUE(Call.Invoke());
	EXPECT_EQ(Call.Get<int32>(), 5);
	EXPECT_EQ(Scorer->Score, 5);
	EXPECT_EQ(Scorer->Heard, (TArray<FString>{TEXT("goal")}));

	FBlueprintCall Twice(Scorer, TEXT("Twice"));
	Twice.Arg<int32>(TEXT("Value"), 21);
	ASSERT_TRUE(Twice.Invoke());
	EXPECT_EQ(Twice.Get<int32>(), 42);
}

TEST(ProcessEventTest, ImplementableEventWithoutBlueprintDoesNothing)
{
	UTestScorer* Scorer = NewObject<UTestScorer>();
	// Without a Blueprint body an implementable event does nothing and returns default values:
	// nothing is recorded, and PickNumber gives zero.
	Scorer->OnCelebrate(TEXT("ignored"));
	EXPECT_TRUE(Scorer->Heard.IsEmpty());

	UTestEvents* Events = NewObject<UTestEvents>();
	EXPECT_EQ(Events->PickNumber(7), 0);
}

TEST(ProcessEventTest, NativeEventRunsTheNativeImplementation)
{
	UTestScorer* Scorer = NewObject<UTestScorer>();
	EXPECT_EQ(Scorer->Describe(true), TEXT("NATIVE"));
	EXPECT_EQ(Scorer->Describe(false), TEXT("native"));
}

TEST(ProcessEventTest, ReflectedCallsOfVirtualsRunTheMostDerivedNativeOverride)
{
	UTestEvents* Derived = NewObject<UTestDerivedEvents>();
	FBlueprintCall Call(Derived, TEXT("WhoAmI"));
	// The reflected function belongs to the base class, yet invoking it runs UTestDerivedEvents'
	// native override.
	EXPECT_EQ(Call.GetFunction()->GetOuter(), UTestEvents::StaticClass());
	ASSERT_TRUE(Call.Invoke());
	EXPECT_EQ(Call.Get<FString>(), TEXT("derived"));

	UTestScorer* Loud = NewObject<UTestLoudScorer>();
	EXPECT_EQ(Loud->Describe(true), TEXT("LOUDER"));
	// Execute_Poke reaches the native _Implementation override, so 4 times 2 gives 8.
	EXPECT_EQ(ITestPokeable::Execute_Poke(Loud, 4), 8);
	EXPECT_TRUE(UTestLoudScorer::StaticClass()->ImplementsInterface(UTestPokeable::StaticClass()));
}

TEST(ProcessEventTest, BlueprintOverridesWinOverNativeImplementations)
{
	UClass* Blueprint = ScorerBlueprint();
	EXPECT_TRUE(Blueprint->IsChildOf(UTestScorer::StaticClass()));
	EXPECT_TRUE(Blueprint->HasAnyClassFlags(CLASS_CompiledFromBlueprint));
	UTestScorer* Scorer = NewObject<UTestScorer>(GetTransientPackage(), Blueprint);
	EXPECT_EQ(Scorer->GetClass(), Blueprint);
	EXPECT_EQ(Scorer->Tolerance, 15.0f);

	Scorer->OnCelebrate(TEXT("win"));
	EXPECT_EQ(Scorer->Heard, (TArray<FString>{TEXT("bp:win")}));
	EXPECT_EQ(Scorer->Describe(true), TEXT("BLUEPRINT"));

	// Handing ProcessEvent the native class's function still runs the override.
	UFunction* NativeDescribe = UTestScorer::StaticClass()->FindFunctionByName(TEXT("Describe"));
	FBlueprintCall Call(Scorer, TEXT("Describe"));
	// Looking the name up on the Blueprint object finds the override, not the native function.
	EXPECT_NE(Call.GetFunction(), NativeDescribe);
	// SetArgumentText parses the text form into the bool parameter.
	ASSERT_TRUE(Call.SetArgumentText(TEXT("bLoud"), TEXT("false")));
	ASSERT_TRUE(Call.Invoke());
	EXPECT_EQ(Call.Get<FString>(), TEXT("blueprint"));

	// A parameter block laid out by hand, with the parameter first and the return value last,
	// matching the function's signature.
	struct
	{
		bool bLoud = true;
		FString ReturnValue;
	} Parms;
	// Passing the native UFunction still dispatches to the Blueprint override, so true yields
	// BLUEPRINT.
	Scorer->ProcessEvent(NativeDescribe, &Parms);
	EXPECT_EQ(Parms.ReturnValue, TEXT("BLUEPRINT"));

	// Functions without an override run natively on the Blueprint object.
	EXPECT_EQ(Scorer->AddScore(3), 3);
	EXPECT_EQ(Scorer->Heard.Last(), TEXT("bonus"));
}

TEST(ProcessEventTest, ExecuteDispatchRunsNativeOrBlueprintImplementation)
{
	UTestScorer* Native = NewObject<UTestScorer>();
	// Native Poke on UTestScorer turns 4 into 5; the Blueprint override multiplies by 100, giving
	// 400, while calling Poke_Implementation directly skips the override and stays native.
	EXPECT_EQ(ITestPokeable::Execute_Poke(Native, 4), 5);

	UTestScorer* Overridden = NewObject<UTestScorer>(GetTransientPackage(), ScorerBlueprint());
	EXPECT_EQ(ITestPokeable::Execute_Poke(Overridden, 4), 400);
	EXPECT_EQ(Cast<ITestPokeable>(Overridden)->Poke_Implementation(4), 5);

	// A class that implements the interface in Blueprint only has no native side.
	static UClass* BlueprintOnly = FBlueprintClassBuilder(UTestEvents::StaticClass(), TEXT("BP_PokeableEvents"))
									   .Implements(UTestPokeable::StaticClass())
									   .Override(TEXT("Poke"),
										   [](UObject*, const FBlueprintFrame& Frame) { Frame.SetReturnValue(-Frame.Param<int32>(TEXT("Strength"))); })
									   .Build();
	UObject* Events = NewObject<UObject>(GetTransientPackage(), BlueprintOnly);
	EXPECT_TRUE(Events->GetClass()->ImplementsInterface(UTestPokeable::StaticClass()));
	// With no native interface, the cast fails and GetInterfaceAddress returns the object itself;
	// Execute_Poke still reaches the Blueprint body, which negates 9.
	EXPECT_EQ(Cast<ITestPokeable>(Events), nullptr);
	EXPECT_EQ(Events->GetInterfaceAddress(UTestPokeable::StaticClass()), Events);
	EXPECT_EQ(ITestPokeable::Execute_Poke(Events, 9), -9);
}

TEST(ProcessEventTest, BroadcastReachesEveryLiveListenerWithTheSameArguments)
{
	UTestScorer* Source = NewObject<UTestScorer>();
	UTestScorer* First = NewObject<UTestScorer>();
	UTestScorer* Second = NewObject<UTestScorer>();
	UTestScorer* Gone = NewObject<UTestScorer>();
	// Source and the two listeners are rooted but Gone is not, so CollectGarbage destroys it and
	// the broadcast must skip its stale binding.
	FScopedRoot Roots{Source, First, Second};
	const TWeakObjectPtr<UTestScorer> WeakGone = Gone;
	FReflectionTestAccess::Listen(Source, First);
	FReflectionTestAccess::Listen(Source, Gone);
	FReflectionTestAccess::Listen(Source, Second);
	EXPECT_TRUE(FReflectionTestAccess::IsListening(Source, First));
	EXPECT_TRUE(Source->OnScoreChanged.IsBound());

	CollectGarbage();
	ASSERT_FALSE(WeakGone.IsValid());
	// Both live listeners receive the same arguments, formatted as score:reason.
	Source->AddScore(7, TEXT("why"));
	EXPECT_EQ(First->Heard, (TArray<FString>{TEXT("7:why")}));
	EXPECT_EQ(Second->Heard, (TArray<FString>{TEXT("7:why")}));

	FReflectionTestAccess::StopListening(Source, First);
	EXPECT_FALSE(FReflectionTestAccess::IsListening(Source, First));
	// The score accumulates from 7 to 8, and the removed listener hears nothing more.
	Source->AddScore(1, TEXT("again"));
	EXPECT_EQ(First->Heard.Num(), 1);
	EXPECT_EQ(Second->Heard.Last(), TEXT("8:again"));
}

TEST(ProcessEventTest, BroadcastIteratesOverACopyOfTheListeners)
{
	UTestScorer* Source = NewObject<UTestScorer>();
	UTestEvents* Swapping = NewObject<UTestEvents>();
	UTestEvents* Replacement = NewObject<UTestEvents>();
	Swapping->Source = Source;
	Swapping->Replacement = Replacement;
	Source->OnScoreChanged.AddDynamic(Swapping, &UTestEvents::OnHeard);
	// AddUniqueDynamic skips an existing binding, leaving exactly one.
	Source->OnScoreChanged.AddUniqueDynamic(Swapping, &UTestEvents::OnHeard);
	EXPECT_EQ(Source->OnScoreChanged.GetAllObjects().Num(), 1);

	// During this broadcast the handler swaps itself for Replacement; Replacement hears nothing
	// until the next broadcast, which shows iteration runs over a copy.
	Source->AddScore(1, TEXT("first"));
	EXPECT_EQ(Swapping->Heard, (TArray<FString>{TEXT("1:first")}));
	EXPECT_TRUE(Replacement->Heard.IsEmpty());

	Source->AddScore(1, TEXT("second"));
	EXPECT_EQ(Swapping->Heard.Num(), 1);
	// The score is 2 because it accumulates over both calls.
	EXPECT_EQ(Replacement->Heard, (TArray<FString>{TEXT("2:second")}));
}

TEST(ProcessEventTest, BroadcastWithoutListenersDoesNothing)
{
	UTestScorer* Source = NewObject<UTestScorer>();
	EXPECT_FALSE(Source->OnScoreChanged.IsBound());
	// Broadcasting with no bindings must neither fail nor change anything.
	Source->OnScoreChanged.Broadcast(1, TEXT("nobody"));
	EXPECT_EQ(Source->Score, 0);
}

TEST(ProcessEventDeathTest, BindingAnUnreflectedFunctionOrCallingAnInterfaceEventDirectlyFails)
{
	UTestScorer* Source = NewObject<UTestScorer>();
	UTestEvents* Listener = NewObject<UTestEvents>();
	// A dynamic delegate can bind only a reflected function; an interface event must be called
	// through Execute_Poke; and an unknown function name fails as soon as the FBlueprintCall is
	// constructed.
	EXPECT_DEATH(Source->OnScoreChanged.AddDynamic(Listener, &UTestEvents::NotReflected), "not a reflected function");
	UTestScorer* Scorer = NewObject<UTestScorer>();
	EXPECT_DEATH(static_cast<ITestPokeable*>(Scorer)->Poke(1), "Execute_Poke");
	EXPECT_DEATH(FBlueprintCall(Scorer, TEXT("Missing")), "No reflected function");
}
