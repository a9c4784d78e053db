/*
 * Runs a local ad service as a Python child process for a run and reads its data back afterwards.
 * Start spawns it with a reset data folder, port 0 and a port file, then polls until that file can
 * be read and takes the endpoint, certificate, credentials and database from it. Stop sends
 * SIGTERM, then SIGKILL after ten seconds, and the destructor calls Stop. Dump runs a second,
 * short-lived invocation over the same data folder and returns what it printed.
 */
#include "LocalAdServiceProcess.h"

#include "Dom/JsonObject.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// environ is passed to posix_spawn so that each child inherits the game's environment.
extern char** environ;

namespace
{
/** Debian's Python, which has the packages the service needs (graphql-core, cryptography). */
const char* const Python = "/usr/bin/python3";

std::string Utf8(const FString& Text)
{
	return std::string(TCHAR_TO_UTF8(*Text));
}

/** Starts Python on the service's program with Arguments; its standard output and error go to OutputFile. */
pid_t Spawn(const FString& ServiceDir, const std::vector<std::string>& Arguments, const FString& OutputFile,
			FString& Error)
{
	// The first word is the interpreter path, followed by the script and then the caller's
	// arguments.
	std::vector<std::string> Words = {Python, Utf8(ServiceDir / TEXT("local_ad_service.py"))};
	Words.insert(Words.end(), Arguments.begin(), Arguments.end());
	std::vector<char*> Argv;
	for (std::string& Word : Words)
	{
		// These pointers stay valid only while Words is alive and not resized, which holds until
		// posix_spawn returns.
		Argv.push_back(Word.data());
	}
	Argv.push_back(nullptr);

	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	const std::string Output = Utf8(OutputFile);
	// Standard input comes from /dev/null. Standard output is created or truncated with owner-only
	// permissions, and standard error is duplicated onto it, so both streams land in one file.
	posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
	posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
	// A group of its own keeps a terminal's Ctrl-C from the service: the game ends play, reads back, then stops it.
	posix_spawnattr_t Attributes;
	posix_spawnattr_init(&Attributes);
	posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETPGROUP);
	// A process group id of 0 puts the child in a new group whose id is its own pid.
	posix_spawnattr_setpgroup(&Attributes, 0);
	pid_t Pid = -1;
	const int Result = posix_spawn(&Pid, Python, &Actions, &Attributes, Argv.data(), environ);
	posix_spawnattr_destroy(&Attributes);
	posix_spawn_file_actions_destroy(&Actions);
	// posix_spawn returns an error number instead of setting errno, which is why Result is passed
	// to strerror.
	if (Result != 0)
	{
		Error = FString::Printf(TEXT("cannot start %s: %s"), UTF8_TO_TCHAR(Python), UTF8_TO_TCHAR(strerror(Result)));
		return -1;
	}
	return Pid;
}

/** Waits for the child up to TimeoutSeconds; true when it ended, with its exit status. */
bool WaitFor(pid_t Pid, double TimeoutSeconds, int& OutStatus)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeoutSeconds);
	while (true)
	{
		// WNOHANG polls without blocking. An error other than an interrupted call, such as ECHILD
		// for a child already reaped, also counts as ended, so the loop does not spin until the
		// deadline.
		const pid_t Done = waitpid(Pid, &OutStatus, WNOHANG);
		if (Done == Pid || (Done < 0 && errno != EINTR))
		{
			return true;
		}
		if (std::chrono::steady_clock::now() >= Deadline)
		{
			return false;
		}
		// Polling every 20 ms bounds the extra wait after the child has ended.
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
}

FString LastLines(const FString& File)
{
	FString Text;
	FFileHelper::LoadFileToString(Text, *File);
	// Only the last 2000 characters are kept, so a message that quotes a long log stays short. An
	// unreadable file gives an empty string.
	return Text.Len() > 2000 ? Text.Right(2000) : Text;
}
} // namespace

FLocalAdServiceProcess::FLocalAdServiceProcess(const FString& InServiceDir, const FString& InDataDir,
											   const FString& InOutputDir)
	: ServiceDir(InServiceDir), DataDir(InDataDir), OutputDir(InOutputDir),
	  LogFile(InOutputDir / TEXT("local-ad-service.log"))
{
}

