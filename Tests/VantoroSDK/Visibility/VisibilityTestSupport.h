#pragma once

#include "EngineHost.h"
#include "HostScene.h"
#include "Subsystem/SubsystemTestSupport.h"

#include "API/Data/GameAPIDataStructs.h"
#include "Components/BoxComponent.h"
#include "Components/VisibilityComponentBase.h"
#include "DrawDebugHelpers.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "HAL/IConsoleManager.h"
#include "ProceduralMeshComponent.h"
#include "VantAPISubsystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

/** Reaches the protected parts of the visibility components that the tests check directly. */
struct FVisibilityComponentTestAccess
{
	static TArray<FVector> SamplePointsOnMesh(UVisibilityComponentBase& Component, UProceduralMeshComponent* Mesh,
											  int32 NumPoints)
	{
		return Component.SamplePointsOnMesh(Mesh, NumPoints);
	}
	static bool IsPointOccluded(const UVisibilityComponentBase& Component, const FVector& Point,
								APlayerController* PlayerController)
	{
		return Component.IsPointOcludedByNonTransparentObject(Point, PlayerController);
	}
	static float VisibilityTimer(const UVisibilityComponentBase& Component) { return Component.VisibilityTimer; }
	static float RightAngleTolerance(const UVisibilityComponentBase& Component)
	{
		return Component.RightAngleTolerance;
	}
	static bool IsVisible(const UVisibilityComponentBase& Component) { return Component.bIsVisible; }
	static UProceduralMeshComponent* ProceduralMesh(const UVisibilityComponentBase& Component)
	{
		return Component.ProceduralMesh;
	}
};

namespace VisibilityTest
{
/** Sets "Debug.DrawTrackingData" for as long as it lives, then back to 0. */
class FDrawTrackingDataScope
{
public:
	explicit FDrawTrackingDataScope(int32 Value) { Variable()->Set(Value); }
	~FDrawTrackingDataScope() { Variable()->Set(0); }
	FDrawTrackingDataScope(const FDrawTrackingDataScope&) = delete;
	FDrawTrackingDataScope& operator=(const FDrawTrackingDataScope&) = delete;

	static IConsoleVariable* Variable()
	{
		IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(TEXT("Debug.DrawTrackingData"));
		check(Found != nullptr);
		return Found;
	}
};

/** The service's settings most tests track with: every 0.1 s, samples from 1 % of the screen. */
inline FGameAdvertisementConfig TrackingConfig(int32 SnippetIntervalMs = 100, int32 CoverageThreshold = 1)
{
	FGameAdvertisementConfig Config;
	Config.isEnabled = true;
	Config.snippetIntervalMs = SnippetIntervalMs;
	Config.screenCoverageThreshold = CoverageThreshold;
	Config.angleViewThreshold = 30;
	return Config;
}

/** The 4 corners of a quad in a mesh's YZ plane, which faces the mesh's +X. */
inline TArray<FVector> QuadVertices(double HalfWidth, double HalfHeight)
{
	return {FVector(0.0, -HalfWidth, -HalfHeight), FVector(0.0, HalfWidth, -HalfHeight),
			FVector(0.0, HalfWidth, HalfHeight), FVector(0.0, -HalfWidth, HalfHeight)};
}

/** The 8 corners of a cube of half-size HalfSide around the mesh's origin, X varying fastest. */
inline TArray<FVector> CubeVertices(double HalfSide)
{
	TArray<FVector> Vertices;
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		Vertices.Add(FVector((Corner & 1) ? HalfSide : -HalfSide, (Corner & 2) ? HalfSide : -HalfSide,
							 (Corner & 4) ? HalfSide : -HalfSide));
	}
	return Vertices;
}

/** Section 0 of Mesh from the vertices, one triangle fan, with collision so that traces find it. */
inline void SetMeshVertices(UProceduralMeshComponent* Mesh, const TArray<FVector>& Vertices)
{
	TArray<int32> Triangles;
	for (int32 Index = 2; Index < Vertices.Num(); ++Index)
	{
		Triangles.Append({0, Index - 1, Index});
	}
	Mesh->CreateMeshSection_LinearColor(0, Vertices, Triangles, {}, {}, {}, {}, true);
}

