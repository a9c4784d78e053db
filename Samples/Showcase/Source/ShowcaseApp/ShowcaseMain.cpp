// The showcase game: plays a small level with every kind of ad against an ad service (the local one unless told
// otherwise), then prints what the service stored and writes Saved/Showcase/report.json and exposure.svg.

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "ExposureSvg.h"
#include "HAL/PlatformFileManager.h"
#include "LocalAdServiceProcess.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "ShowcaseGame.h"
#include "ShowcaseLevel.h"
#include "ShowcaseLog.h"
#include "QuitRequest.h"
#include "ShowcaseOptions.h"
#include "ShowcaseReadBack.h"
#include "ShowcaseReport.h"
#include "Utils/VantOwnerOnlyFile.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
// Section names in the game ini: Showcase holds the demo user's settings, VantoroSDK the plug-in's
// endpoint keys.
const TCHAR* const ShowcaseSection = TEXT("Showcase");
const TCHAR* const SdkSection = TEXT("VantoroSDK");
// ConfiguredEndpoint reads these keys in this order, and UseEndpoint overwrites all three, so
// whichever environment the plug-in picks, it reaches the one service chosen for the run.
const TCHAR* const EndpointKeys[] = {TEXT("ProductionEndpoint"), TEXT("DevelopmentEndpoint"), TEXT("StagingEndpoint")};

// Flushes after every line, so each progress line shows at once even when stdout is a pipe and the
// game runs for a long time.
void Print(const FString& Text)
{
	std::fputs(TCHAR_TO_UTF8(*Text), stdout);
	std::fputc('\n', stdout);
	std::fflush(stdout);
}

/** The run's log once it is set up; error lines go to the terminal through it. */
const FShowcaseLog* RunLog = nullptr;

// Before RunLog is set, for example on bad options, errors go straight to stderr with a
// "Showcase:" prefix; after that they go through the run's log.
void PrintError(const FString& Text)
{
	if (RunLog != nullptr)
	{
		RunLog->PrintError(Text);
		return;
	}
	std::fprintf(stderr, "Showcase: %s\n", TCHAR_TO_UTF8(*Text));
}

// Returns an empty string when the key is absent, since Value starts empty.
FString ConfigString(const TCHAR* Section, const TCHAR* Key)
{
	FString Value;
	GConfig->GetString(Section, Key, Value, GGameIni);
	return Value;
}

/** Points every environment's endpoint at one service, in this run's configuration only. */
void UseEndpoint(const FString& Endpoint)
{
	for (const TCHAR* Key : EndpointKeys)
	{
		GConfig->SetString(SdkSection, Key, *Endpoint, GGameIni);
	}
}

/** The endpoint the project's own config names, if any. */
FString ConfiguredEndpoint()
{
	// The first non-empty key wins: Production, then Development, then Staging. An empty result is
	// what makes main start the local service.
	for (const TCHAR* Key : EndpointKeys)
	{
		const FString Value = ConfigString(SdkSection, Key);
		if (!Value.IsEmpty())
		{
			return Value;
		}
	}
	return FString();
}

/** Writes the credentials asset the game loads (/Game/Vantoro/VantAPIData): it holds the private key. */
bool WriteCredentialsAsset(const FString& Json, FString& Error)
{
	// The folder is created first, so the write also works in a project that has no
	// Content/Vantoro folder yet.
	const FString Folder = FPaths::ProjectContentDir() / TEXT("Vantoro");
	const FString Path = Folder / TEXT("VantAPIData.json");
	FPlatformFileManager::Get().GetPlatformFile().CreateDirectoryTree(*Folder);
	// Length counts the UTF-8 bytes without the terminating null, so the file holds only the JSON.
	const FTCHARToUTF8 Utf8(*Json);
	TArray<uint8> Bytes;
	Bytes.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
	// The file holds the private key, so it goes through VantOwnerOnlyFile; Replace overwrites the
	// asset an earlier run left.
	if (!VantOwnerOnlyFile::Write(Path, Bytes, VantOwnerOnlyFile::EExisting::Replace))
	{
		Error = FString::Printf(TEXT("cannot write %s"), *Path);
		return false;
	}
	return true;
}

/** The asset for the local service's demo credentials file (API key, private key, game id). */
bool MakeLocalCredentialsAsset(const FString& CredentialsFile, FString& Error)
{
	// A file that cannot be read, text that is not JSON and JSON that is not an object all give
	// the same error.
	FString Text;
	TSharedPtr<FJsonObject> Credentials;
	if (!FFileHelper::LoadFileToString(Text, *CredentialsFile) ||
		!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Credentials) || !Credentials.IsValid())
	{
		Error = FString::Printf(TEXT("cannot read the local service's credentials %s"), *CredentialsFile);
		return false;
	}
	// Only the API key, private key and game id are copied. Env is fixed to PROD; main points
	// every endpoint key at the local service right after this, so PROD lands there too.
	const TSharedRef<FJsonObject> Properties = MakeShared<FJsonObject>();
	Properties->SetStringField(TEXT("APIKey"), Credentials->GetStringField(TEXT("APIKey")));
	Properties->SetStringField(TEXT("PrivateKey"), Credentials->GetStringField(TEXT("PrivateKey")));
	Properties->SetStringField(TEXT("GameId"), Credentials->GetStringField(TEXT("GameId")));
	Properties->SetStringField(TEXT("Env"), TEXT("PROD"));
	const TSharedRef<FJsonObject> Asset = MakeShared<FJsonObject>();
	// The asset's shape: Class names the plug-in's credentials class, and Properties holds its
	// fields.
	Asset->SetStringField(TEXT("Class"), TEXT("/Script/VantoroSDK.VantAPICredentials"));
	Asset->SetObjectField(TEXT("Properties"), Properties);
	FString Json;
	FJsonSerializer::Serialize(Asset, TJsonWriterFactory<>::Create(&Json));
	return WriteCredentialsAsset(Json, Error);
}

