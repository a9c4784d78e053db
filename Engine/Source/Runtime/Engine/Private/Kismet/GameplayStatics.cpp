/*
 * Static helpers that find a world's game instance, player controllers and camera managers from
 * any context object, convert between world and screen positions for one player, and pass
 * save-game slots on to the save-game file functions. Both conversions first gather the player's
 * view point, rotation, field of view and viewport size into an FViewProjection through
 * GetViewProjection, then run its Project or Deproject, so the two share one pinhole camera model
 * and invert each other. The lookups and conversions give null or false when the world, player,
 * viewport or class they need is missing.
 */
#include "Kismet/GameplayStatics.h"

#include "Camera/PlayerCameraManager.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/SaveGame.h"
#include "SaveGameSystem.h"
#include "UObject/Package.h"

namespace
{
/** Distance of the near clipping plane from the camera, where deprojected rays start. */
constexpr double NearClippingPlane = 10.0;

/** The camera and viewport a player controller sees through. */
struct FViewProjection
{
	FVector Location;
	// Camera orientation; unrotating a world offset by it gives camera space.
	FQuat Rotation;
	/** Tangent of half the horizontal field of view. */
	double TanHalfFOV = 1.0;
	// Viewport size in pixels; GetViewProjection only fills in positive values, which the
	// divisions in Project and Deproject rely on.
	double Width = 0.0;
	double Height = 0.0;

	// Maps a world point to pixels with the origin at the top left. Returns false, leaving
	// OutScreen untouched, for points at or behind the camera plane, but true for points in front
	// that land outside the viewport. Example at 1920x1080 and 90 degrees (TanHalfFOV 1): camera
	// space (100, 50, 0) gives NdcX 0.5, so X = 1440 and Y = 540.
	bool Project(const FVector& WorldPosition, FVector2D& OutScreen) const
	{
		// Camera space: X forward, Y right, Z up.
		const FVector Local = Rotation.UnrotateVector(WorldPosition - Location);
		if (Local.X <= 0.0)
		{
			return false;
		}
		const double AspectRatio = Width / Height;
		const double NdcX = Local.Y / (Local.X * TanHalfFOV);
		// TanHalfFOV is horizontal, so the vertical scale is multiplied by the aspect ratio: at
		// 1920x1080, Z = 28.125 at X = 100 gives NdcY 0.5 and Y = 270.
		const double NdcY = Local.Z * AspectRatio / (Local.X * TanHalfFOV);
		OutScreen.X = (NdcX * 0.5 + 0.5) * Width;
		// Screen Y grows downward, so NDC +1 maps to row 0.
		OutScreen.Y = (0.5 - NdcY * 0.5) * Height;
		return true;
	}

