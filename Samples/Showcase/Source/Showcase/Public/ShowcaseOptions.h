#pragma once

#include "CoreMinimal.h"

/** What the command line asks of one run of the showcase. */
struct FShowcaseOptions
{
	/** Game time to play, in seconds. */
	double Seconds = 60.0;
	/** Play at the wall clock with real frame lengths instead of fast fixed steps. */
	bool bRealtime = false;
	/**
	 * In fast mode, at most this many game seconds per real second (0: as fast as the machine goes); either way the
	 * clock slows while an answer has been awaited for more than a game second, so that the service keeps up.
	 */
	double Speed = 20.0;
	/** Another service's GraphQL endpoint; empty starts the local service unless the config names one. */
	FString Endpoint;
	/** A credentials asset file (the JSON form of /Game/Vantoro/VantAPIData) for Endpoint. */
	FString CredentialsFile;
	/** Share of the local service's requests that fail on purpose, 0 to 1. */
	double Faults = 0.0;
	/** Seed of the local service's faults. */
	int32 Seed = 1;
	/** Game seconds between stops and re-serves of every ad (0: one stop and re-serve half-way). */
	double ReserveEverySeconds = 0.0;
	/**
	 * Print the resident memory, cache size, live objects and requests on their way every this many game seconds
	 * (0: never).
	 */
	double MemoryReportEverySeconds = 0.0;
	/** The whole engine log on the terminal as well; otherwise only Error lines and worse reach it. */
	bool bVerbose = false;
	/** The project folder (Config/, Content/, Saved/). */
	FString ProjectDir;
	bool bHelp = false;
};

/** Reads the command line; false with a message in Error when it does not make sense. */
bool ParseShowcaseOptions(int Argc, const char* const* Argv, FShowcaseOptions& Options, FString& Error);

/** The command line's help text. */
FString GetShowcaseUsage();
