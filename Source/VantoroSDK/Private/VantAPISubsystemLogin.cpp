#include "VantAPISubsystem.h"

#include "Engagement/VantEngagementStore.h"
#include "Kismet/GameplayStatics.h"
#include "Templates/Casts.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Utils/VantPasswordSeal.h"
#include "VantoroSaveGame.h"

void UVantAPISubsystem::Login(const FString& InEmail, const FString& InPassword, const FString& InUsername,
							  bool bRememberUser)
{
	if (InEmail.IsEmpty() || InPassword.IsEmpty())
	{
		UE_LOG(LogTemp, Error, TEXT("Email or Password is empty"));
		return;
	}
	if (!IsRunning())
	{
		return;
	}
	// The identity, and the remembered user, change only when the service accepts the login: a mistyped password
	// must not replace a user that works. Only the answer to the latest call counts.
	const uint64 Generation = ++LoginGeneration;
	ApiClient->GetUserAPI()->Login(
		InEmail, InPassword, InUsername,
		[WeakThis = TWeakObjectPtr<UVantAPISubsystem>(this), Client = ApiClient, Generation, InEmail, InUsername,
		 Remembered = bRememberUser ? InPassword : FString()](const FLoginUserResponse& Response, bool bWasSuccessful)
		{
			(void)Client;
			UVantAPISubsystem* Subsystem = Running(WeakThis);
			if (Subsystem == nullptr || Subsystem->LoginGeneration != Generation)
			{
				return;
			}
			// An answer without a token logs no one in, whatever its flag says.
			const bool bLoggedIn = bWasSuccessful && !Response.LoginUser.jwt.IsEmpty();
			if (bLoggedIn)
			{
				Subsystem->Email = InEmail;
				Subsystem->Username = InUsername;
				if (!Remembered.IsEmpty())
				{
					Subsystem->SaveUserCredentials(InEmail, InUsername, Remembered);
				}
			}
			Subsystem->HandleLoginResponse(bLoggedIn ? Response : FLoginUserResponse(), bLoggedIn);
		});
}

void UVantAPISubsystem::HandleLoginResponse(const FLoginUserResponse& Response, bool bWasSuccessful)
{
	// Listeners that serve ads on login must find the token already in place.
	if (bWasSuccessful)
	{
		// What was measured for a player who is replaced goes out under that player's token first.
		if (IsLoggedIn())
		{
			SendTrackingData();
		}
		ApiClient->GetAPI()->SetAuthToken(Response.LoginUser.jwt);
		TrackingBatch->ChangePlayer(true);
	}
	OnLoginResponse.Broadcast(Response, bWasSuccessful);
}

void UVantAPISubsystem::LogOut()
{
	if (!ApiClient.IsValid())
	{
		return;
	}
	// What was measured for the user who leaves goes out under that user's token.
	SendTrackingData();
	Email.Empty();
	Username.Empty();
	Password.Empty();
	ApiClient->GetAPI()->SetAuthToken(FString());
	TrackingBatch->ChangePlayer(false);
	++LoginGeneration;
	if (UGameplayStatics::DoesSaveGameExist(SaveSlotName, 0))
	{
		UGameplayStatics::DeleteGameInSlot(SaveSlotName, 0);
	}
}

UVantoroSaveGame* UVantAPISubsystem::GetUserCredentials()
{
	return LoadUserCredentials();
}

UVantoroSaveGame* UVantAPISubsystem::LoadUserCredentials()
{
	return Cast<UVantoroSaveGame>(UGameplayStatics::LoadGameFromSlot(SaveSlotName, 0));
}

void UVantAPISubsystem::SaveUserCredentials(FString InEmail, FString InUsername, FString InPassword)
{
	UVantoroSaveGame* SaveGame =
		Cast<UVantoroSaveGame>(UGameplayStatics::CreateSaveGameObject(UVantoroSaveGame::StaticClass()));
	if (SaveGame == nullptr)
	{
		return;
	}
	FString Sealed;
	if (!FVantPasswordSeal::Seal(InPassword, SaveSlotName, Sealed))
	{
		UE_LOG(LogTemp, Warning, TEXT("The password cannot be sealed, so the user is not remembered in slot %s"),
			   *SaveSlotName);
		return;
	}
	SaveGame->UserEmail = MoveTemp(InEmail);
	SaveGame->UserName = MoveTemp(InUsername);
	SaveGame->UserPassword = MoveTemp(Sealed);
	UGameplayStatics::SaveGameToSlot(SaveGame, SaveSlotName, 0);
}

void UVantAPISubsystem::RestoreRememberedUser()
{
	const UVantoroSaveGame* Saved = LoadUserCredentials();
	if (Saved == nullptr)
	{
		return;
	}
	FString Opened;
	bool bStoredInClear = false;
	switch (FVantPasswordSeal::Open(Saved->UserPassword, SaveSlotName, Opened))
	{
		case FVantPasswordSeal::EOpenResult::Failed:
			UE_LOG(LogTemp, Warning,
				   TEXT("The remembered user in slot %s cannot be restored: its password does not open"),
				   *SaveSlotName);
			return;
		case FVantPasswordSeal::EOpenResult::Opened:
			Password = MoveTemp(Opened);
			break;
		case FVantPasswordSeal::EOpenResult::NotSealed:
			Password = Saved->UserPassword;
			bStoredInClear = !Password.IsEmpty();
			break;
	}
	Email = Saved->UserEmail;
	Username = Saved->UserName;
	if (bStoredInClear)
	{
		// A save game from before sealing: its password is used this once as it stands and stored sealed from now.
		SaveUserCredentials(Email, Username, Password);
	}
	Login(Email, Password, Username, false);
}

void UVantAPISubsystem::GetGameData()
{
	if (!IsRunning())
	{
		return;
	}
	ApiClient->GetGameAPI()->GetGameData(
		[WeakThis = TWeakObjectPtr<UVantAPISubsystem>(this), Client = ApiClient](const FGameResponse& Response,
																				 bool bWasSuccessful)
		{
			(void)Client;
			if (UVantAPISubsystem* Subsystem = Running(WeakThis))
			{
				Subsystem->OnGameDataResponse(Response, bWasSuccessful);
			}
		});
}

void UVantAPISubsystem::OnGameDataResponse(const FGameResponse& Response, bool bWasSuccessful)
{
	if (bWasSuccessful)
	{
		GameData = Response;
	}
}

void UVantAPISubsystem::LoadTextureFromURL(const FString& InURL)
{
	(void)InURL;
}
