#pragma once

#include "API/API.h"
#include "EngineHost.h"
#include "FakeAdService.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDeviceCapture.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace TransportTest
{
inline std::string ToStd(const FString& Text)
{
	return std::string(TCHAR_TO_UTF8(*Text));
}

inline FString ToF(const std::string& Text)
{
	return FString(UTF8_TO_TCHAR(Text.c_str()));
}

inline std::string ReadFile(const std::filesystem::path& Path)
{
	std::ifstream Stream(Path, std::ios::binary);
	std::stringstream Text;
	Text << Stream.rdbuf();
	return Text.str();
}

inline std::filesystem::path FixturesDir()
{
	return std::filesystem::path(VANTORO_TEST_FIXTURES_DIR);
}

inline std::string ReadFixture(const std::string& Name)
{
	return ReadFile(FixturesDir() / Name);
}

inline FGraphQLVariables NoVariables()
{
	return FGraphQLVariables();
}

inline FGraphQLVariables OneString()
{
	FGraphQLVariables Variables;
	Variables.AddString(TEXT("adSurfaceId"), TEXT("abc"));
	return Variables;
}

/** The test key pair's private key as PKCS#8 PEM text. */
inline std::string PrivateKeyPem()
{
	return ReadFixture("Keys/TestSigningKey.pem");
}

inline std::string PublicKeyPem()
{
	return ReadFixture("Keys/TestSigningKey.pub.pem");
}

/** The private key as the credentials asset holds it: the Base64 body without its marker lines. */
inline std::string PrivateKeyBody()
{
	std::string Pem = PrivateKeyPem();
	const size_t BodyBegin = Pem.find('\n') + 1;
	const size_t BodyEnd = Pem.find("-----END");
	return Pem.substr(BodyBegin, BodyEnd - BodyBegin);
}

/** A project folder of its own, with the given Config/DefaultGame.ini and DefaultEngine.ini texts. */
class FProjectScope
{
public:
	explicit FProjectScope(const std::string& GameIni = std::string(), const std::string& EngineIni = std::string())
		: PreviousProjectDir(FPaths::ProjectDir())
	{
		std::string Template = (std::filesystem::temp_directory_path() / "TransportTestsXXXXXX").string();
		Folder = mkdtemp(Template.data());
		std::filesystem::create_directories(Folder / "Config");
		std::ofstream(Folder / "Config" / "DefaultGame.ini") << GameIni;
		std::ofstream(Folder / "Config" / "DefaultEngine.ini") << EngineIni;
		FPaths::SetProjectDir(ToF(Folder.string() + "/"));
		GConfig->UnloadFile(GGameIni);
		GConfig->UnloadFile(GEngineIni);
	}
	~FProjectScope()
	{
		FPaths::SetProjectDir(PreviousProjectDir);
		GConfig->UnloadFile(GGameIni);
		GConfig->UnloadFile(GEngineIni);
		std::filesystem::remove_all(Folder);
	}
	FProjectScope(const FProjectScope&) = delete;
	FProjectScope& operator=(const FProjectScope&) = delete;

	std::string PathOf(const std::string& Name) const { return (Folder / Name).string(); }

private:
	FString PreviousProjectDir;
	std::filesystem::path Folder;
};

/** Every call a request's callback received. */
template <typename T> struct FOutcome
{
	int32 Calls = 0;
	bool bSuccess = false;
	T Value;
};

/** A host (game thread, on-screen messages, HTTP delivery), a fake service and an API that posts to it. */
class FTransportTest : public ::testing::Test
{
protected:
	FTransportTest() : Client(TEXT("test-api-key"), ToF(PrivateKeyBody()), EAPIEnv::PROD)
	{
		Service.SetPublicKeyPem(PublicKeyPem());
		Client.SetURL(ToF(Service.GetEndpoint()));
	}

	/**
	 * Sends one operation and ticks until its callback ran, then some frames more to catch a second call. A
	 * SelectedRootField goes into T's one property.
	 */
	template <typename T>
	FOutcome<T> Send(API& Target, const FString& Query, const FGraphQLVariables& Variables,
					 const FString& OperationName, const FString& SelectedRootField = FString())
	{
		TSharedRef<FOutcome<T>> Outcome = MakeShared<FOutcome<T>>();
		Target.SendGraphQLRequest<T>(Query, Variables, OperationName, SelectedRootField,
									 TFunction<void(const T&, bool)>(
										 [Outcome](const T& Value, bool bSuccess)
										 {
											 ++Outcome->Calls;
											 Outcome->bSuccess = bSuccess;
											 Outcome->Value = Value;
										 }));
		EXPECT_EQ(Outcome->Calls, 0) << "the callback ran inside SendGraphQLRequest";
		Host.TickUntil([&Outcome] { return Outcome->Calls > 0; }, 30.0);
		Host.TickFrames(3);
		return *Outcome;
	}

	template <typename T>
	FOutcome<T> Send(const FString& Query, const FGraphQLVariables& Variables, const FString& OperationName,
					 const FString& SelectedRootField = FString())
	{
		return Send<T>(Client, Query, Variables, OperationName, SelectedRootField);
	}

	FRecordedHttpRequest OnlyRequest() const
	{
		const std::vector<FRecordedHttpRequest> Requests = Service.GetRequests();
		EXPECT_EQ(Requests.size(), 1u);
		return Requests.empty() ? FRecordedHttpRequest() : Requests.front();
	}

	// An editor world: it has no game instance, so no game-instance subsystem sends requests of its own.
	FEngineHost Host{EWorldType::Editor};
	FFakeAdService Service;
	API Client;
};
} // namespace TransportTest
