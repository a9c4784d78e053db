#pragma once

#include "CoreMinimal.h"

#include <sys/types.h>

/** Where a running local ad service can be reached, as it wrote it once listening. */
struct FLocalAdServiceEndpoint
{
	FString Endpoint;
	FString CACertFile;
	/** The demo credentials it made for the game: API key, private key and game id, as JSON. */
	FString CredentialsFile;
	FString Database;
};

/**
 * The local ad service (Samples/LocalAdService) as a child process of the showcase: started on a free port of
 * 127.0.0.1 with a fresh data folder, stopped when the object goes, and asked for what it stored.
 */
class FLocalAdServiceProcess
{
public:
	/**
	 * ServiceDir holds local_ad_service.py; DataDir is its data folder; OutputDir receives its log
	 * ("local-ad-service.log"), the file it writes once listening and its dump.
	 */
	FLocalAdServiceProcess(const FString& InServiceDir, const FString& InDataDir, const FString& InOutputDir);
	~FLocalAdServiceProcess();
	FLocalAdServiceProcess(const FLocalAdServiceProcess&) = delete;
	FLocalAdServiceProcess& operator=(const FLocalAdServiceProcess&) = delete;

	/** Starts it and waits until it listens; false, with the reason in Error, when it does not. */
	bool Start(double Faults, int32 Seed, FLocalAdServiceEndpoint& OutEndpoint, FString& Error);

	/** Stops it (SIGTERM, then SIGKILL after a grace time); nothing when it does not run. */
	void Stop();

	/** What the service stored, as the JSON of its --dump; false, with the reason in Error, when it cannot tell. */
	bool Dump(FString& OutJson, FString& Error) const;

private:
	FString ServiceDir;
	FString DataDir;
	FString OutputDir;
	FString LogFile;
	pid_t Pid = -1;
};
