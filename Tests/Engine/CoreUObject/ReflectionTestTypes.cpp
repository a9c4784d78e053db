/*
 * Native bodies behind the scorer's reflected functions: AddScore adds to Score, records the
 * reason and broadcasts the new total, and HandleScoreChanged records score:reason text.
 */
#include "ReflectionTestTypes.h"

int32 UTestScorer::AddScore(int32 Points, const FString& Reason)
{
	Score += Points;
	Heard.Add(Reason);
	OnScoreChanged.Broadcast(Score, Reason);
	return Score;
}

int32 UTestScorer::Twice(int32 Value)
{
	return 2 * Value;
}

FString UTestScorer::Describe_Implementation(bool bLoud)
{
	return bLoud ? FString(TEXT("NATIVE")) : FString(TEXT("native"));
}

int32 UTestScorer::Poke_Implementation(int32 Strength)
{
	return Strength + 1;
}

void UTestScorer::HandleScoreChanged(int32 NewScore, const FString& Reason)
{
	Heard.Add(FString::Printf(TEXT("%d:%s"), NewScore, *Reason));
}
