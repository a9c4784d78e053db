/*
 * Tests console variables through IConsoleManager and TAutoConsoleVariable: registration tied to
 * the owner's lifetime, case-insensitive lookup, integer parsing of text, set-by priorities,
 * duplicate registration, and cross-thread access. Every test uses its own variable name, because
 * the manager returned by Get is shared by the whole test process.
 */
#include "Containers/StringConv.h"
#include "HAL/IConsoleManager.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ConsoleManagerTest, VariableIsRegisteredForTheLifetimeOfItsOwner)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	{
		const TAutoConsoleVariable<int32> CVar(TEXT("Core.Test.Scoped"), 3, TEXT("Scoped help.\n0: off"), ECVF_Default);
		// The lookup ignores case.
		IConsoleVariable* const Found = Manager.FindConsoleVariable(TEXT("core.test.SCOPED"));
		ASSERT_NE(Found, nullptr);
		EXPECT_EQ(Found, CVar.AsVariable());
		EXPECT_TRUE(FString(Found->GetHelp()).Equals(TEXT("Scoped help.\n0: off"), ESearchCase::CaseSensitive));
		EXPECT_EQ(Found->GetFlags(), ECVF_Default);
		EXPECT_EQ(CVar.GetValueOnGameThread(), 3);
		// Sets 9 just before the owner goes out of scope. The later registration under the same
		// name starting at 4 shows that this value was not kept.
		Found->Set(TEXT("9"));
	}
	// Destroying the owner unregisters the variable.
	EXPECT_EQ(Manager.FindConsoleVariable(TEXT("Core.Test.Scoped")), nullptr);

	const TAutoConsoleVariable<int32> Again(TEXT("Core.Test.Scoped"), 4, TEXT(""));
	EXPECT_EQ(Again.GetValueOnGameThread(), 4);
	EXPECT_EQ(Manager.FindConsoleVariable(TEXT("Core.Test.Missing")), nullptr);
}

TEST(ConsoleManagerTest, TextIsReadAsAnIntegerAndEveryGetterAgrees)
{
	TAutoConsoleVariable<int32> CVar(TEXT("Core.Test.Values"), 0, TEXT("values"));
	struct FCase
	{
		const TCHAR* Text;
		int32 Expected;
	};
	// Text is read like Atoi: " 42abc" gives 42, "2.9" gives 2 and "" gives 0. GetString then
	// returns the integer's own text.
	const FCase Cases[] = {
		{TEXT("1"), 1}, {TEXT(" 42abc"), 42}, {TEXT("-7"), -7}, {TEXT("abc"), 0}, {TEXT("2.9"), 2}, {TEXT(""), 0},
	};
	for (const FCase& Case : Cases)
	{
		CVar->Set(Case.Text);
		EXPECT_EQ(CVar.GetValueOnGameThread(), Case.Expected) << TCHAR_TO_UTF8(Case.Text);
		EXPECT_EQ(CVar.GetValueOnAnyThread(), Case.Expected);
		EXPECT_EQ(CVar->GetInt(), Case.Expected);
		EXPECT_EQ(CVar->GetFloat(), static_cast<float>(Case.Expected));
		EXPECT_TRUE(CVar->GetString().Equals(FString::FromInt(Case.Expected), ESearchCase::CaseSensitive));
	}
	(*CVar).Set(123);
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("Core.Test.Values"))->GetInt(), 123);
}

TEST(ConsoleManagerTest, ALowerRankingSetterCannotOverrideTheConsole)
{
	TAutoConsoleVariable<int32> CVar(TEXT("Core.Test.Priority"), 0, TEXT(""));
	// A constructor-level set ranks below a code set, so 2 is ignored. A plain Set after the
	// console's 5 is ignored too, while a second console set of 7 is accepted.
	CVar->Set(TEXT("1"), ECVF_SetByCode);
	CVar->Set(TEXT("2"), ECVF_SetByConstructor);
	EXPECT_EQ(CVar.GetValueOnGameThread(), 1);
	CVar->Set(TEXT("5"), ECVF_SetByConsole);
	CVar->Set(TEXT("6"));
	EXPECT_EQ(CVar.GetValueOnGameThread(), 5);
	CVar->Set(TEXT("7"), ECVF_SetByConsole);
	EXPECT_EQ(CVar.GetValueOnGameThread(), 7);
}

TEST(ConsoleManagerTest, SecondRegistrationSharesTheFirstVariable)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	// A name that differs only in case returns the first variable, which keeps its value 1 and its
	// help text.
	IConsoleVariable* const First = Manager.RegisterConsoleVariable(TEXT("Core.Test.Twice"), 1, TEXT("first"));
	IConsoleVariable* const Second = Manager.RegisterConsoleVariable(TEXT("CORE.TEST.TWICE"), 2, TEXT("second"));
	EXPECT_EQ(First, Second);
	EXPECT_EQ(First->GetInt(), 1);
	EXPECT_TRUE(FString(First->GetHelp()).Equals(TEXT("first"), ESearchCase::CaseSensitive));

	// Each registration needs its own unregister: the first call leaves the variable findable, and
	// the second removes it.
	Manager.UnregisterConsoleObject(Second);
	EXPECT_EQ(Manager.FindConsoleVariable(TEXT("Core.Test.Twice")), First);
	Manager.UnregisterConsoleObject(First);
	EXPECT_EQ(Manager.FindConsoleVariable(TEXT("Core.Test.Twice")), nullptr);
}

TEST(ConsoleManagerTest, AnyThreadMayReadAndSet)
{
	TAutoConsoleVariable<int32> CVar(TEXT("Core.Test.Threads"), 0, TEXT(""));
	std::thread Worker(
		[&CVar]
		{
			// A value set on a worker is visible there at once and on the game thread after the
			// join.
			CVar->Set(TEXT("11"));
			EXPECT_EQ(CVar.GetValueOnAnyThread(), 11);
		});
	Worker.join();
	EXPECT_EQ(CVar.GetValueOnGameThread(), 11);
}

TEST(ConsoleManagerDeathTest, GameThreadValueIsReadOnlyOnTheGameThread)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	TAutoConsoleVariable<int32> CVar(TEXT("Core.Test.GameThreadOnly"), 0, TEXT(""));
	// Calling GetValueOnGameThread from any other thread must abort.
	EXPECT_DEATH(std::thread([&CVar] { CVar.GetValueOnGameThread(); }).join(), "");
}
