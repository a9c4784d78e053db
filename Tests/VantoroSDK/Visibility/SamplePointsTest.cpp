#include "Visibility/VisibilityTestSupport.h"

#include "Components/BrandedObjectVisibilityComponent.h"

using namespace VisibilityTest;

namespace
{
/** A sampling component and a mesh actor at (1000, 0, 0): expected points are its vertices moved there. */
class SamplePointsTest : public FVisibilityTest
{
protected:
	SamplePointsTest()
	{
		MeshActor = SpawnMeshActor(Origin, {});
		Mesh = CastChecked<UProceduralMeshComponent>(MeshActor->GetRootComponent());
		Sampler = AddComponent<UBrandedObjectVisibilityComponent>(MeshActor);
	}

	TArray<FVector> Sample(int32 NumPoints)
	{
		return FVisibilityComponentTestAccess::SamplePointsOnMesh(*Sampler, Mesh, NumPoints);
	}

	const FVector Origin = FVector(1000.0, 0.0, 0.0);
	AActor* MeshActor = nullptr;
	UProceduralMeshComponent* Mesh = nullptr;
	UBrandedObjectVisibilityComponent* Sampler = nullptr;
};

struct FSampleCase
{
	const char* Name;
	TArray<FVector> Vertices;
	int32 NumPoints;
	TArray<FVector> ExpectedCentres;
};
} // namespace

TEST_F(SamplePointsTest, PicksCornerSeedsFarthestFirstAndRefinesThemTwice)
{
	const FVector C000(-50.0, -50.0, -50.0), C100(50.0, -50.0, -50.0), C010(-50.0, 50.0, -50.0),
		C110(50.0, 50.0, -50.0), C001(-50.0, -50.0, 50.0), C101(50.0, -50.0, 50.0), C011(-50.0, 50.0, 50.0),
		C111(50.0, 50.0, 50.0);
	const FVector S00(0.0, 0.0, 0.0), S10(100.0, 0.0, 0.0), S01(0.0, 100.0, 0.0), S11(100.0, 100.0, 0.0),
		Middle(50.0, 0.0, 0.0);
	const FSampleCase Cases[] = {
		// Every corner is a vertex: after the first corner, the opposite one, then the others in corner order.
		{"cube corners", CubeVertices(50.0), 8, {C000, C111, C100, C010, C110, C001, C101, C011}},
		{"cube corners, four asked", CubeVertices(50.0), 4, {C000, C111, C100, C010}},
		// A segment: the two ends take turns; the repeated centres get no vertex and stay.
		{"two vertices", {S00, S10}, 4, {S00, S10, S00, S10}},
		// The middle vertex first joins the first corner's cluster and pulls its centre to (25, 0); the second
		// pass gives that corner to its own copy among the centres and leaves the first centre on the middle.
		{"square with an edge middle", {S00, S10, S01, S11, Middle}, 8, {Middle, S11, S10, S01, S00, S10, S01, S11}},
	};
	for (const FSampleCase& Case : Cases)
	{
		SetMeshVertices(Mesh, Case.Vertices);
		const TArray<FVector> Points = Sample(Case.NumPoints);
		ASSERT_EQ(Points.Num(), Case.ExpectedCentres.Num()) << Case.Name;
		for (int32 Index = 0; Index < Points.Num(); ++Index)
		{
			EXPECT_TRUE(Points[Index].Equals(Origin + Case.ExpectedCentres[Index], 1e-9))
				<< Case.Name << " #" << Index << ": " << Points[Index].X << ", " << Points[Index].Y << ", "
				<< Points[Index].Z;
		}
	}
}

TEST_F(SamplePointsTest, GivesAtMostEightPointsAndNoneWithoutVertices)
{
	EXPECT_TRUE(Sample(4).IsEmpty()) << "no section";
	EXPECT_TRUE(FVisibilityComponentTestAccess::SamplePointsOnMesh(*Sampler, nullptr, 4).IsEmpty());

	SetMeshVertices(Mesh, {FVector(1.0, 2.0, 3.0)});
	for (const int32 NumPoints : {4, 10})
	{
		const TArray<FVector> Points = Sample(NumPoints);
		ASSERT_EQ(Points.Num(), FMath::Min(NumPoints, 8)) << NumPoints;
		for (const FVector& Point : Points)
		{
			EXPECT_TRUE(Point.Equals(Origin + FVector(1.0, 2.0, 3.0), 1e-9)) << NumPoints;
		}
	}
	EXPECT_EQ(Sample(10).Num(), 8);
	EXPECT_TRUE(Sample(0).IsEmpty());
}
