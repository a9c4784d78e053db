#pragma once

#include "API/TransportTestSupport.h"
#include "EngineHost.h"
#include "Engine/GameInstance.h"
#include "FakeAdService.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/OutputDeviceCapture.h"
#include "Subsystem/SubsystemTestTypes.h"
#include "Utils/VantPasswordSeal.h"
#include "VantAPISubsystem.h"
#include "VantoroSaveGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace SubsystemTest
{
using TransportTest::ToF;
using TransportTest::ToStd;

inline std::string JsonStringOf(const std::string& Text)
{
	std::string Quoted = "\"";
	for (const char Character : Text)
	{
		Quoted += Character == '\n' ? std::string("\\n") : std::string(1, Character);
	}
	return Quoted + "\"";
}

/** The LogTemp lines of a capture with that verbosity and text. */
inline int32 CountLines(const FOutputDeviceCapture& Log, ELogVerbosity::Type Verbosity, const TCHAR* Text)
{
	int32 Count = 0;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		Count += Line.Category == FName(TEXT("LogTemp")) && Line.Verbosity == Verbosity &&
						 Line.Message.Equals(Text, ESearchCase::CaseSensitive)
					 ? 1
					 : 0;
	}
	return Count;
}

/**
 * A project whose service is a fake one on 127.0.0.1, with a credentials asset holding the test key, and game
 * instances started on it one after the other: a second host is the next run of the game, which finds what the
 * first saved.
 */
class FSubsystemTest : public ::testing::Test
{
protected:
	FSubsystemTest() : Project("[VantoroSDK]\nProductionEndpoint=" + Service.GetEndpoint() + "\n")
	{
		Service.SetPublicKeyPem(TransportTest::PublicKeyPem());
		WriteProjectFile("Content/Vantoro/VantAPIData.json",
						 "{\"Class\": \"/Script/VantoroSDK.VantAPICredentials\", \"Properties\": {"
						 "\"APIKey\": \"test-api-key\", \"PrivateKey\": " +
							 JsonStringOf(TransportTest::PrivateKeyBody()) + "}}");
		Service.ScriptAnswer("GetGameDetails", TransportTest::ReadFixture("GetAdvertisementConfig.json"));
		Service.ScriptAnswer("LoginUser", TransportTest::ReadFixture("LoginUser.json"));
		Service.ScriptAnswer("BatchTrackEngagement", TransportTest::ReadFixture("BatchTrackEngagement.json"));
	}

	~FSubsystemTest() override { StopGame(); }

	void WriteProjectFile(const std::string& Name, const std::string& Text)
	{
		const std::filesystem::path Path = Project.PathOf(Name);
		std::filesystem::create_directories(Path.parent_path());
		std::ofstream(Path, std::ios::binary) << Text;
	}

	/** Starts a game instance (its subsystem initializes at once) and begins play. */
	UVantAPISubsystem* StartGame()
	{
		StopGame();
		Host = std::make_unique<FEngineHost>();
		Host->BeginPlay();
		return Subsystem();
	}

	/** Ends the game instance: its subsystem deinitializes and the host flushes what is still on its way. */
	void StopGame()
	{
		if (Host)
		{
			Host->Shutdown();
			Host.reset();
		}
	}

	/** Starts a game, waits for its first request (the configuration) and forgets what was sent so far. */
	UVantAPISubsystem* StartQuietGame()
	{
		UVantAPISubsystem* Running = StartGame();
		EXPECT_TRUE(AwaitRequests(1));
		Service.ClearRequests();
		return Running;
	}

	/** The login token the next request carries, read by the service from a report sent now. */
	std::string TokenOfTheNextRequest()
	{
		FTrackBrandedObjectEngagementInput Record;
		Record.viewId = TEXT("probe");
		Subsystem()->AddBOEngagementInput(Record);
		const size_t Before = Service.GetRequests().size();
		Subsystem()->SendTrackingData();
		EXPECT_TRUE(AwaitRequests(Before + 1));
		return Service.VerifyAuthorization(Service.GetRequests().back()).AuthToken;
	}

	UVantAPISubsystem* Subsystem() const
	{
		return Host ? Host->GetGameInstance()->GetSubsystem<UVantAPISubsystem>() : nullptr;
	}

	/** Ticks until the service has recorded Count requests in all, then a few frames more for their answers. */
	bool AwaitRequests(size_t Count)
	{
		const bool bArrived =
			Host->TickUntil([this, Count] { return static_cast<size_t>(Service.GetRequestCount()) >= Count; }, 30.0);
		Host->TickFrames(5);
		return bArrived;
	}

	/** Ticks until Condition holds. */
	bool Await(TFunctionRef<bool()> Condition) { return Host->TickUntil(Condition, 30.0); }

	std::vector<std::string> OperationsSent() const
	{
		std::vector<std::string> Names;
		for (const FRecordedHttpRequest& Request : Service.GetRequests())
		{
			Names.push_back(FFakeAdService::ReadOperationName(Request.Body));
		}
		return Names;
	}

	/** The same in name order, for requests that travel side by side and may reach the service in any order. */
	std::vector<std::string> SortedOperationsSent() const
	{
		std::vector<std::string> Names = OperationsSent();
		std::sort(Names.begin(), Names.end());
		return Names;
	}

	std::vector<FRecordedHttpRequest> RequestsFor(const std::string& Operation) const
	{
		std::vector<FRecordedHttpRequest> Found;
		for (const FRecordedHttpRequest& Request : Service.GetRequests())
		{
			if (FFakeAdService::ReadOperationName(Request.Body) == Operation)
			{
				Found.push_back(Request);
			}
		}
		return Found;
	}

	/** A login listener bound to the running subsystem, kept from the garbage collector until the test ends. */
	ULoginListener* ListenToLogins()
	{
		ULoginListener* Listener = NewObject<ULoginListener>();
		Listener->AddToRoot();
		Listeners.push_back(Listener);
		Listener->Observed = Subsystem();
		Subsystem()->OnLoginResponse.AddDynamic(Listener, &ULoginListener::OnLogin);
		return Listener;
	}

	/** Ticks for a while in which nothing is awaited, so that late answers can arrive. */
	void TickAWhile(double Seconds)
	{
		Host->TickUntil([] { return false; }, Seconds);
	}

	std::string SaveGameFile() const { return Project.PathOf("Saved/SaveGames/UserCredentials.sav"); }

	/** A user remembered by an earlier run, the password sealed: the next game logs it in at start. */
	static bool RememberUser(const TCHAR* Email, const TCHAR* Password)
	{
		UVantoroSaveGame* Saved =
			Cast<UVantoroSaveGame>(UGameplayStatics::CreateSaveGameObject(UVantoroSaveGame::StaticClass()));
		Saved->UserEmail = Email;
		return FVantPasswordSeal::Seal(Password, TEXT("UserCredentials"), Saved->UserPassword) &&
			   UGameplayStatics::SaveGameToSlot(Saved, TEXT("UserCredentials"), 0);
	}

	struct FListenerRoots
	{
		std::vector<ULoginListener*>& Listeners;
		~FListenerRoots()
		{
			for (ULoginListener* Listener : Listeners)
			{
				Listener->RemoveFromRoot();
			}
		}
	};

	FFakeAdService Service;
	TransportTest::FProjectScope Project;
	std::vector<ULoginListener*> Listeners;
	FListenerRoots ListenerRoots{Listeners};
	std::unique_ptr<FEngineHost> Host;
};
} // namespace SubsystemTest
