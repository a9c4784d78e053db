#pragma once

#include "API/TransportTestSupport.h"
#include "Dom/JsonObject.h"
#include "Engine/DataTable.h"
#include "Engine/GameInstance.h"
#include "HostScene.h"
#include "HttpManager.h"
#include "HttpModule.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serving/ServingTestTypes.h"
#include "VantAPISubsystem.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ServingTest
{
using TransportTest::FProjectScope;
using TransportTest::ToF;
using TransportTest::ToStd;

/** One served ad of an answer: its id, view id, and either an image URL or HTML. */
struct FAd
{
	std::string AdId;
	std::string ViewId;
	std::string Url;
	std::string Html;
};

/** One served branded object of an answer. */
struct FBrandedObject
{
	std::string PlacementId;
	std::string ModelUrl;
	std::string TextureUrl;
	std::string ViewId;
};

inline std::string Quoted(const std::string& Text)
{
	std::string Result = "\"";
	for (const char Character : Text)
	{
		if (Character == '"' || Character == '\\')
		{
			Result += '\\';
		}
		Result += Character;
	}
	return Result + "\"";
}

inline std::string AdJson(const std::string& SurfaceId, const FAd& Ad)
{
	return "{\"adId\": " + Quoted(Ad.AdId) + ", \"adSurfaceId\": " + Quoted(SurfaceId) +
		   ", \"adType\": \"BANNER\", \"url\": " + Quoted(Ad.Url) + ", \"viewId\": " + Quoted(Ad.ViewId) +
		   ", \"html\": " + Quoted(Ad.Html) + ", \"hasOffer\": false}";
}

/** A batch-serve answer: per surface id, its ads, in order. */
inline std::string BatchServeAnswer(const std::vector<std::pair<std::string, std::vector<FAd>>>& Entries)
{
	std::string Body = "{\"data\": {\"BatchServeAd\": [";
	for (size_t Index = 0; Index < Entries.size(); ++Index)
	{
		Body += Index == 0 ? "" : ", ";
		Body += "{\"adSurfaceId\": " + Quoted(Entries[Index].first) + ", \"ads\": [";
		for (size_t AdIndex = 0; AdIndex < Entries[Index].second.size(); ++AdIndex)
		{
			Body += AdIndex == 0 ? "" : ", ";
			Body += AdJson(Entries[Index].first, Entries[Index].second[AdIndex]);
		}
		Body += "]}";
	}
	return Body + "]}}";
}

inline std::string ServeAdAnswer(const std::string& SurfaceId, const FAd& Ad)
{
	return "{\"data\": {\"ServeAd\": " + AdJson(SurfaceId, Ad) + "}}";
}

inline std::string BrandedObjectJson(const FBrandedObject& Object)
{
	return "{\"viewId\": " + Quoted(Object.ViewId) + ", \"modelUrl\": " + Quoted(Object.ModelUrl) +
		   ", \"textureUrl\": " + Quoted(Object.TextureUrl) + ", \"brandedObjectId\": \"object-of-" +
		   Object.PlacementId + "\", \"brandedObjectPlacementId\": " + Quoted(Object.PlacementId) + "}";
}

/** A batch branded-object answer: per placement id, its objects, in order. */
inline std::string BatchBrandedAnswer(const std::vector<std::pair<std::string, std::vector<FBrandedObject>>>& Entries)
{
	std::string Body = "{\"data\": {\"BatchServeBrandedObject\": [";
	for (size_t Index = 0; Index < Entries.size(); ++Index)
	{
		Body += Index == 0 ? "" : ", ";
		Body += "{\"brandedObjectPlacementId\": " + Quoted(Entries[Index].first) + ", \"brandedObjects\": [";
		for (size_t ObjectIndex = 0; ObjectIndex < Entries[Index].second.size(); ++ObjectIndex)
		{
			Body += ObjectIndex == 0 ? "" : ", ";
			Body += BrandedObjectJson(Entries[Index].second[ObjectIndex]);
		}
		Body += "]}";
	}
	return Body + "]}}";
}

inline std::string ServeBrandedObjectAnswer(const FBrandedObject& Object)
{
	return "{\"data\": {\"ServeBrandedObject\": " + BrandedObjectJson(Object) + "}}";
}

/** The "variables" object of a recorded GraphQL request; null when the body has none. */
inline TSharedPtr<FJsonObject> VariablesOf(const FRecordedHttpRequest& Request)
{
	TSharedPtr<FJsonObject> Body;
	const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(ToF(Request.Body));
	if (!FJsonSerializer::Deserialize(Reader, Body) || !Body.IsValid())
	{
		return nullptr;
	}
	const TSharedPtr<FJsonObject>* Variables = nullptr;
	return Body->TryGetObjectField(TEXT("variables"), Variables) ? *Variables : nullptr;
}

/** (id, count) of each entry of the batch request's input array. */
inline std::vector<std::pair<std::string, int32>> EntriesOf(const FRecordedHttpRequest& Request, bool bBrandedObjects)
{
	const TSharedPtr<FJsonObject> Variables = VariablesOf(Request);
	std::vector<std::pair<std::string, int32>> Entries;
	if (!Variables.IsValid())
	{
		ADD_FAILURE() << "no variables in " << Request.Body;
		return Entries;
	}
	const TCHAR* const ArrayName = bBrandedObjects ? TEXT("batchServeBrandedObjectInput") : TEXT("batchServeAdInput");
	const TCHAR* const IdName = bBrandedObjects ? TEXT("brandedObjectPlacementId") : TEXT("adSurfaceId");
	const TCHAR* const CountName = bBrandedObjects ? TEXT("numberOfBrandedObjects") : TEXT("numberOfAds");
	for (const TSharedPtr<FJsonValue>& Value : Variables->GetArrayField(ArrayName))
	{
		const TSharedPtr<FJsonObject> Entry = Value->AsObject();
		Entries.emplace_back(ToStd(Entry->GetStringField(IdName)),
							 static_cast<int32>(Entry->GetNumberField(CountName)));
	}
	return Entries;
}

/**
 * A project of its own whose production endpoint is the fake service and whose credentials asset holds the test
 * key pair; a game world whose game instance runs the subsystem; a data table with one ad-surface row.
 */
class FServingTest : public ::testing::Test
{
protected:
	FServingTest() : Project("[VantoroSDK]\nProductionEndpoint=" + Service.GetEndpoint() + "\n")
	{
		Service.SetPublicKeyPem(TransportTest::PublicKeyPem());
		const std::filesystem::path Asset = Project.PathOf("Content/Vantoro/VantAPIData.json");
		std::filesystem::create_directories(Asset.parent_path());
		std::ofstream(Asset) << "{\"Class\": \"/Script/VantoroSDK.VantAPICredentials\", \"Properties\": {"
								"\"APIKey\": \"serving-test-key\", \"PrivateKey\": \""
							 << KeyAsJsonText() << "\", \"Env\": \"PROD\"}}";
		Host = std::make_unique<FEngineHost>();
		Scene = std::make_unique<FHostScene>(*Host);
		SurfaceTable = NewObject<UDataTable>();
		SurfaceTable->RowStruct = FAdSurface::StaticStruct();
		FAdSurface Row;
		Row.AdSurfaceId = TEXT("row-surface");
		Row.ResolutionIab = TEXT("300x250");
		SurfaceTable->AddRow(TEXT("Row"), Row);
		SurfaceTable->AddToRoot();
		// The configuration asked at start-up is answered (404) before any test request is made.
		Settle();
		Service.ClearRequests();
	}

	~FServingTest() override
	{
		if (!Host->IsShutDown())
		{
			Host->Shutdown();
		}
		SurfaceTable->RemoveFromRoot();
		for (UServingTestListener* Listener : Listeners)
		{
			Listener->RemoveFromRoot();
		}
		Scene.reset();
		Host.reset();
	}

	UVantAPISubsystem* Subsystem() const { return Host->GetGameInstance()->GetSubsystem<UVantAPISubsystem>(); }

	/** A surface of the level serving Id, with a row unless bWithRow is false. */
	AServingTestSurface* SpawnSurface(const FString& Id, bool bWithRow = true)
	{
		return Scene->SpawnActor<AServingTestSurface>(FTransform(),
													  [this, &Id, bWithRow](AServingTestSurface& Surface)
													  {
														  Surface.AdPlacementId = Id;
														  if (bWithRow)
														  {
															  Surface.AdData.DataTable = SurfaceTable;
															  Surface.AdData.RowName = TEXT("Row");
														  }
													  });
	}

	AServingTestPlacement* SpawnPlacement(const FString& Id)
	{
		return Scene->SpawnActor<AServingTestPlacement>(FTransform(), [&Id](AServingTestPlacement& Placement)
														{ Placement.AdPlacementId = Id; });
	}

	/** A listener bound to the three serving delegates, as the ad actors bind theirs. */
	UServingTestListener* Listen()
	{
		UServingTestListener* Listener = NewObject<UServingTestListener>();
		Listener->AddToRoot();
		Listeners.Add(Listener);
		Subsystem()->OnAdServeResponseDelegate.AddDynamic(Listener, &UServingTestListener::OnAdServeResponse);
		Subsystem()->OnAdServedDelegate.AddDynamic(Listener, &UServingTestListener::OnAdServed);
		Subsystem()->OnServeBrandedObjectDelegate.AddDynamic(Listener, &UServingTestListener::OnBrandedObjectServed);
		return Listener;
	}

	/** Delivers every pending request, also those the completions start, then ticks a few frames. */
	void Settle()
	{
		FHttpModule::Get().GetHttpManager().Flush(EHttpFlushReason::Default);
		Host->TickFrames(3);
	}

	/** The GraphQL requests of one operation, in order. */
	std::vector<FRecordedHttpRequest> RequestsOf(const std::string& OperationName) const
	{
		std::vector<FRecordedHttpRequest> Found;
		for (const FRecordedHttpRequest& Request : Service.GetRequests())
		{
			if (Request.Path == FFakeAdService::GraphQLPath &&
				FFakeAdService::ReadOperationName(Request.Body) == OperationName)
			{
				Found.push_back(Request);
			}
		}
		return Found;
	}

	/** The paths of the asset downloads, in order. */
	std::vector<std::string> DownloadedPaths() const
	{
		std::vector<std::string> Paths;
		for (const FRecordedHttpRequest& Request : Service.GetRequests())
		{
			if (Request.Path != FFakeAdService::GraphQLPath)
			{
				Paths.push_back(Request.Path);
			}
		}
		return Paths;
	}

	FString FileUrl(const std::string& Path) const { return ToF(Service.GetFileUrl(Path)); }

	FFakeAdService Service;
	FProjectScope Project;
	std::unique_ptr<FEngineHost> Host;
	std::unique_ptr<FHostScene> Scene;
	UDataTable* SurfaceTable = nullptr;
	TArray<UServingTestListener*> Listeners;

private:
	/** The key body with its line breaks written as JSON escapes. */
	static std::string KeyAsJsonText()
	{
		std::string Key;
		for (const char Character : TransportTest::PrivateKeyBody())
		{
			Key += Character == '\n' ? std::string("\\n") : std::string(1, Character);
		}
		return Key;
	}
};
} // namespace ServingTest
