/*
 * Checks the procedural mesh component. The tests cover how CreateMeshSection_LinearColor stores
 * vertices, indices and per-vertex attributes, how sections are replaced and padded, how bounds
 * follow sections and the transform, how line traces meet colliding sections, and how material
 * slots keep materials alive. For each test the ProceduralMeshTest fixture creates a rooted game
 * world with one actor whose root is a mesh at (100, 0, 0), and tears the world down afterwards.
 * Tests build meshes with CreateQuad from the shared FQuad data and query the world with Trace on
 * the visibility channel.
 */
#include "ProceduralMeshComponent.h"

#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"

#include <gtest/gtest.h>

namespace
{
/** The banner quad of a 300 x 250 ad: 30 wide along Y, 25 high along Z, in the component's YZ plane. */
struct FQuad
{
	// The vertices run lower left, lower right, upper right, upper left in (Y, Z). The half-sizes
	// are therefore 15 and 12.5, and the local box is centred on the origin.
	TArray<FVector> Vertices = {FVector(0.0, -15.0, -12.5), FVector(0.0, 15.0, -12.5), FVector(0.0, 15.0, 12.5),
								FVector(0.0, -15.0, 12.5)};
	// Triangle 0 is vertices 0, 2, 1, the half below the diagonal from lower left to upper right.
	// Triangle 1 is 0, 3, 2, the half above it. The trace test's face indices depend on this
	// order.
	TArray<int32> Triangles = {0, 2, 1, 0, 3, 2};
	// These are stored as given. The trace hit normals are (-1, 0, 0) and (1, 0, 0), so traces do
	// not use these normals.
	TArray<FVector> Normals = {FVector(0.0, 0.0, 1.0), FVector(0.0, 0.0, 1.0), FVector(0.0, 0.0, 1.0),
							   FVector(0.0, 0.0, 1.0)};
	TArray<FVector2D> UV0 = {FVector2D(1.0, 1.0), FVector2D(0.0, 1.0), FVector2D(0.0, 0.0), FVector2D(1.0, 0.0)};
};

/** A world with one actor whose root is a procedural mesh at (100, 0, 0). */
class ProceduralMeshTest : public testing::Test
{
protected:
	ProceduralMeshTest()
	{
		// The world is rooted so that CollectGarbage calls inside tests cannot free it while the
		// fixture holds a raw pointer.
		World = UWorld::CreateWorld(EWorldType::Game, false);
		World->AddToRoot();
		Actor = SpawnMeshActor(FVector(100.0, 0.0, 0.0), Mesh);
	}

	~ProceduralMeshTest() override
	{
		// Unrooting comes first so that the collection after DestroyWorld can free the world and
		// everything spawned in it.
		World->RemoveFromRoot();
		World->DestroyWorld(false);
		CollectGarbage();
	}

	// Creates the mesh with the actor as outer, makes it the root and registers it so it takes
	// part in bounds and traces. The location is then set on the component itself so the mesh sits
	// at Location. OutMesh is written through the reference so the caller gets both the actor and
	// the mesh.
	AActor* SpawnMeshActor(const FVector& Location, UProceduralMeshComponent*& OutMesh)
	{
		AActor* NewActor = World->SpawnActor<AActor>(Location, FRotator::ZeroRotator);
		OutMesh = NewObject<UProceduralMeshComponent>(NewActor);
		NewActor->SetRootComponent(OutMesh);
		OutMesh->RegisterComponent();
		OutMesh->SetWorldLocation(Location);
		return NewActor;
	}

	// No colours or tangents are passed, so the section takes the defaults the first test checks:
	// white vertices and a (1, 0, 0) tangent.
	void CreateQuad(UProceduralMeshComponent* Target, int32 SectionIndex, bool bCreateCollision)
	{
		Target->CreateMeshSection_LinearColor(SectionIndex, Quad.Vertices, Quad.Triangles, Quad.Normals, Quad.UV0,
											  TArray<FLinearColor>(), TArray<FProcMeshTangent>(), bCreateCollision);
	}