FLocalAdServiceProcess::~FLocalAdServiceProcess()
{
	Stop();
}

bool FLocalAdServiceProcess::Start(double Faults, int32 Seed, FLocalAdServiceEndpoint& OutEndpoint, FString& Error)
{
	const FString PortFile = OutputDir / TEXT("local-ad-service.json");
	// Removing the old port file first keeps the loop below from taking a previous run's file as
	// this run's.
	std::remove(Utf8(PortFile).c_str());
	// A fresh data folder per run, so that what is read back afterwards is this run's alone; the remembered user
	// lives in the game's save and the demo user in the campaign, so a second run still logs in by itself.
	Pid = Spawn(ServiceDir,
				{"--data-dir", Utf8(DataDir), "--port", "0", "--port-file", Utf8(PortFile), "--reset", "--faults",
				 std::to_string(Faults), "--seed", std::to_string(Seed), "--parent-pid", std::to_string(getpid())},
				LogFile, Error);
	if (Pid < 0)
	{
		return false;
	}
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
	FString Text;
	// The loop waits up to 60 seconds, checking every 50 ms, until the port file can be read.
	while (!FFileHelper::LoadFileToString(Text, *PortFile))
	{
		int Status = 0;
		// This waitpid has already reaped the exited child, so Pid is cleared instead of calling
		// Stop, which would signal a pid that is no longer this child's.
		if (waitpid(Pid, &Status, WNOHANG) == Pid)
		{
			Pid = -1;
			Error = FString::Printf(TEXT("the local ad service stopped while starting:\n%s"), *LastLines(LogFile));
			return false;
		}
		if (std::chrono::steady_clock::now() >= Deadline)
		{
			Stop();
			Error =
				FString::Printf(TEXT("the local ad service did not start within a minute:\n%s"), *LastLines(LogFile));
			return false;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	TSharedPtr<FJsonObject> Service;
	// Text that is not a JSON object stops the service before returning, so a failed start leaves
	// no child running.
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Service) || !Service.IsValid())
	{
		Stop();
		Error = FString::Printf(TEXT("unreadable service file %s"), *PortFile);
		return false;
	}
	OutEndpoint.Endpoint = Service->GetStringField(TEXT("endpoint"));
	OutEndpoint.CACertFile = Service->GetStringField(TEXT("caCertFile"));
	OutEndpoint.CredentialsFile = Service->GetStringField(TEXT("credentialsFile"));
	OutEndpoint.Database = Service->GetStringField(TEXT("database"));
	return true;
}

void FLocalAdServiceProcess::Stop()
{
	// Pid is -1 after a failed start or a previous Stop, so repeated calls, including the
	// destructor's, return here.
	if (Pid <= 0)
	{
		return;
	}
	int Status = 0;
	// The service gets ten seconds to end after SIGTERM, and SIGKILL follows because it cannot be
	// ignored.
	kill(Pid, SIGTERM);
	if (!WaitFor(Pid, 10.0, Status))
	{
		kill(Pid, SIGKILL);
		WaitFor(Pid, 10.0, Status);
	}
	Pid = -1;
}

bool FLocalAdServiceProcess::Dump(FString& OutJson, FString& Error) const
{
	const FString DumpFile = OutputDir / TEXT("service-dump.json");
	// The dump's output file is both its JSON and its standard error, so anything written to
	// standard error ends up in OutJson too.
	const pid_t Child = Spawn(ServiceDir, {"--data-dir", Utf8(DataDir), "--dump", "--json"}, DumpFile, Error);
	if (Child < 0)
	{
		return false;
	}
	int Status = 0;
	// A dump that runs past a minute is killed and reaped before returning, so no child is left
	// behind.
	if (!WaitFor(Child, 60.0, Status))
	{
		kill(Child, SIGKILL);
		WaitFor(Child, 10.0, Status);
		Error = TEXT("the service's dump did not finish within a minute");
		return false;
	}
	// Success needs a normal exit with status 0 and a readable output file. A child ended by a
	// signal fails the WIFEXITED test.
	if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0 || !FFileHelper::LoadFileToString(OutJson, *DumpFile))
	{
		Error = FString::Printf(TEXT("the service's dump failed:\n%s"), *LastLines(DumpFile));
		return false;
	}
	return true;
}
