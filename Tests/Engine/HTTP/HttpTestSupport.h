#pragma once

#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "Http.h"
#include "HttpTestServer.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace HttpTest
{
/** What the completion delegate of one request saw. */
struct FOutcome
{
	int32 Calls = 0;
	FHttpRequestPtr Request;
	FHttpResponsePtr Response;
	bool bConnectedSuccessfully = false;
};

inline FString ToFString(const std::string& Utf8)
{
	const FUTF8ToTCHAR Converted(Utf8.data(), static_cast<int32>(Utf8.size()));
	return FString(Converted.Length(), Converted.Get());
}

inline std::string ToUtf8(const FString& Text)
{
	const FTCHARToUTF8 Converted(*Text, Text.Len());
	return std::string(Converted.Get(), static_cast<size_t>(Converted.Length()));
}

inline std::string ToString(const TArray<uint8>& Bytes)
{
	return std::string(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num()));
}

inline FHttpManager& Manager()
{
	return FHttpModule::Get().GetHttpManager();
}

/** A request to Url whose completion is recorded in the returned outcome. */
inline TSharedRef<IHttpRequest, ESPMode::ThreadSafe> MakeRequest(const FString& Verb, const std::string& Url,
																 const std::shared_ptr<FOutcome>& Outcome)
{
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(Verb);
	Request->SetURL(ToFString(Url));
	Request->OnProcessRequestComplete().BindLambda(
		[Outcome](FHttpRequestPtr InRequest, FHttpResponsePtr InResponse, bool bConnectedSuccessfully)
		{
			++Outcome->Calls;
			Outcome->Request = InRequest;
			Outcome->Response = InResponse;
			Outcome->bConnectedSuccessfully = bConnectedSuccessfully;
		});
	return Request;
}

/**
 * A project folder of its own for as long as the scope lives; the HTTP module reads its settings from the
 * folder's Config/DefaultEngine.ini when a request starts.
 */
class FEngineIniScope
{
public:
	FEngineIniScope() : PreviousProjectDir(FPaths::ProjectDir())
	{
		std::string Template = (std::filesystem::temp_directory_path() / "HttpTestsXXXXXX").string();
		Folder = mkdtemp(Template.data());
		std::filesystem::create_directories(Folder / "Config");
		FPaths::SetProjectDir(ToFString(Folder.string()));
		GConfig->UnloadFile(GEngineIni);
	}

	explicit FEngineIniScope(const std::string& IniText) : FEngineIniScope() { SetIni(IniText); }

	~FEngineIniScope()
	{
		FPaths::SetProjectDir(PreviousProjectDir);
		GConfig->UnloadFile(GEngineIni);
		std::filesystem::remove_all(Folder);
	}

	FEngineIniScope(const FEngineIniScope&) = delete;
	FEngineIniScope& operator=(const FEngineIniScope&) = delete;

	void SetIni(const std::string& IniText)
	{
		std::ofstream(Folder / "Config" / "DefaultEngine.ini") << IniText;
		GConfig->UnloadFile(GEngineIni);
	}

	/** A path inside the scope's folder, for files the ini refers to. */
	std::string PathOf(const std::string& Name) const { return (Folder / Name).string(); }

private:
	FString PreviousProjectDir;
	std::filesystem::path Folder;
};

/**
 * Ticks the manager as a host would until Outcome has been called. Guard only keeps a broken build from
 * hanging the suite; it is far above what any case needs.
 */
inline void TickUntilCompleted(const FOutcome& Outcome, std::chrono::seconds Guard = std::chrono::seconds(20))
{
	const auto GiveUp = std::chrono::steady_clock::now() + Guard;
	while (Outcome.Calls == 0 && std::chrono::steady_clock::now() < GiveUp)
	{
		Manager().Tick(0.001f);
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
}

/** Ticks a while longer, so that a second delivery of the same request would show. */
inline void TickMore()
{
	for (int32 Index = 0; Index < 20; ++Index)
	{
		Manager().Tick(0.001f);
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
}
} // namespace HttpTest