	// Inverse of Project: a pixel becomes a camera-space ray with X = 1, so (1440, 540) at
	// 1920x1080 and 90 degrees gives (1, 0.5, 0).
	void Deproject(const FVector2D& Screen, FVector& OutOrigin, FVector& OutDirection) const
	{
		const double AspectRatio = Width / Height;
		const double NdcX = Screen.X / Width * 2.0 - 1.0;
		const double NdcY = 1.0 - Screen.Y / Height * 2.0;
		const FVector LocalRay(1.0, NdcX * TanHalfFOV, NdcY * TanHalfFOV / AspectRatio);
		// The origin is where the ray crosses the plane NearClippingPlane units ahead along the
		// view axis, not that distance along the ray itself.
		OutOrigin = Location + Rotation.RotateVector(LocalRay * NearClippingPlane);
		OutDirection = Rotation.RotateVector(LocalRay).GetSafeNormal();
	}
};

// False for a null player, a player without a local player or viewport client, or a viewport of
// zero or negative size, which would otherwise divide by zero in Project and Deproject.
bool GetViewProjection(APlayerController const* Player, FViewProjection& OutProjection)
{
	ULocalPlayer* const LocalPlayer = Player ? Player->GetLocalPlayer() : nullptr;
	if (LocalPlayer == nullptr || LocalPlayer->ViewportClient == nullptr)
	{
		return false;
	}
	FVector2D ViewportSize;
	LocalPlayer->ViewportClient->GetViewportSize(ViewportSize);
	if (ViewportSize.X <= 0.0 || ViewportSize.Y <= 0.0)
	{
		return false;
	}
	FRotator ViewRotation;
	Player->GetPlayerViewPoint(OutProjection.Location, ViewRotation);
	// Without a camera manager a 90 degree field of view is assumed.
	const float FOV = Player->PlayerCameraManager ? Player->PlayerCameraManager->GetFOVAngle() : 90.f;
	OutProjection.Rotation = ViewRotation.Quaternion();
	// Example: 90 degrees gives tan(45) = 1.
	OutProjection.TanHalfFOV = FMath::Tan(FMath::DegreesToRadians(static_cast<double>(FOV)) * 0.5);
	OutProjection.Width = ViewportSize.X;
	OutProjection.Height = ViewportSize.Y;
	return true;
}
} // namespace

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
	// Without an engine there is no world to resolve; the lookup logs when the context object
	// yields none.
	UWorld* World = GEngine
						? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull)
						: nullptr;
	return World ? World->GetGameInstance() : nullptr;
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	UWorld* World = GEngine
						? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull)
						: nullptr;
	if (World == nullptr)
	{
		return nullptr;
	}
	// Player 0, which measurements and traces ask for every frame, is found without copying the list.
	if (PlayerIndex == 0)
	{
		return World->GetFirstPlayerController();
	}
	// Other indices copy the controller list; negative or too-large indices give null.
	const TArray<APlayerController*> Controllers = World->GetPlayerControllers();
	return Controllers.IsValidIndex(PlayerIndex) ? Controllers[PlayerIndex] : nullptr;
}

APlayerCameraManager* UGameplayStatics::GetPlayerCameraManager(const UObject* WorldContextObject, int32 PlayerIndex)
{
	APlayerController* const Controller = GetPlayerController(WorldContextObject, PlayerIndex);
	// Null when the controller is missing or has no camera manager.
	return Controller ? Controller->PlayerCameraManager.Get() : nullptr;
}

bool UGameplayStatics::ProjectWorldToScreen(APlayerController const* Player, const FVector& WorldPosition,
											FVector2D& ScreenPosition, bool)
{
	FViewProjection Projection;
	if (!GetViewProjection(Player, Projection))
	{
		ScreenPosition = FVector2D::ZeroVector;
		return false;
	}
	// The player's view covers the whole viewport, so viewport-relative and absolute positions agree.
	return Projection.Project(WorldPosition, ScreenPosition);
}

bool UGameplayStatics::DeprojectScreenToWorld(APlayerController const* Player, const FVector2D& ScreenPosition,
											  FVector& WorldPosition, FVector& WorldDirection)
{
	FViewProjection Projection;
	if (!GetViewProjection(Player, Projection))
	{
		WorldPosition = FVector::ZeroVector;
		WorldDirection = FVector::ZeroVector;
		return false;
	}
	Projection.Deproject(ScreenPosition, WorldPosition, WorldDirection);
	return true;
}

USaveGame* UGameplayStatics::CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass)
{
	UClass* Class = SaveGameClass.Get();
	// A null or abstract class gives null, since an abstract class can't be instantiated; the new
	// object lives in the transient package.
	if (Class == nullptr || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	return NewObject<USaveGame>(GetTransientPackage(), Class);
}

bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex)
{
	// A null object fails without touching the slot.
	return SaveGameObject != nullptr && UE::Engine::Private::WriteSaveGame(*SaveGameObject, SlotName, UserIndex);
}

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, const int32 UserIndex)
{
	return UE::Engine::Private::DoesSaveGameExist(SlotName, UserIndex);
}

USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, const int32 UserIndex)
{
	return UE::Engine::Private::ReadSaveGame(SlotName, UserIndex);
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, const int32 UserIndex)
{
	return UE::Engine::Private::DeleteSaveGame(SlotName, UserIndex);
}
