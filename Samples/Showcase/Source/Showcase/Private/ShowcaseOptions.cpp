/*
 * Turns the command line into showcase options and gives the usage text. Parsing walks the
 * arguments once, in order, and each option sets its own field, so the later of two equal options
 * wins. A numeric value must be the whole argument and lie in its range. Two cross-checks after
 * the loop refuse options that do not go together. At the first problem it stops, puts a message
 * in Error and returns false.
 */
#include "ShowcaseOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace
{
// Accepts only text that from_chars reads to its last character with a finite result, so "1.5x",
// an empty string and "inf" all fail; from_chars takes no leading '+' or whitespace either.
bool ParseDouble(std::string_view Text, double& Value)
{
	const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
	return Error == std::errc() && End == Text.data() + Text.size() && std::isfinite(Value);
}

// As ParseDouble, for whole int32 text; a number beyond int32's range fails with
// result_out_of_range.
bool ParseInt(std::string_view Text, int32& Value)
{
	const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
	return Error == std::errc() && End == Text.data() + Text.size();
}
} // namespace

FString GetShowcaseUsage()
{
	return TEXT("Usage: Showcase [options]\n"
				"  --seconds N         game time to play (default 60)\n"
				"  --realtime          play at the wall clock instead of fast fixed steps\n"
				"  --speed X           fast mode: at most X game seconds per real second (default 20; 0 = as fast as\n"
				"                      the frames go); either way slowing while an answer is more than a game second\n"
				"                      late\n"
				"  --endpoint URL      play against this GraphQL service instead of the local one\n"
				"  --credentials FILE  the credentials asset (JSON) to use with --endpoint\n"
				"  --faults SHARE      make this share (0 to 1) of the local service's requests fail\n"
				"  --seed N            seed of the local service's faults (default 1)\n"
				"  --reserve-every S   stop and re-serve every ad each S game seconds (default: once, half-way)\n"
				"  --memory-every S    print resident memory, cache size, live objects and requests on their way each\n"
				"                      S game seconds\n"
				"  --project DIR       the project folder (default: the showcase's own)\n"
				"  --verbose           show the whole engine log on the terminal too (it always goes to\n"
				"                      Saved/Logs/Showcase.log)\n");
}

// Index starts at 1 to pass over the program name. Each branch's Error.IsEmpty() check tells a
// missing value, already described by NextValue, from a bad one, so Error is expected to be empty
// on entry.
bool ParseShowcaseOptions(int Argc, const char* const* Argv, FShowcaseOptions& Options, FString& Error)
{
	for (int Index = 1; Index < Argc; ++Index)
	{
		const std::string_view Arg = Argv[Index];
		// Moves Index onto the value, so the loop resumes after it; whatever argument follows is
		// taken as the value, even one beginning with "--".
		const auto NextValue = [&](std::string_view& Value)
		{
			if (Index + 1 >= Argc)
			{
				Error = FString::Printf(TEXT("%s needs a value"), UTF8_TO_TCHAR(Argv[Index]));
				return false;
			}
			Value = Argv[++Index];
			return true;
		};
		const auto Invalid = [&](std::string_view Value)
		{
			Error = FString::Printf(TEXT("%s: invalid value \"%s\""), UTF8_TO_TCHAR(std::string(Arg).c_str()),
									UTF8_TO_TCHAR(std::string(Value).c_str()));
			return false;
		};
		std::string_view Value;
		if (Arg == "--help" || Arg == "-h")
		{
			// Help does not end the parse: the options after it are still read and can still fail.
			Options.bHelp = true;
		}
		else if (Arg == "--realtime")
		{
			Options.bRealtime = true;
		}
		else if (Arg == "--verbose")
		{
			Options.bVerbose = true;
		}
		else if (Arg == "--seconds")
		{
			if (!NextValue(Value) || !ParseDouble(Value, Options.Seconds) || Options.Seconds <= 0.0)
			{
				return Error.IsEmpty() ? Invalid(Value) : false;
			}
		}
		else if (Arg == "--speed")
		{
			// Zero is accepted, the usage's "as fast as the frames go".
			if (!NextValue(Value) || !ParseDouble(Value, Options.Speed) || Options.Speed < 0.0)
			{
				return Error.IsEmpty() ? Invalid(Value) : false;
			}
		}
		else if (Arg == "--faults")
		{
			// The share must lie within 0 to 1, both ends included.
			if (!NextValue(Value) || !ParseDouble(Value, Options.Faults) || Options.Faults < 0.0 ||
				Options.Faults > 1.0)
			{
				return Error.IsEmpty() ? Invalid(Value) : false;
			}
		}
		else if (Arg == "--seed")
		{
			if (!NextValue(Value) || !ParseInt(Value, Options.Seed))
			{
				return Error.IsEmpty() ? Invalid(Value) : false;
			}
		}
		else if (Arg == "--reserve-every")
		{
			if (!NextValue(Value) || !ParseDouble(Value, Options.ReserveEverySeconds) ||
				Options.ReserveEverySeconds < 0.0)
			{
				return Error.IsEmpty() ? Invalid(Value) : false;
			}
		}
		else if (Arg == "--memory-every")
		{
			if (!NextValue(Value) || !ParseDouble(Value, Options.MemoryReportEverySeconds) ||
				Options.MemoryReportEverySeconds < 0.0)
			{
				return Error.IsEmpty() ? Invalid(Value) : false;
			}
		}
		else if (Arg == "--endpoint")
		{
			if (!NextValue(Value))
			{
				return false;
			}
			Options.Endpoint = UTF8_TO_TCHAR(std::string(Value).c_str());
		}
		else if (Arg == "--credentials")
		{
			if (!NextValue(Value))
			{
				return false;
			}
			Options.CredentialsFile = UTF8_TO_TCHAR(std::string(Value).c_str());
		}
		else if (Arg == "--project")
		{
			if (!NextValue(Value))
			{
				return false;
			}
			Options.ProjectDir = UTF8_TO_TCHAR(std::string(Value).c_str());
		}
		else
		{
			Error = FString::Printf(TEXT("unknown option \"%s\""), UTF8_TO_TCHAR(std::string(Arg).c_str()));
			return false;
		}
	}
	// Checked only once all options are read, so their order does not matter. "--endpoint URL
	// --faults 0" still passes, as only a share above zero is refused.
	if (!Options.Endpoint.IsEmpty() && Options.Faults > 0.0)
	{
		Error = TEXT("--faults applies only to the local service, not to --endpoint");
		return false;
	}
	if (!Options.CredentialsFile.IsEmpty() && Options.Endpoint.IsEmpty())
	{
		Error = TEXT("--credentials goes with --endpoint");
		return false;
	}
	return true;
}
