/*
 * Builds a procedural mesh section from parsed OBJ text and checks it bit for bit against
 * OBJReference::Weld. The fixture creates one rooted UProceduralMeshComponent per test and
 * releases it at teardown. Build parses, builds section 0, reads it back, compares it with the
 * reference and returns the built arrays, which the tests then check for counts and values.
 */
#include "Misc/OutputDeviceCapture.h"
#include "OBJTestSupport.h"
#include "UObject/UObjectGlobals.h"

namespace
{
class OBJMeshTest : public testing::Test
{
protected:
	OBJMeshTest()
	{
		Mesh = NewObject<UProceduralMeshComponent>();
		// Rooting keeps the component from being collected while the test holds only a raw pointer
		// to it.
		Mesh->AddToRoot();
	}
	~OBJMeshTest() override
	{
		Mesh->RemoveFromRoot();
		// Collecting right after unrooting frees the component before the next test.
		CollectGarbage();
	}

	/** Parses the text, builds the mesh, and checks it against the reference builder. */
	OBJReference::FMesh Build(const char* Text)
	{
		FOBJData Data;
		OBJLoader::LoadOBJFromMemory(OBJTest::FromUtf8(Text), Data);
		OBJLoader::CreateMeshFromOBJData(Data, Mesh);
		OBJReference::FMesh Reference;
		OBJReference::Weld(Data, Reference);
		const OBJReference::FMesh Built = OBJTest::ReadSection(Mesh);
		OBJTest::ExpectSameMesh(Built, Reference);
		return Built;
	}

	UProceduralMeshComponent* Mesh = nullptr;
};

const char* const CubeModel = "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
							  "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
							  "f 1//1 4//1 3//1 2//1\nf 5//2 6//2 7//2 8//2\nf 1//3 2//3 6//3 5//3\n"
							  "f 4//4 8//4 7//4 3//4\nf 1//5 5//5 8//5 4//5\nf 2//6 3//6 7//6 6//6\n";

// Each of the 6 quads pairs its 4 positions with its own normal, so it has 4 distinct triples: 6 *
// 4 = 24 vertices. Each quad fans into 2 triangles: 12 * 3 = 36 indices.
TEST_F(OBJMeshTest, CubeWithFaceNormalsWeldsTo24Vertices)
{
	const OBJReference::FMesh Built = Build(CubeModel);
	EXPECT_EQ(Built.Vertices.Num(), 24);
	EXPECT_EQ(Built.Triangles.Num(), 36);
}

// The first face creates vertices 0, 1 and 2. The second reuses 2 and 0 and adds 4/2 as vertex 3.
// The third adds 2/2 as vertex 4, because its texture coordinate differs from 2/1. Vertex 0 is
// position 3 with Y and Z swapped, and V is flipped, so 0.75 becomes 0.25.
TEST_F(OBJMeshTest, EqualTriplesShareAVertexInOrderOfFirstUse)
{
	const OBJReference::FMesh Built =
		Build("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0.25 0.75\nvt 1 1\nf 3/1 1/1 2/1\nf 2/1 4/2 3/1\nf 2/2 4/2 3/1");
	EXPECT_EQ(Built.Triangles, (TArray<int32>{0, 1, 2, 2, 3, 0, 4, 3, 0}));
	ASSERT_EQ(Built.Vertices.Num(), 5);
	EXPECT_EQ(Built.Vertices[0], FVector(0, 0, 1));
	EXPECT_EQ(Built.Vertices[4], FVector(1, 0, 0));
	EXPECT_EQ(Built.UVs[0], FVector2D(0.25, 0.25));
	EXPECT_EQ(Built.UVs[3], FVector2D(1, 0));
}

TEST_F(OBJMeshTest, CornersWithoutUsableTexCoordOrNormalGetTheDefaults)
{
	// A missing field, an index past the end (5, 7) and a negative index that counts back past the
	// start (-9) all fall back to UV (0, 0) and normal (0, 0, 1).
	const OBJReference::FMesh Built = Build("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 1 1\nvn 1 0 0\nf 1 2/5/7 3/-9/-9\n");
	ASSERT_EQ(Built.Vertices.Num(), 3);
	for (int32 Vertex = 0; Vertex < 3; ++Vertex)
	{
		EXPECT_EQ(Built.UVs[Vertex], FVector2D(0, 0));
		EXPECT_EQ(Built.Normals[Vertex], FVector(0, 0, 1));
	}
}

TEST_F(OBJMeshTest, TrianglesNamingAMissingPositionAreSkippedWithOneWarning)
{
	FOutputDeviceCapture Log;
	// With 3 positions, "4" is past the end, "0" resolves to -1 and "-5" to -2, so those three
	// faces are skipped. "f 3 2 1" reuses vertices 2, 1 and 0.
	const OBJReference::FMesh Built = Build("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 4\nf 0 1 2\nf 3 2 1\nf -5 1 2");
	EXPECT_EQ(Built.Triangles, (TArray<int32>{0, 1, 2, 2, 1, 0}));
	int32 Warnings = 0;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		Warnings += Line.Category == FName(TEXT("LogTemp")) && Line.Verbosity == ELogVerbosity::Warning;
	}
	EXPECT_EQ(Warnings, 1);
	EXPECT_TRUE(Log.Contains(TEXT("LogTemp"), ELogVerbosity::Warning,
							 TEXT("Skipped 3 triangles of the OBJ model that name a position it does not have.")));
}

TEST_F(OBJMeshTest, EmptyModelBuildsAnEmptySectionInPlaceOfTheOldOne)
{
	// Building the cube first shows that the empty model replaces an existing section rather than
	// leaving it in place.
	Build(CubeModel);
	const OBJReference::FMesh Built = Build("");
	EXPECT_EQ(Built.Vertices.Num(), 0);
	EXPECT_EQ(Built.Triangles.Num(), 0);
}

TEST_F(OBJMeshTest, GeneratedModelsWeldLikeTheReference)
{
	// Fixed seeds give the same 30 texts on every run.
	for (uint32 Seed = 200; Seed < 230; ++Seed)
	{
		SCOPED_TRACE(testing::Message() << "seed " << Seed);
		Build(OBJTest::GenerateModel(Seed, 300).c_str());
	}
}
} // namespace
