/*
 * Builds procedural mesh sections from caller arrays into per-section vertex and index buffers,
 * keeps the component's bounds as the union of the sections' boxes, and answers line traces
 * against the triangles of sections made with collision. Every change to the sections ends with
 * UpdateLocalBounds, which reaches CalcBounds through UpdateBounds, and with MarkRenderStateDirty.
 * The trace walks each section's index buffer three indices at a time and keeps the hit with the
 * smallest segment time, testing each triangle with the Möller–Trumbore helper.
 */
#include "ProceduralMeshComponent.h"

#include "Engine/HitResult.h"

namespace
{
// Uses the array only when it has exactly one entry per vertex; a partial array, say 3 normals for
// 4 vertices, is ignored as a whole and every vertex gets Default.
template <typename T> T PerVertex(const TArray<T>& Values, int32 NumVertices, int32 Index, const T& Default)
{
	return Values.Num() == NumVertices ? Values[Index] : Default;
}

/** Where the segment Start + Time * Delta crosses the triangle, by Möller–Trumbore; false when it does not. */
bool IntersectSegmentTriangle(const FVector& Start, const FVector& Delta, const FVector& P0, const FVector& P1,
							  const FVector& P2, double& OutTime)
{
	const FVector Edge1 = P1 - P0;
	const FVector Edge2 = P2 - P0;
	const FVector PVec = Delta ^ Edge2;
	const double Det = Edge1 | PVec;
	// Relative to the lengths involved, so that the test does not depend on the scene's scale.
	const double Scale = Delta.SizeSquared() * Edge1.SizeSquared() * Edge2.SizeSquared();
	// A near-zero determinant means the segment runs parallel to the triangle's plane, or the
	// segment or triangle is degenerate, so there is no single crossing to report.
	if (Det * Det <= 1e-20 * Scale || Scale == 0.0)
	{
		return false;
	}
	const double InvDet = 1.0 / Det;
	const FVector TVec = Start - P0;
	// U and V are the barycentric weights of P1 and P2; the point is inside only while U, V and U
	// + V stay within [0, 1].
	const double U = (TVec | PVec) * InvDet;
	if (U < 0.0 || U > 1.0)
	{
		return false;
	}
	const FVector QVec = TVec ^ Edge1;
	const double V = (Delta | QVec) * InvDet;
	if (V < 0.0 || U + V > 1.0)
	{
		return false;
	}
	// Time is the fraction of Delta to the crossing. For Start (0,0,1), Delta (0,0,-2) and
	// triangle (0,0,0), (1,0,0), (0,1,0): Det = 2, U = V = 0, Time = 0.5, a hit at the origin.
	const double Time = (Edge2 | QVec) * InvDet;
	if (Time < 0.0 || Time > 1.0)
	{
		return false;
	}
	OutTime = Time;
	return true;
}
} // namespace

UProceduralMeshComponent::UProceduralMeshComponent()
{
	UpdateLocalBounds();
}

void UProceduralMeshComponent::CreateMeshSection_LinearColor(
	int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles, const TArray<FVector>& Normals,
	const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
	bool bCreateCollision, bool bSRGBConversion)
{
	const TArray<FVector2D> NoUVs;
	CreateMeshSection_LinearColor(SectionIndex, Vertices, Triangles, Normals, UV0, NoUVs, NoUVs, NoUVs, VertexColors,
								  Tangents, bCreateCollision, bSRGBConversion);
}

void UProceduralMeshComponent::CreateMeshSection_LinearColor(
	int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles, const TArray<FVector>& Normals,
	const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1, const TArray<FVector2D>& UV2,
	const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
	bool bCreateCollision, bool bSRGBConversion)
{
	checkf(SectionIndex >= 0, TEXT("%s: mesh section index %d is negative"), *GetName(), SectionIndex);
	if (SectionIndex >= ProcMeshSections.Num())
	{
		// Growing the array leaves skipped indices as empty default sections, which still count as
		// material slots; an existing section is reset, not merged.
		ProcMeshSections.SetNum(SectionIndex + 1);
	}
	FProcMeshSection& Section = ProcMeshSections[SectionIndex];
	Section.Reset();

	const int32 NumVertices = Vertices.Num();
	Section.ProcVertexBuffer.Reserve(NumVertices);
	for (int32 Index = 0; Index < NumVertices; ++Index)
	{
		FProcMeshVertex& Vertex = Section.ProcVertexBuffer.Emplace_GetRef();
		Vertex.Position = Vertices[Index];
		Vertex.Normal = PerVertex(Normals, NumVertices, Index, FVector(0.0, 0.0, 1.0));
		Vertex.UV0 = PerVertex(UV0, NumVertices, Index, FVector2D::ZeroVector);
		Vertex.UV1 = PerVertex(UV1, NumVertices, Index, FVector2D::ZeroVector);
		Vertex.UV2 = PerVertex(UV2, NumVertices, Index, FVector2D::ZeroVector);
		Vertex.UV3 = PerVertex(UV3, NumVertices, Index, FVector2D::ZeroVector);
		Vertex.Color =
			VertexColors.Num() == NumVertices ? VertexColors[Index].ToFColor(bSRGBConversion) : FColor(255, 255, 255);
		Vertex.Tangent = PerVertex(Tangents, NumVertices, Index, FProcMeshTangent());
		// With no vertices the box stays invalid and UpdateLocalBounds ignores it.
		Section.SectionLocalBox += Vertex.Position;
	}

	// Without vertices the clamp range would be [0, -1], so no triangles are kept.
	if (NumVertices > 0)
	{
		// Integer division drops a trailing partial triangle and the clamp keeps each index in the
		// vertex buffer: Triangles {0, 1, 5, -1} with 3 vertices gives {0, 1, 2}.
		const int32 NumIndices = Triangles.Num() / 3 * 3;
		Section.ProcIndexBuffer.Reserve(NumIndices);
		for (int32 Index = 0; Index < NumIndices; ++Index)
		{
			Section.ProcIndexBuffer.Add(static_cast<uint32>(FMath::Clamp(Triangles[Index], 0, NumVertices - 1)));
		}
	}
	Section.bEnableCollision = bCreateCollision;

	UpdateLocalBounds();
	MarkRenderStateDirty();
}