/** The service's answer to the game-details query carrying Config. */
inline std::string ConfigAnswer(const FGameAdvertisementConfig& Config)
{
	const auto Flag = [](bool bValue) { return std::string(bValue ? "true" : "false"); };
	return "{\"data\": {\"Game\": {\"gameAdvertisementConfig\": {\"angleViewEnabled\": " +
		   Flag(Config.angleViewEnabled) + ", \"angleViewThreshold\": " + std::to_string(Config.angleViewThreshold) +
		   ", \"isEnabled\": " + Flag(Config.isEnabled) +
		   ", \"screenCoverageThreshold\": " + std::to_string(Config.screenCoverageThreshold) +
		   ", \"snippetIntervalMs\": " + std::to_string(Config.snippetIntervalMs) + "}}}}";
}

/** A game on the fake service, with play begun and a scene to build in. */
class FGameSceneTest : public SubsystemTest::FSubsystemTest
{
protected:
	void StartScene()
	{
		StartGame();
		Scene = std::make_unique<FHostScene>(*Host);
	}

	UWorld* World() const { return Host->GetWorld(); }

	std::unique_ptr<FHostScene> Scene;
};

/**
 * A game in which the subsystem received Config from the service (none: the service failed to answer) and play
 * has begun; the camera looks along -X from (100, 0, 0) at the origin, with a 90 degree field of view on a
 * 1920 x 1080 viewport.
 */
class FVisibilityTest : public FGameSceneTest
{
protected:
	explicit FVisibilityTest(const std::optional<FGameAdvertisementConfig>& Config = TrackingConfig())
	{
		if (Config)
		{
			Service.ScriptAnswer("GetGameDetails", ConfigAnswer(*Config));
		}
		else
		{
			Service.ScriptResponse("GetGameDetails", FFakeAdService::Status(500));
		}
		StartScene();
		if (Config)
		{
			EXPECT_TRUE(Await([this] { return Subsystem()->GetGameAdvertisementConfig().IsValid(); }));
		}
		else
		{
			EXPECT_TRUE(AwaitRequests(1));
		}
		Scene->PlaceCamera(FVector(100.0, 0.0, 0.0), FRotator(0.0, 180.0, 0.0), 90.f);
	}

	/** The configuration the subsystem holds, to change between starts of tracking. */
	FGameAdvertisementConfig& Config() const { return *Subsystem()->GetGameAdvertisementConfig(); }

	/** Frames of 1/60 s covering Count periods of the tracking timer: each period fires once. */
	void TickPeriods(int32 Count, double PeriodSeconds = 0.1)
	{
		Host->TickFrames(FMath::RoundToInt32(Count * PeriodSeconds * 60.0));
	}

	/** An actor whose root is a procedural mesh with the given vertices (none: no section). */
	AActor* SpawnMeshActor(const FVector& Location, const TArray<FVector>& Vertices,
						   const FRotator& Rotation = FRotator::ZeroRotator)
	{
		AActor* Actor = Scene->SpawnActor<AActor>(Location, Rotation);
		UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Actor);
		Actor->SetRootComponent(Mesh);
		Mesh->RegisterComponent();
		Actor->SetActorTransform(FTransform(Rotation, Location));
		if (Vertices.Num() > 0)
		{
			SetMeshVertices(Mesh, Vertices);
		}
		return Actor;
	}

	/** An actor whose root is a box of half-size Extent: the volume of a decal. */
	AActor* SpawnBoxActor(const FVector& Location, const FVector& Extent)
	{
		AActor* Actor = Scene->SpawnActor<AActor>(Location);
		UBoxComponent* Box = NewObject<UBoxComponent>(Actor);
		Box->SetBoxExtent(Extent);
		Actor->SetRootComponent(Box);
		Box->RegisterComponent();
		Actor->SetActorTransform(FTransform(FRotator::ZeroRotator, Location));
		return Actor;
	}

	/** A component of class T on the actor, registered, so it begins play at once. */
	template <class T> T* AddComponent(AActor* Actor)
	{
		T* Component = NewObject<T>(Actor);
		Component->RegisterComponent();
		return Component;
	}

	/** The debug shapes of a kind now on screen. */
	TArray<FDebugDrawRecord> DrawnShapes(EDebugDrawKind Kind) const
	{
		TArray<FDebugDrawRecord> Shapes;
		for (const FDebugDrawRecord& Record : World()->GetDebugDrawRecords())
		{
			if (Record.Kind == Kind)
			{
				Shapes.Add(Record);
			}
		}
		return Shapes;
	}
};
} // namespace VisibilityTest
