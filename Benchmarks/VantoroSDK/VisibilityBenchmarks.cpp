// One exposure measurement of a banner and of a branded object in a scene of 50 walls, beside the bare engine work
// it is made of (four visibility traces and eight projections); and the choice of a mesh's sample points beside one
// plain pass over its vertices.
#include "EngineHost.h"
#include "HostScene.h"

#include "CollisionQueryParams.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/BannerVisibilityComponent.h"
#include "Components/BrandedObjectVisibilityComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/Paths.h"
#include "ProceduralMeshComponent.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

/** The sampling is protected; the benchmark reaches it as the tests do. */
struct FVisibilityComponentTestAccess
{
	static TArray<FVector> SamplePointsOnMesh(UVisibilityComponentBase& Component, UProceduralMeshComponent* Mesh,
											  int32 NumPoints)
	{
		return Component.SamplePointsOnMesh(Mesh, NumPoints);
	}
};

namespace
{
/**
 * A game on a project whose service endpoint refuses connections at once (so the subsystem's configuration request
 * leaves the machine for nowhere), with 50 walls around the scene, off the lines of sight: every trace still tests
 * them all. The camera looks along -X from (300, 0, 0) at a 100 x 100 banner at the origin and at a cube beside it.
 */
class FBenchmarkScene
{
public:
	FBenchmarkScene()
	{
		std::string Template = (std::filesystem::temp_directory_path() / "VisibilityBenchmarksXXXXXX").string();
		Folder = mkdtemp(Template.data());
		std::filesystem::create_directories(Folder / "Config");
		std::ofstream(Folder / "Config" / "DefaultGame.ini")
			<< "[VantoroSDK]\nProductionEndpoint=http://127.0.0.1:9/graphql\n";
		FEngineHostSettings Settings;
		Settings.ProjectDir = FString(UTF8_TO_TCHAR((Folder.string() + "/").c_str()));
		Settings.GarbageCollectionIntervalSeconds = 0.f;
		Host = std::make_unique<FEngineHost>(Settings);
		Scene = std::make_unique<FHostScene>(*Host);
		Host->BeginPlay();
		LogTemp.SetVerbosity(ELogVerbosity::Error);

		for (int32 Index = 0; Index < 50; ++Index)
		{
			const double Angle = 2.0 * UE_DOUBLE_PI * Index / 50.0;
			Scene->AddWall(FVector(300.0 + 2000.0 * std::cos(Angle), 2000.0 * std::sin(Angle), 0.0),
						   FVector(50.0, 50.0, 200.0));
		}

		BannerActor = SpawnMesh(FVector::ZeroVector, {FVector(0.0, -50.0, -50.0), FVector(0.0, 50.0, -50.0),
													  FVector(0.0, 50.0, 50.0), FVector(0.0, -50.0, 50.0)});
		Banner = NewObject<UBannerVisibilityComponent>(BannerActor);
		Banner->RegisterComponent();

		TArray<FVector> Cube;
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			Cube.Add(FVector((Corner & 1) ? 25.0 : -25.0, (Corner & 2) ? 25.0 : -25.0, (Corner & 4) ? 25.0 : -25.0));
		}
		CubeActor = SpawnMesh(FVector(100.0, 80.0, 0.0), Cube);
		Object = NewObject<UBrandedObjectVisibilityComponent>(CubeActor);
		Object->RegisterComponent();
		// Without a configuration no timer runs, but the sample points and corners are taken all the same.
		Object->StartTrackingVisibility(TEXT("benchmark"));

		Scene->PlaceCamera(FVector(300.0, 0.0, 0.0), FRotator(0.0, 180.0, 0.0), 90.f);
	}

	~FBenchmarkScene()
	{
		LogTemp.SetVerbosity(ELogVerbosity::Log);
		Scene.reset();
		Host.reset();
		std::filesystem::remove_all(Folder);
	}

	AActor* SpawnMesh(const FVector& Location, const TArray<FVector>& Vertices)
	{
		AActor* Actor = Scene->SpawnActor<AActor>(Location);
		UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Actor);
		Actor->SetRootComponent(Mesh);
		Mesh->RegisterComponent();
		Actor->SetActorTransform(FTransform(FRotator::ZeroRotator, Location));
		TArray<int32> Triangles;
		for (int32 Index = 2; Index < Vertices.Num(); ++Index)
		{
			Triangles.Append({0, Index - 1, Index});
		}
		Mesh->CreateMeshSection_LinearColor(0, Vertices, Triangles, {}, {}, {}, {}, true);
		return Actor;
	}

	/** What a measurement costs at least: four traces from the camera, eight corners projected. */
	bool BareTracesAndProjections(const AActor* Ignored, const TArray<FVector>& TraceTargets,
								  const TArray<FVector>& Corners) const
	{
		APlayerController* Player = Host->GetPlayerController();
		const FVector Camera = Player->PlayerCameraManager->GetCameraLocation();
		const FCollisionQueryParams Params(NAME_None, true, Ignored);
		bool bAny = false;
		for (const FVector& Target : TraceTargets)
		{
			FHitResult Hit;
			bAny |= Host->GetWorld()->LineTraceSingleByChannel(Hit, Camera, Target, ECC_Visibility, Params);
		}
		for (const FVector& Corner : Corners)
		{
			FVector2D Screen;
			bAny |= UGameplayStatics::ProjectWorldToScreen(Player, Corner, Screen, false);
		}
		return bAny;
	}

	std::filesystem::path Folder;
	std::unique_ptr<FEngineHost> Host;
	std::unique_ptr<FHostScene> Scene;
	AActor* BannerActor = nullptr;
	UBannerVisibilityComponent* Banner = nullptr;
	AActor* CubeActor = nullptr;
	UBrandedObjectVisibilityComponent* Object = nullptr;
};

