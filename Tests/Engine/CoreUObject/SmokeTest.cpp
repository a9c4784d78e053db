/*
 * Checks that UTestScorer's class is built once and named without its U prefix, and that a new
 * instance finds its AddScore UFUNCTION by name.
 */
#include "ReflectionTestTypes.h"

#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

TEST(CoreUObjectSmoke, HandWrittenRegistrationBuildsTheClass)
{
	UClass* Class = UTestScorer::StaticClass();
	ASSERT_NE(Class, nullptr);
	EXPECT_EQ(Class, UTestScorer::StaticClass());
	EXPECT_EQ(Class->GetName(), TEXT("TestScorer"));
	UTestScorer* Scorer = NewObject<UTestScorer>();
	UFunction* AddScore = Scorer->FindFunction(FName(TEXT("AddScore")));
	ASSERT_NE(AddScore, nullptr);
}
