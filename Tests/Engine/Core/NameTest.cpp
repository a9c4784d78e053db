/*
 * Tests FName as a global, case-insensitive name table. Equality, hashing and order ignore case,
 * while each name keeps the spelling it was made with. A trailing number after an underscore is
 * stored apart from the plain text, so numbered variants share one table entry and one comparison
 * index. The table is also checked for memory use and concurrent creation, and the file ends with
 * basic FText and current-culture checks. The NameTest prefixes keep these entries apart from
 * names that other code creates.
 */
#include "CoreTestStrings.h"

#include "Internationalization/Internationalization.h"
#include "Containers/StringConv.h"
#include "Internationalization/Text.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
} // namespace

TEST(NameTest, EqualityIgnoresCaseAndEachNameKeepsItsSpelling)
{
	const FName First(TEXT("NameTest_MixedCase"));
	const FName Second(TEXT("nametest_mixedcase"));
	EXPECT_EQ(First, Second);
	// Equal names must also hash alike so they can key hash containers.
	EXPECT_EQ(GetTypeHash(First), GetTypeHash(Second));
	EXPECT_EQ(Str(First.ToString()), u"NameTest_MixedCase");
	EXPECT_EQ(Str(Second.ToString()), u"nametest_mixedcase");
	// A new FName built from the original spelling gets that spelling back even though a lowercase
	// twin already exists.
	EXPECT_EQ(Str(FName(TEXT("NameTest_MixedCase")).ToString()), u"NameTest_MixedCase");
	EXPECT_NE(First, FName(TEXT("NameTest_Other")));
	EXPECT_EQ(FName(FString(TEXT("NAMETEST_MIXEDCASE"))), First);
	EXPECT_EQ(FName("NameTest_MixedCase"), First);
	EXPECT_TRUE(First == TEXT("NAMETEST_MIXEDCASE"));
}

TEST(NameTest, NoneIsTheDefaultTheEmptyTextAndNoneInAnyCase)
{
	EXPECT_TRUE(FName().IsNone());
	EXPECT_EQ(FName(), NAME_None);
	EXPECT_TRUE(FName(TEXT("")).IsNone());
	EXPECT_TRUE(FName(static_cast<const TCHAR*>(nullptr)).IsNone());
	// Any case of "none" is None and prints as "None".
	EXPECT_TRUE(FName(TEXT("none")).IsNone());
	EXPECT_EQ(Str(FName(TEXT("none")).ToString()), u"None");
	EXPECT_EQ(Str(FName(NAME_None).ToString()), u"None");
	EXPECT_FALSE(FName(TEXT("NoneSuch")).IsNone());
}

TEST(NameTest, OrderIsLexicalIgnoringCase)
{
	const FName Zebra(TEXT("NameTestZebra"));
	const FName Apple(TEXT("nametestapple"));
	// Order compares the text without case, so "nametestapple" sorts before "NameTestZebra".
	EXPECT_TRUE(Apple < Zebra);
	EXPECT_FALSE(Zebra < Apple);
	EXPECT_FALSE(Apple < FName(TEXT("NAMETESTAPPLE")));
}

TEST(NameTest, ANumberSuffixIsKeptApartFromThePlainText)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Plain;
		int32 Number;
	};
	// Number holds NAME_EXTERNAL_TO_INTERNAL of the suffix value, or NAME_NO_NUMBER_INTERNAL when
	// the whole text stays plain.
	const FCase Cases[] = {
		{TEXT("NameTestNum_0"), TEXT("NameTestNum"), NAME_EXTERNAL_TO_INTERNAL(0)},
		{TEXT("NameTestNum_12"), TEXT("NameTestNum"), NAME_EXTERNAL_TO_INTERNAL(12)},
		{TEXT("NameTestNum_2147483646"), TEXT("NameTestNum"), NAME_EXTERNAL_TO_INTERNAL(2147483646)},
		{TEXT("NameTest_Num_3"), TEXT("NameTest_Num"), NAME_EXTERNAL_TO_INTERNAL(3)},
		// Leading zeros, numbers that do not fit, no digits, no underscore or nothing before it: one plain text.
		{TEXT("NameTestNum_012"), TEXT("NameTestNum_012"), NAME_NO_NUMBER_INTERNAL},
		{TEXT("NameTestNum_2147483647"), TEXT("NameTestNum_2147483647"), NAME_NO_NUMBER_INTERNAL},
		{TEXT("NameTestNum_99999999999"), TEXT("NameTestNum_99999999999"), NAME_NO_NUMBER_INTERNAL},
		{TEXT("NameTestNum_"), TEXT("NameTestNum_"), NAME_NO_NUMBER_INTERNAL},
		{TEXT("NameTestNum12"), TEXT("NameTestNum12"), NAME_NO_NUMBER_INTERNAL},
		{TEXT("_7"), TEXT("_7"), NAME_NO_NUMBER_INTERNAL},
	};
	// 2147483646 is the largest suffix taken and 2147483647 stays plain. "_012" stays plain
	// because ToString must give back the exact text, and the number 12 alone could not rebuild
	// "012".
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Text));
		const FName Name(Case.Text);
		EXPECT_EQ(Name.ToString(), Case.Text);
		EXPECT_EQ(Name.GetPlainNameString(), Case.Plain);
		EXPECT_EQ(Name.GetNumber(), Case.Number);
		// Plain text plus number rebuilds an equal name, and FString input parses the same way.
		EXPECT_EQ(Name, FName(FName(Case.Plain), Case.Number));
		EXPECT_EQ(Name, FName(FString(Case.Text)));
	}
}