FBenchmarkScene& Scene()
{
	static FBenchmarkScene Instance;
	return Instance;
}

TArray<FVector> BoundsCorners(const AActor* Actor)
{
	const FBoxSphereBounds& Bounds = Actor->GetRootComponent()->Bounds;
	TArray<FVector> Corners;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Corners.Add(Bounds.Origin + Bounds.BoxExtent * FVector((Corner & 1) ? 1.0 : -1.0, (Corner & 2) ? 1.0 : -1.0,
															   (Corner & 4) ? 1.0 : -1.0));
	}
	return Corners;
}

/**
 * Every measurement here records a sample; a game hands its record over when the ad stops showing. So that a long
 * run does not measure an ever larger record, it is handed over, untimed, every 1024 samples.
 */
void HandOverNowAndThen(benchmark::State& State, UVisibilityComponentBase& Component, int32 Samples)
{
	if (Samples >= 1024)
	{
		State.PauseTiming();
		Component.StopTrackingVisibility();
		State.ResumeTiming();
	}
}

void BM_BannerCalculateVisibility(benchmark::State& State)
{
	UBannerVisibilityComponent* Banner = Scene().Banner;
	for (auto _ : State)
	{
		Banner->CalculateVisibility();
		benchmark::DoNotOptimize(Banner->GetScreenCoveragePercentage());
		HandOverNowAndThen(State, *Banner, Banner->GetAdEngagementInput().data.Num());
	}
	State.counters["coverage"] = Banner->GetScreenCoveragePercentage();
}
BENCHMARK(BM_BannerCalculateVisibility);

void BM_BannerBareTracesAndProjections(benchmark::State& State)
{
	const TArray<FVector> Corners = BoundsCorners(Scene().BannerActor);
	const TArray<FVector> FaceCorners = {Corners[0], Corners[2], Corners[4], Corners[6]};
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Scene().BareTracesAndProjections(Scene().BannerActor, FaceCorners, Corners));
	}
}
BENCHMARK(BM_BannerBareTracesAndProjections);

void BM_BrandedObjectCalculateVisibility(benchmark::State& State)
{
	UBrandedObjectVisibilityComponent* Object = Scene().Object;
	// The timer calls it through the base, where it is public.
	UVisibilityComponentBase* Measured = Object;
	for (auto _ : State)
	{
		Measured->CalculateVisibility();
		benchmark::DoNotOptimize(Object->GetScreenCoveragePercentage());
		HandOverNowAndThen(State, *Object, Object->GetBrandedObjectEngagementInput().data.Num());
	}
	State.counters["coverage"] = Object->GetScreenCoveragePercentage();
}
BENCHMARK(BM_BrandedObjectCalculateVisibility);

void BM_BrandedObjectBareTracesAndProjections(benchmark::State& State)
{
	// Four sample points traced, the most a measurement traces; one when the first point is seen, as here.
	const TArray<FVector> Corners = BoundsCorners(Scene().CubeActor);
	const TArray<FVector> Points = {Corners[0], Corners[7], Corners[1], Corners[2]};
	const TArray<FVector> Traced(Points.GetData(), static_cast<int32>(State.range(0)));
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(Scene().BareTracesAndProjections(Scene().CubeActor, Traced, Corners));
	}
}
BENCHMARK(BM_BrandedObjectBareTracesAndProjections)->Arg(4)->Arg(1);

/** A mesh of 100,000 vertices on a sphere of radius 100, in the benchmark scene. */
UProceduralMeshComponent* LargeMesh()
{
	static UProceduralMeshComponent* Mesh = []
	{
		TArray<FVector> Vertices;
		const int32 Count = 100000;
		Vertices.Reserve(Count);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// A Fibonacci spiral: evenly spread, no two vertices alike.
			const double Z = 1.0 - 2.0 * (Index + 0.5) / Count;
			const double Radius = std::sqrt(1.0 - Z * Z);
			const double Turn = Index * 2.399963229728653;
			Vertices.Add(FVector(Radius * std::cos(Turn), Radius * std::sin(Turn), Z) * 100.0);
		}
		AActor* Actor = Scene().Scene->SpawnActor<AActor>(FVector(0.0, 0.0, 5000.0));
		UProceduralMeshComponent* Large = NewObject<UProceduralMeshComponent>(Actor);
		Actor->SetRootComponent(Large);
		Large->RegisterComponent();
		Large->CreateMeshSection_LinearColor(0, Vertices, {}, {}, {}, {}, {}, false);
		return Large;
	}();
	return Mesh;
}

void BM_SamplePointsOnMesh100k(benchmark::State& State)
{
	UProceduralMeshComponent* Mesh = LargeMesh();
	for (auto _ : State)
	{
		benchmark::DoNotOptimize(FVisibilityComponentTestAccess::SamplePointsOnMesh(*Scene().Object, Mesh, 4));
	}
}
BENCHMARK(BM_SamplePointsOnMesh100k)->Unit(benchmark::kMicrosecond);

void BM_PlainPassOver100kVertices(benchmark::State& State)
{
	// One plain pass, the unit of the sampling's work: each vertex's squared distance to a point.
	UProceduralMeshComponent* Mesh = LargeMesh();
	const FVector Corner = Mesh->Bounds.Origin - Mesh->Bounds.BoxExtent;
	for (auto _ : State)
	{
		double Sum = 0.0;
		for (const FProcMeshVertex& Vertex : Mesh->GetProcMeshSection(0)->ProcVertexBuffer)
		{
			Sum += FVector::DistSquared(Vertex.Position, Corner);
		}
		benchmark::DoNotOptimize(Sum);
	}
}
BENCHMARK(BM_PlainPassOver100kVertices)->Unit(benchmark::kMicrosecond);
} // namespace