void UProceduralMeshComponent::ClearAllMeshSections()
{
	ProcMeshSections.Empty();
	UpdateLocalBounds();
	MarkRenderStateDirty();
}

FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex)
{
	return ProcMeshSections.IsValidIndex(SectionIndex) ? &ProcMeshSections[SectionIndex] : nullptr;
}

void UProceduralMeshComponent::UpdateLocalBounds()
{
	// A default FBox is invalid and adding an invalid section box leaves it unchanged, so empty
	// sections do not pull the bounds toward the origin.
	FBox LocalBox;
	for (const FProcMeshSection& Section : ProcMeshSections)
	{
		LocalBox += Section.SectionLocalBox;
	}
	LocalBounds =
		LocalBox.IsValid ? FBoxSphereBounds(LocalBox) : FBoxSphereBounds(FVector::ZeroVector, FVector::ZeroVector, 0.0);
	UpdateBounds();
}

FBoxSphereBounds UProceduralMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	return LocalBounds.TransformBy(LocalToWorld);
}

bool UProceduralMeshComponent::LineTraceComponent(FHitResult& OutHit, const FVector Start, const FVector End,
												  const FCollisionQueryParams&)
{
	// Triangles are moved into world space one at a time, so Start and End are tested as given.
	const FTransform& ToWorld = GetComponentTransform();
	const FVector Delta = End - Start;
	bool bFoundHit = false;
	double BestTime = 0.0;
	for (int32 SectionIndex = 0; SectionIndex < ProcMeshSections.Num(); ++SectionIndex)
	{
		const FProcMeshSection& Section = ProcMeshSections[SectionIndex];
		if (!Section.bEnableCollision)
		{
			continue;
		}
		const TArray<FProcMeshVertex>& Vertices = Section.ProcVertexBuffer;
		const TArray<uint32>& Indices = Section.ProcIndexBuffer;
		for (int32 First = 0; First + 2 < Indices.Num(); First += 3)
		{
			const FVector P0 = ToWorld.TransformPosition(Vertices[Indices[First]].Position);
			const FVector P1 = ToWorld.TransformPosition(Vertices[Indices[First + 1]].Position);
			const FVector P2 = ToWorld.TransformPosition(Vertices[Indices[First + 2]].Position);
			double Time = 0.0;
			// A triangle no nearer than the best hit is skipped; each closer hit overwrites all of
			// OutHit's fields below.
			if (!IntersectSegmentTriangle(Start, Delta, P0, P1, P2, Time) || (bFoundHit && Time >= BestTime))
			{
				continue;
			}
			bFoundHit = true;
			BestTime = Time;
			FVector Normal = ((P1 - P0) ^ (P2 - P0)).GetSafeNormal();
			if ((Normal | Delta) > 0.0)
			{
				// Either side blocks: the normal faces where the trace came from.
				Normal = -Normal;
			}
			// Distance is the segment length scaled by Time; FaceIndex counts triangles within the
			// section and Item holds the section's index.
			OutHit.Time = static_cast<float>(Time);
			OutHit.Distance = static_cast<float>(Delta.Size() * Time);
			OutHit.Location = Start + Delta * Time;
			OutHit.ImpactPoint = OutHit.Location;
			OutHit.Normal = Normal;
			OutHit.ImpactNormal = Normal;
			OutHit.FaceIndex = First / 3;
			OutHit.Item = SectionIndex;
		}
	}
	// Without a hit, OutHit is left as the caller passed it.
	if (bFoundHit)
	{
		OutHit.TraceStart = Start;
		OutHit.TraceEnd = End;
	}
	return bFoundHit;
}