	// Uses the default query parameters unless Params is passed, for example to ignore actors.
	bool Trace(FHitResult& Hit, const FVector& Start, const FVector& End,
			   const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const
	{
		return World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params);
	}

	FQuad Quad;
	UWorld* World = nullptr;
	AActor* Actor = nullptr;
	// Set by SpawnMeshActor in the constructor through its reference parameter.
	UProceduralMeshComponent* Mesh = nullptr;
};

// Compares each component within Tolerance, since rotated and scaled positions carry
// floating-point error.
void ExpectVectorNear(const FVector& Actual, const FVector& Expected, double Tolerance = 1e-9)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}
} // namespace

TEST_F(ProceduralMeshTest, SectionKeepsTheGivenVerticesAndTriangles)
{
	// Before any section exists, index 0 is out of range and yields null rather than an empty
	// section.
	EXPECT_EQ(Mesh->GetNumSections(), 0);
	EXPECT_EQ(Mesh->GetProcMeshSection(0), nullptr);
	CreateQuad(Mesh, 0, true);

	ASSERT_EQ(Mesh->GetNumSections(), 1);
	// Each section brings one material slot.
	EXPECT_EQ(Mesh->GetNumMaterials(), 1);
	// Indices past the end and negative indices both return null.
	EXPECT_EQ(Mesh->GetProcMeshSection(1), nullptr);
	EXPECT_EQ(Mesh->GetProcMeshSection(-1), nullptr);
	const FProcMeshSection* Section = Mesh->GetProcMeshSection(0);
	ASSERT_NE(Section, nullptr);
	ASSERT_EQ(Section->ProcVertexBuffer.Num(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		SCOPED_TRACE(Index);
		const FProcMeshVertex& Vertex = Section->ProcVertexBuffer[Index];
		EXPECT_EQ(Vertex.Position, Quad.Vertices[Index]);
		EXPECT_EQ(Vertex.Normal, Quad.Normals[Index]);
		EXPECT_EQ(Vertex.UV0, Quad.UV0[Index]);
		EXPECT_EQ(Vertex.UV1, FVector2D::ZeroVector);
		EXPECT_EQ(Vertex.Color, FColor(255, 255, 255, 255)) << "no colours given: white";
		// No tangents were passed, so each vertex gets the default tangent along X.
		EXPECT_EQ(Vertex.Tangent.TangentX, FVector(1.0, 0.0, 0.0));
	}
	EXPECT_EQ(Section->ProcIndexBuffer, (TArray<uint32>{0, 2, 1, 0, 3, 2}));
	EXPECT_TRUE(Section->bEnableCollision);
	// The local box is the span of the four positions. X is 0 on both sides because the quad is
	// flat.
	EXPECT_TRUE(Section->SectionLocalBox.IsValid);
	EXPECT_EQ(Section->SectionLocalBox.Min, FVector(0.0, -15.0, -12.5));
	EXPECT_EQ(Section->SectionLocalBox.Max, FVector(0.0, 15.0, 12.5));
	// Creating a section marks the render state dirty.
	EXPECT_TRUE(Mesh->IsRenderStateDirty());
}

TEST_F(ProceduralMeshTest, PerVertexArraysApplyOnlyWithOneEntryPerVertex)
{
	const TArray<FVector> Vertices = {FVector(0.0, 0.0, 0.0), FVector(0.0, 10.0, 0.0), FVector(0.0, 0.0, 10.0)};
	const TArray<FVector2D> UV1 = {FVector2D(0.1, 0.2), FVector2D(0.3, 0.4), FVector2D(0.5, 0.6)};
	const TArray<FVector2D> UV3 = {FVector2D(0.7, 0.8), FVector2D(0.9, 1.0), FVector2D(1.1, 1.2)};
	const FLinearColor Grey(0.5f, 0.5f, 0.5f, 1.f);
	const TArray<FLinearColor> Greys = {Grey, Grey, Grey};
	const FProcMeshTangent Tangent(FVector(0.0, 1.0, 0.0), true);
	const TArray<FProcMeshTangent> Tangents = {Tangent, Tangent, Tangent};
	// Two normals for three vertices, an unfinished fourth triangle index and one out of range.
	Mesh->CreateMeshSection_LinearColor(0, Vertices, {0, 1, 7, 2}, {FVector(1.0, 0.0, 0.0), FVector(1.0, 0.0, 0.0)},
										TArray<FVector2D>(), UV1, TArray<FVector2D>(), UV3, Greys, Tangents, false,
										true);
	// The last two arguments are the collision flag and the colour-conversion flag. This section
	// passes false for conversion and section 0 passes true, and the checks below show grey 0.5
	// stored as 127 here and 188 there.
	Mesh->CreateMeshSection_LinearColor(1, Vertices, {0, 1, 2}, TArray<FVector>(), TArray<FVector2D>(), Greys,
										TArray<FProcMeshTangent>(), false, false);

	const FProcMeshSection& Converted = *Mesh->GetProcMeshSection(0);
	// The index list {0, 1, 7, 2} yields a single triangle, which is expected to be stored as {0,
	// 1, 2}.
	EXPECT_EQ(Converted.ProcIndexBuffer, (TArray<uint32>{0, 1, 2}));
	for (int32 Index = 0; Index < 3; ++Index)
	{
		SCOPED_TRACE(Index);
		const FProcMeshVertex& Vertex = Converted.ProcVertexBuffer[Index];
		// Two normals for three vertices do not apply, so every vertex keeps the default (0, 0,
		// 1). The empty UV0 and UV2 arrays leave zeros, while UV1, UV3, colours and tangents have
		// one entry per vertex and are copied.
		EXPECT_EQ(Vertex.Normal, FVector(0.0, 0.0, 1.0));
		EXPECT_EQ(Vertex.UV0, FVector2D::ZeroVector);
		EXPECT_EQ(Vertex.UV1, UV1[Index]);
		EXPECT_EQ(Vertex.UV2, FVector2D::ZeroVector);
		EXPECT_EQ(Vertex.UV3, UV3[Index]);
		EXPECT_EQ(Vertex.Color, FColor(188, 188, 188, 255)) << "sRGB-encoded";
		EXPECT_EQ(Vertex.Tangent.TangentX, FVector(0.0, 1.0, 0.0));
		EXPECT_TRUE(Vertex.Tangent.bFlipTangentY);
		EXPECT_EQ(Mesh->GetProcMeshSection(1)->ProcVertexBuffer[Index].Color, FColor(127, 127, 127, 255))
			<< "kept linear";
	}
	// The create call for this section turned collision off.
	EXPECT_FALSE(Converted.bEnableCollision);
}

TEST_F(ProceduralMeshTest, ANewSectionReplacesTheOneAtItsIndex)
{
	CreateQuad(Mesh, 0, true);
	UMaterial* Material = NewObject<UMaterial>();
	Mesh->SetMaterial(0, UMaterialInstanceDynamic::Create(Material, Actor));
	// The bounds of the quad alone are kept here to show that they change once the section is
	// replaced.
	const FBoxSphereBounds QuadBounds = Mesh->Bounds;

	const TArray<FVector> Triangle = {FVector(0.0, 0.0, 0.0), FVector(0.0, 5.0, 0.0), FVector(0.0, 0.0, 5.0)};
	// Using index 0 again replaces the quad instead of adding a section.
	Mesh->CreateMeshSection_LinearColor(0, Triangle, {0, 1, 2}, TArray<FVector>(), TArray<FVector2D>(),
										TArray<FLinearColor>(), TArray<FProcMeshTangent>(), false);

	ASSERT_EQ(Mesh->GetNumSections(), 1);
	const FProcMeshSection& Section = *Mesh->GetProcMeshSection(0);
	ASSERT_EQ(Section.ProcVertexBuffer.Num(), 3);
	EXPECT_EQ(Section.ProcVertexBuffer[1].Position, FVector(0.0, 5.0, 0.0));
	EXPECT_EQ(Section.ProcIndexBuffer.Num(), 3);
	EXPECT_FALSE(Section.bEnableCollision);
	EXPECT_NE(Mesh->Bounds.BoxExtent, QuadBounds.BoxExtent);
	// The triangle spans Y and Z from 0 to 5, so its box centre is (0, 2.5, 2.5) locally and (100,
	// 2.5, 2.5) in the world.
	ExpectVectorNear(Mesh->Bounds.Origin, FVector(100.0, 2.5, 2.5));
	EXPECT_NE(Mesh->GetMaterial(0), nullptr) << "the material slot outlives the section";

	// A section further on leaves empty sections before it.
	CreateQuad(Mesh, 2, true);
	// Creating index 2 while only index 0 exists fills index 1 with an empty section, giving 3
	// sections.
	EXPECT_EQ(Mesh->GetNumSections(), 3);
	ASSERT_NE(Mesh->GetProcMeshSection(1), nullptr);
	EXPECT_TRUE(Mesh->GetProcMeshSection(1)->ProcVertexBuffer.IsEmpty());
}

TEST_F(ProceduralMeshTest, BoundsFollowTheSectionsAndTheTransform)
{
	// With no sections, the box has zero size and sits at the component's location.
	EXPECT_EQ(Mesh->Bounds.BoxExtent, FVector::ZeroVector) << "an empty mesh has zero size";
	EXPECT_EQ(Mesh->Bounds.Origin, FVector(100.0, 0.0, 0.0));

	CreateQuad(Mesh, 0, true);
	EXPECT_EQ(Mesh->Bounds.Origin, FVector(100.0, 0.0, 0.0));
	EXPECT_EQ(Mesh->Bounds.BoxExtent, FVector(0.0, 15.0, 12.5));
	// The local bounds are centred on the component's origin with the quad's half-sizes.
	const FBoxSphereBounds Local = Mesh->GetLocalBounds();
	EXPECT_EQ(Local.Origin, FVector::ZeroVector);
	EXPECT_EQ(Local.BoxExtent, FVector(0.0, 15.0, 12.5));

	// Turned a quarter around Z and doubled, the quad spans X in the world.
	Mesh->SetWorldLocation(FVector(0.0, 50.0, 10.0));
	Mesh->SetWorldRotation(FRotator(0.0, 90.0, 0.0));
	Mesh->SetRelativeScale3D(FVector(2.0, 2.0, 2.0));
	ExpectVectorNear(Mesh->Bounds.Origin, FVector(0.0, 50.0, 10.0));
	// Yaw 90 carries the local Y half-size 15 onto world X, and scale 2 doubles it to 30. Z goes
	// from 12.5 to 25, and the flat local X side becomes world Y with size 0.
	ExpectVectorNear(Mesh->Bounds.BoxExtent, FVector(30.0, 0.0, 25.0));
	EXPECT_EQ(Mesh->GetLocalBounds().BoxExtent, FVector(0.0, 15.0, 12.5)) << "local bounds ignore the transform";

	// Clearing removes every section and returns the bounds to zero size at the current location.
	Mesh->ClearAllMeshSections();
	EXPECT_EQ(Mesh->GetNumSections(), 0);
	EXPECT_EQ(Mesh->GetProcMeshSection(0), nullptr);
	EXPECT_EQ(Mesh->Bounds.BoxExtent, FVector::ZeroVector);
	ExpectVectorNear(Mesh->Bounds.Origin, FVector(0.0, 50.0, 10.0));
}

TEST_F(ProceduralMeshTest, TraceHitsTheNearestCollidingTriangleFromEitherSide)
{
	CreateQuad(Mesh, 0, true);
	// Each row is one trace: whether it should hit and, if it does, where, with which normal and
	// on which triangle.
	struct FCase
	{
		const char* Name;
		FVector Start;
		FVector End;
		bool bHit;
		FVector Location;
		FVector Normal;
		int32 FaceIndex;
	};
	// Each front trace runs from x 0 to x 200 and meets the plane at x 100, giving distance 100
	// and time 100 / 200 = 0.5. The point (y 10, z -10) lies below the diagonal from (-15, -12.5)
	// to (15, 12.5), so it hits triangle 0, while (-10, 10) lies above it and hits triangle 1. The
	// normal faces the trace start, (1, 0, 0) from behind. Y 16 is past the half-width 15, x 99
	// stops short, and a trace lying in the plane never crosses it.
	const FCase Cases[] = {
		{"front, lower right triangle", FVector(0.0, 10.0, -10.0), FVector(200.0, 10.0, -10.0), true,
		 FVector(100.0, 10.0, -10.0), FVector(-1.0, 0.0, 0.0), 0},
		{"front, upper left triangle", FVector(0.0, -10.0, 10.0), FVector(200.0, -10.0, 10.0), true,
		 FVector(100.0, -10.0, 10.0), FVector(-1.0, 0.0, 0.0), 1},
		{"from behind", FVector(300.0, 0.0, 0.0), FVector(0.0, 0.0, 0.0), true, FVector(100.0, 0.0, 0.0),
		 FVector(1.0, 0.0, 0.0), 0},
		{"beside the quad", FVector(0.0, 16.0, 0.0), FVector(200.0, 16.0, 0.0), false, FVector(), FVector(), 0},
		{"stops short", FVector(0.0, 0.0, 0.0), FVector(99.0, 0.0, 0.0), false, FVector(), FVector(), 0},
		{"along the plane", FVector(100.0, -50.0, 0.0), FVector(100.0, 50.0, 0.0), false, FVector(), FVector(), 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FHitResult Hit;
		ASSERT_EQ(Trace(Hit, Case.Start, Case.End), Case.bHit);
		// A miss has no blocking hit, and the other fields are not checked.
		if (!Case.bHit)
		{
			EXPECT_FALSE(Hit.bBlockingHit);
			continue;
		}
		EXPECT_TRUE(Hit.bBlockingHit);
		EXPECT_EQ(Hit.GetActor(), Actor);
		EXPECT_EQ(Hit.GetComponent(), Mesh);
		ExpectVectorNear(Hit.Location, Case.Location);
		ExpectVectorNear(Hit.ImpactPoint, Case.Location);
		ExpectVectorNear(Hit.Normal, Case.Normal);
		EXPECT_NEAR(Hit.Distance, (Case.Location - Case.Start).Size(), 1e-3);
		EXPECT_NEAR(Hit.Time, (Case.Location - Case.Start).Size() / (Case.End - Case.Start).Size(), 1e-6);
		EXPECT_EQ(Hit.FaceIndex, Case.FaceIndex);
		// Item holds the section index, and this quad is section 0.
		EXPECT_EQ(Hit.Item, 0);
	}
}

TEST_F(ProceduralMeshTest, TraceSkipsSectionsWithoutCollisionAndIgnoredActors)
{
	UProceduralMeshComponent* FarMesh = nullptr;
	// A second mesh 50 units further along the same line stands behind the first.
	AActor* FarActor = SpawnMeshActor(FVector(150.0, 0.0, 0.0), FarMesh);
	CreateQuad(FarMesh, 0, true);
	// The near quad has no collision, so the trace passes through it.
	CreateQuad(Mesh, 0, false);

	FHitResult Hit;
	ASSERT_TRUE(Trace(Hit, FVector(0.0, 0.0, 0.0), FVector(200.0, 0.0, 0.0)));
	EXPECT_EQ(Hit.GetActor(), FarActor) << "the near quad has no collision";

	// A colliding section after the non-colliding one takes part.
	CreateQuad(Mesh, 1, true);
	ASSERT_TRUE(Trace(Hit, FVector(0.0, 0.0, 0.0), FVector(200.0, 0.0, 0.0)));
	EXPECT_EQ(Hit.GetActor(), Actor);
	EXPECT_EQ(Hit.Item, 1);
	ExpectVectorNear(Hit.Location, FVector(100.0, 0.0, 0.0));

	// The third argument ignores the near actor, so the trace reaches the far one. Ignoring both
	// leaves nothing to hit before x 200.
	FCollisionQueryParams Params(NAME_None, true, Actor);
	ASSERT_TRUE(Trace(Hit, FVector(0.0, 0.0, 0.0), FVector(200.0, 0.0, 0.0), Params));
	EXPECT_EQ(Hit.GetActor(), FarActor);
	Params.AddIgnoredActor(FarActor);
	EXPECT_FALSE(Trace(Hit, FVector(0.0, 0.0, 0.0), FVector(200.0, 0.0, 0.0), Params));
}

TEST_F(ProceduralMeshTest, TraceFollowsTheComponentWhenItMoves)
{
	CreateQuad(Mesh, 0, true);
	// Moving the component 100 along Y moves its collision with it: the line at y 0 now misses,
	// and the line at y 100 hits.
	Mesh->SetWorldLocation(FVector(100.0, 100.0, 0.0));
	FHitResult Hit;
	EXPECT_FALSE(Trace(Hit, FVector(0.0, 0.0, 0.0), FVector(200.0, 0.0, 0.0)));
	ASSERT_TRUE(Trace(Hit, FVector(0.0, 100.0, 0.0), FVector(200.0, 100.0, 0.0)));
	ExpectVectorNear(Hit.Location, FVector(100.0, 100.0, 0.0));

	// Scaled twice as large, the quad reaches y 100 + 30.
	Mesh->SetRelativeScale3D(FVector(2.0, 2.0, 2.0));
	// y 125 lies within 100 + 30 and y 131 lies beyond it, so collision follows the new scale.
	EXPECT_TRUE(Trace(Hit, FVector(0.0, 125.0, 0.0), FVector(200.0, 125.0, 0.0)));
	EXPECT_FALSE(Trace(Hit, FVector(0.0, 131.0, 0.0), FVector(200.0, 131.0, 0.0)));

	// With no sections left, there is nothing to hit.
	Mesh->ClearAllMeshSections();
	EXPECT_FALSE(Trace(Hit, FVector(0.0, 100.0, 0.0), FVector(200.0, 100.0, 0.0)));
}

TEST_F(ProceduralMeshTest, MaterialSlotsKeepTheirMaterialsAlive)
{
	CreateQuad(Mesh, 0, true);
	TWeakObjectPtr<UMaterialInstanceDynamic> Instance = UMaterialInstanceDynamic::Create(NewObject<UMaterial>(), Actor);
	Mesh->SetMaterial(0, Instance.Get());
	// A negative slot is ignored, so one override remains and slot 1 has none.
	Mesh->SetMaterial(-1, Instance.Get());
	EXPECT_EQ(Mesh->GetMaterial(0), Instance.Get());
	EXPECT_EQ(Mesh->GetMaterial(1), nullptr);
	EXPECT_EQ(Mesh->OverrideMaterials.Num(), 1);

	// The instance is held only by the mesh's override slot, so surviving this collection shows
	// that the slot keeps it alive. The instance in turn keeps its parent material.
	CollectGarbage();
	ASSERT_TRUE(Instance.IsValid());
	EXPECT_NE(Instance->Parent, nullptr) << "the parent material is referenced by the instance";

	// Clearing the slot drops the last reference, and the next collection frees the instance.
	Mesh->SetMaterial(0, nullptr);
	CollectGarbage();
	EXPECT_FALSE(Instance.IsValid());
}