TEST(NameTest, NumbersTellNamesApartAndOrderThem)
{
	const FName First(TEXT("NameTestOrder_9"));
	const FName Second(TEXT("nametestorder_10"));
	EXPECT_NE(First, Second);
	// Both share the plain text's comparison index, so only the number tells them apart; 9 < 10
	// compares numbers, although "10" sorts before "9" as text.
	EXPECT_EQ(First.GetComparisonIndex(), Second.GetComparisonIndex());
	EXPECT_EQ(First, FName(TEXT("NAMETESTORDER_9")));
	EXPECT_EQ(GetTypeHash(First), GetTypeHash(FName(TEXT("NAMETESTORDER_9"))));
	EXPECT_NE(First, FName(TEXT("NameTestOrder")));
	EXPECT_TRUE(First < Second);
	EXPECT_FALSE(Second < First);
	EXPECT_TRUE(FName(TEXT("NameTestOrder")) < First);
	EXPECT_EQ(Second.ToString(), TEXT("nametestorder_10"));
	// A number suffix makes "None_1" an ordinary name.
	EXPECT_FALSE(FName(TEXT("None_1")).IsNone());
	EXPECT_EQ(FName(TEXT("None_1")).ToString(), TEXT("None_1"));
}

TEST(NameTest, NumberedNamesShareOneTableEntry)
{
	// Created before the size is read, so the shared plain entry already exists.
	FName(TEXT("NameTestShared_0"));
	const uint32 Before = FName::GetNameTableMemorySize();
	for (int32 Index = 0; Index < 1000; ++Index)
	{
		FName(*FString::Printf(TEXT("NameTestShared_%d"), Index));
	}
	// The 1000 variants differ only in number, so none adds table memory; the new plain text below
	// does.
	EXPECT_EQ(FName::GetNameTableMemorySize(), Before);
	FName(TEXT("NameTestSharedNot"));
	EXPECT_GT(FName::GetNameTableMemorySize(), Before);
}

TEST(NameTest, ConcurrentCreationYieldsOneEntryPerName)
{
	constexpr int32 NumThreads = 8;
	std::vector<std::thread> Threads;
	std::vector<uint32> Indices(NumThreads);
	std::atomic<bool> bGo{false};
	for (int32 Thread = 0; Thread < NumThreads; ++Thread)
	{
		Threads.emplace_back(
			[&, Thread]
			{
				// Each thread spins until bGo is set, so all eight create names at the same time.
				while (!bGo)
				{
				}
				for (int32 Index = 0; Index < 200; ++Index)
				{
					FName(*FString::Printf(TEXT("NameTestThread%d"), Index));
				}
				// Each thread writes only its own slot, and the slots are read after join;
				// alternating case must still give one index.
				Indices[Thread] =
					FName(Thread % 2 ? TEXT("NameTestShared") : TEXT("NAMETESTSHARED")).GetComparisonIndex();
			});
	}
	bGo = true;
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	for (const uint32 Index : Indices)
	{
		EXPECT_EQ(Index, Indices[0]);
	}
	EXPECT_EQ(FName(TEXT("nametestthread199")), FName(TEXT("NameTestThread199")));
}

TEST(TextTest, HoldsTheStringItWasMadeFrom)
{
	EXPECT_EQ(Str(FText::FromString(FString(TEXT("https://example.com/"))).ToString()), u"https://example.com/");
	EXPECT_TRUE(FText().IsEmpty());
	EXPECT_TRUE(FText::GetEmpty().IsEmpty());
	EXPECT_FALSE(FText::FromString(FString(TEXT("x"))).IsEmpty());
	EXPECT_EQ(Str(FText::FromName(NAME_None).ToString()), u"None");
}

TEST(InternationalizationTest, CurrentCultureDefaultsToUsEnglishAndCanBeSet)
{
	FInternationalization& I18N = FInternationalization::Get();
	const FCultureRef Previous = I18N.GetCurrentCulture();
	EXPECT_EQ(Str(Previous->GetDisplayName()), u"English (United States)");
	EXPECT_EQ(Str(Previous->GetName()), u"en-US");

	I18N.SetCurrentCulture(MakeShared<FCulture>(FString(TEXT("de-DE")), FString(TEXT("German (Germany)"))));
	EXPECT_EQ(Str(FInternationalization::Get().GetCurrentCulture()->GetDisplayName()), u"German (Germany)");
	// Restores the previous culture so later tests see the default again.
	I18N.SetCurrentCulture(Previous);
}
