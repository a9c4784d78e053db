#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"
#include "ProceduralMeshComponent.generated.h"

/** The tangent of a vertex: its X direction, and whether its Y direction is flipped. */
struct FProcMeshTangent
{
	FVector TangentX = FVector(1.0, 0.0, 0.0);
	bool bFlipTangentY = false;

	FProcMeshTangent() = default;
	FProcMeshTangent(float X, float Y, float Z) : TangentX(X, Y, Z) {}
	FProcMeshTangent(FVector InTangentX, bool bInFlipTangentY) : TangentX(InTangentX), bFlipTangentY(bInFlipTangentY) {}
};

/** One vertex of a procedural mesh section, in the component's space. */
struct FProcMeshVertex
{
	FVector Position = FVector::ZeroVector;
	FVector Normal = FVector(0.0, 0.0, 1.0);
	FProcMeshTangent Tangent;
	FColor Color = FColor(255, 255, 255);
	FVector2D UV0 = FVector2D::ZeroVector;
	FVector2D UV1 = FVector2D::ZeroVector;
	FVector2D UV2 = FVector2D::ZeroVector;
	FVector2D UV3 = FVector2D::ZeroVector;
};

/** One section of a procedural mesh: vertices, triangles (three indices each) and their local bounds. */
struct FProcMeshSection
{
	TArray<FProcMeshVertex> ProcVertexBuffer;
	TArray<uint32> ProcIndexBuffer;
	/** The box around the vertices; invalid (IsValid 0) without vertices. */
	FBox SectionLocalBox;
	/** The triangles take part in traces. */
	bool bEnableCollision = false;
	bool bSectionVisible = true;

	void Reset() { *this = FProcMeshSection(); }
};

/**
 * A mesh built at run time from sections of triangles, each drawn with its material slot. Its bounds hold every
 * section's vertices. Sections made with collision block traces triangle by triangle, from both sides, as the
 * engine's complex collision answers traces against procedural meshes.
 */
UCLASS(ClassGroup = (Rendering), meta = (BlueprintSpawnableComponent))
class UProceduralMeshComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	UProceduralMeshComponent();

	/**
	 * Makes section SectionIndex from the arrays, replacing one there. Per-vertex arrays (normals, UVs,
	 * colours, tangents) are used only when they have one entry per vertex; otherwise the vertices get the
	 * defaults: normal +Z, UV (0, 0), white, tangent +X. Triangle indices past a whole triangle are dropped and
	 * the others clamped to the vertices. Colours become 8 bits, sRGB-encoded when bSRGBConversion.
	 */
	void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
									   const TArray<int32>& Triangles, const TArray<FVector>& Normals,
									   const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors,
									   const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision,
									   bool bSRGBConversion = false);
	void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
									   const TArray<int32>& Triangles, const TArray<FVector>& Normals,
									   const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1,
									   const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3,
									   const TArray<FLinearColor>& VertexColors,
									   const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision,
									   bool bSRGBConversion = false);

	/** Removes every section; the bounds shrink to a point at the component. */
	void ClearAllMeshSections();

	/** The section at SectionIndex; null past the last section. */
	FProcMeshSection* GetProcMeshSection(int32 SectionIndex);
	int32 GetNumSections() const { return ProcMeshSections.Num(); }

	/** One material slot per section. */
	virtual int32 GetNumMaterials() const override { return ProcMeshSections.Num(); }

	/** The sections' box under LocalToWorld; zero-sized at the component's origin without vertices. */
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

	/** The nearest triangle of a section with collision that the segment crosses, in world space. */
	virtual bool LineTraceComponent(FHitResult& OutHit, const FVector Start, const FVector End,
									const FCollisionQueryParams& Params) override;

private:
	/** Recomputes the local bounds from the sections, then the world bounds. */
	void UpdateLocalBounds();

	TArray<FProcMeshSection> ProcMeshSections;
	FBoxSphereBounds LocalBounds = FBoxSphereBounds(FVector::ZeroVector, FVector::ZeroVector, 0.0);
};