/** Whether the file holds the text in UTF-8 or UTF-16 (either byte order). */
bool FileHoldsText(const FString& Path, const FString& Text)
{
	// Reads the whole file as raw bytes; a missing file gives no bytes, so the answer is false.
	std::ifstream File(std::string(TCHAR_TO_UTF8(*Path)), std::ios::binary);
	const std::string Bytes((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
	const std::string Utf8 = TCHAR_TO_UTF8(*Text);
	std::string Utf16Le;
	std::string Utf16Be;
	// Each TCHAR adds its low and high byte in both orders: 'A' (0x41) gives 41 00 for
	// little-endian and 00 41 for big-endian.
	for (const TCHAR Char : Text)
	{
		Utf16Le += static_cast<char>(Char & 0xFF);
		Utf16Le += static_cast<char>(Char >> 8);
		Utf16Be += static_cast<char>(Char >> 8);
		Utf16Be += static_cast<char>(Char & 0xFF);
	}
	// Empty text counts as absent, since find would match it in any file. With an empty demo
	// password, bPasswordSealed therefore follows only from the save file existing.
	return !Text.IsEmpty() && (Bytes.find(Utf8) != std::string::npos || Bytes.find(Utf16Le) != std::string::npos ||
							   Bytes.find(Utf16Be) != std::string::npos);
}
} // namespace

int main(int Argc, char** Argv)
{
	FShowcaseOptions Options;
	FString Error;
	// Bad options exit with 2 and the usage on stderr. --help prints the usage to stdout and exits
	// with 0 before anything is set up.
	if (!ParseShowcaseOptions(Argc, Argv, Options, Error))
	{
		PrintError(Error);
		std::fputs(TCHAR_TO_UTF8(*GetShowcaseUsage()), stderr);
		return 2;
	}
	if (Options.bHelp)
	{
		std::fputs(TCHAR_TO_UTF8(*GetShowcaseUsage()), stdout);
		return 0;
	}
	// The project directory must be set before ProjectSavedDir is used for the output folder and
	// the log. It comes from --project, else from SHOWCASE_PROJECT_DIR set at build time.
	FPaths::SetProjectDir(Options.ProjectDir.IsEmpty() ? FString(UTF8_TO_TCHAR(SHOWCASE_PROJECT_DIR))
													   : Options.ProjectDir);
	const FString OutputDir = FPaths::ProjectSavedDir() / TEXT("Showcase");
	FPlatformFileManager::Get().GetPlatformFile().CreateDirectoryTree(*OutputDir);
	FShowcaseLog Log(FPaths::ProjectSavedDir() / TEXT("Logs/Showcase.log"), Options.bVerbose);
	// From here on, PrintError writes through the log; main clears RunLog again before Log goes
	// out of scope.
	RunLog = &Log;

	// From here on a signal ends play rather than the program, so the local service is always stopped.
	const FQuitRequest Quit;

	// Only the demo user and the re-serve period are set here; RetrySeconds and MaxAttempts keep
	// their defaults of 1.5 s and 5.
	FShowcaseRoadSettings RoadSettings;
	RoadSettings.DemoEmail = ConfigString(ShowcaseSection, TEXT("DemoEmail"));
	RoadSettings.DemoPassword = ConfigString(ShowcaseSection, TEXT("DemoPassword"));
	RoadSettings.DemoUserName = ConfigString(ShowcaseSection, TEXT("DemoUserName"));
	RoadSettings.ReserveEverySeconds = Options.ReserveEverySeconds;

	// The service: the one asked for, else the one the config names, else the local one, started here.
	TUniquePtr<FLocalAdServiceProcess> LocalService;
	// Endpoint order: --endpoint, then the project's config, then the local service. Only
	// --endpoint rewrites the config keys and takes a credentials file, which is copied as the
	// asset as it stands.
	FString Endpoint = Options.Endpoint.IsEmpty() ? ConfiguredEndpoint() : Options.Endpoint;
	if (!Options.Endpoint.IsEmpty())
	{
		UseEndpoint(Options.Endpoint);
		if (!Options.CredentialsFile.IsEmpty())
		{
			FString Json;
			if (!FFileHelper::LoadFileToString(Json, *Options.CredentialsFile) || !WriteCredentialsAsset(Json, Error))
			{
				// A failed load leaves Error empty, so the message names the file; a failed write
				// has already filled Error.
				PrintError(Error.IsEmpty() ? FString::Printf(TEXT("cannot read %s"), *Options.CredentialsFile) : Error);
				return 1;
			}
		}
	}
	else if (Endpoint.IsEmpty())
	{
		Print(TEXT("Starting the local ad service..."));
		// The service's code is looked for beside the project in ../LocalAdService, with its state
		// under Saved/LocalAdService. Start gets the fault rate and seed from the options.
		LocalService =
			MakeUnique<FLocalAdServiceProcess>(FPaths::ProjectDir() / TEXT("../LocalAdService"),
											   FPaths::ProjectSavedDir() / TEXT("LocalAdService"), OutputDir);
		FLocalAdServiceEndpoint Service;
		if (!LocalService->Start(Options.Faults, Options.Seed, Service, Error) ||
			!MakeLocalCredentialsAsset(Service.CredentialsFile, Error))
		{
			PrintError(Error);
			return 1;
		}
		// The endpoint the local service reports replaces the empty one. Its CA certificate is
		// added to the engine's HTTP settings so requests to it can verify its certificate.
		Endpoint = Service.Endpoint;
		UseEndpoint(Endpoint);
		GConfig->SetString(TEXT("HTTP"), TEXT("ExtraCACertFile"), *Service.CACertFile, GEngineIni);
		// Faults is a fraction: 0.3 prints "failing 30 % of requests".
		Print(FString::Printf(TEXT("Local ad service at %s%s"), *Endpoint,
							  Options.Faults > 0.0
								  ? *FString::Printf(TEXT(", failing %.0f %% of requests"), Options.Faults * 100.0)
								  : TEXT("")));
	}
	Print(FString::Printf(TEXT("Playing %.0f s of game time%s..."), Options.Seconds,
						  Options.bRealtime ? TEXT(" at the wall clock") : TEXT("")));

	// Plays the whole game, loading and walk included; Quit lets a signal end play early and still
	// come back here.
	const FShowcaseGameRecord Game = RunShowcaseGame(Options, RoadSettings, Quit);
	for (const FString& Event : Game.RoadEvents)
	{
		Print(TEXT("  ") + Event);
	}

	FShowcaseResult Result;
	// Only the local service can be dumped. The dump is taken before Stop, and a failed dump still
	// gives a result, with its error as the reason.
	if (LocalService)
	{
		FString Dump;
		Result = LocalService->Dump(Dump, Error) ? MakeShowcaseResult(Game, Dump)
												 : MakeShowcaseResultWithoutReadBack(Game, Error);
		LocalService->Stop();
	}
	else
	{
		Result = MakeShowcaseResultWithoutReadBack(
			Game, TEXT("only the local ad service's store can be read back; the figures below are the game's own"));
	}
	// These fields come from main's own state, since the read-back functions see only the game
	// record.
	Result.bRealtime = Options.bRealtime;
	Result.Endpoint = Endpoint;
	Result.bLocalService = LocalService.IsValid();
	Result.Faults = Options.Faults;
	// The path is kept only if the save file exists; an empty path leaves bPasswordSealed false.
	Result.SaveGamePath = FPaths::ProjectSavedDir() / TEXT("SaveGames/UserCredentials.sav");
	if (!FPaths::FileExists(Result.SaveGamePath))
	{
		Result.SaveGamePath.Reset();
	}
	Result.bPasswordSealed =
		!Result.SaveGamePath.IsEmpty() && !FileHoldsText(Result.SaveGamePath, RoadSettings.DemoPassword);

	Print(MakeShowcaseSummary(Result));
	if (Log.IsOpen())
	{
		Print(FString::Printf(TEXT("The whole log: %s"), *Log.GetPath()));
	}
	const FString ReportPath = OutputDir / TEXT("report.json");
	const FString SvgPath = OutputDir / TEXT("exposure.svg");
	// The map is drawn from a freshly made level joined with the result's ads and walk.
	const std::string Svg = MakeExposureSvg(FShowcaseLevel::Make(), Result);
	// Both files are written as UTF-8 without a BOM. If either fails, the run exits with 1 before
	// its problems are checked.
	if (!FFileHelper::SaveStringToFile(MakeShowcaseReportJson(Result), *ReportPath,
									   FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM) ||
		!FFileHelper::SaveStringToFile(FString(UTF8_TO_TCHAR(Svg.c_str())), *SvgPath,
									   FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
	{
		PrintError(TEXT("cannot write the report"));
		return 1;
	}
	Print(FString::Printf(TEXT("Wrote %s and %s"), *ReportPath, *SvgPath));

	// Each problem is printed as an error, and any problem makes the exit code 1.
	const TArray<FString> Problems = FindShowcaseProblems(Result);
	for (const FString& Problem : Problems)
	{
		PrintError(TEXT("road broken: ") + Problem);
	}
	// RunLog is cleared because Log is destroyed when main returns.
	FModuleManager::Get().UnloadModulesAtShutdown();
	RunLog = nullptr;
	return Problems.IsEmpty() ? 0 : 1;
}
