/*
 * Generates reflection code for a module's headers from command-line arguments. ParseCommandLine
 * builds the options and expands @list files. GenerateForHeaders reads and parses every header,
 * passes them all together to ResolveModule, applies the engine-module Category rule when asked,
 * and hands each header with its include path to GenerateModuleCode. RunHeaderTool rewrites only
 * the outputs whose content changed, then deletes generated files it did not produce. It turns
 * each exception into a message and exit code 1.
 */
#include "HeaderTool.h"

#include "HeaderParser.h"
#include "HeaderToolError.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace
{
namespace fs = std::filesystem;

const char* const Usage = "usage: HeaderTool --module <Name> --package /Script/<Name> --output <Dir> "
						  "[--include-root <Dir>]... [--engine-module] <Header|@ListFile>...";

bool ReadFile(const fs::path& Path, std::string& OutContent)
{
	// Binary mode keeps bytes untranslated, so the comparison in WriteFileIfChanged sees exactly
	// what was written.
	std::ifstream Stream(Path, std::ios::binary);
	if (!Stream)
	{
		return false;
	}
	std::ostringstream Buffer;
	Buffer << Stream.rdbuf();
	OutContent = Buffer.str();
	// False only when opening fails or a read error sets badbit; an empty file gives true with
	// empty content.
	return !Stream.bad();
}

std::string IncludePathFor(const std::string& Header, const std::vector<std::string>& Roots)
{
	// Example: header /src/M/Public/A.h with roots /src/Other and /src/M/Public gives "A.h",
	// because the first root yields a path starting with "..". If no root contains the header, the
	// absolute path is used with forward slashes.
	const fs::path HeaderPath = fs::absolute(Header).lexically_normal();
	for (const std::string& Root : Roots)
	{
		const fs::path Relative = HeaderPath.lexically_relative(fs::absolute(Root).lexically_normal());
		if (!Relative.empty() && *Relative.begin() != "..")
		{
			return Relative.generic_string();
		}
	}
	return HeaderPath.generic_string();
}

bool IsGeneratedFileName(const std::string& Name)
{
	auto EndsWith = [&Name](const std::string& Suffix)
	{ return Name.size() > Suffix.size() && Name.compare(Name.size() - Suffix.size(), Suffix.size(), Suffix) == 0; };
	return EndsWith(".generated.h") || EndsWith(".gen.cpp");
}

// The rule the engine's header tool applies to its own modules and to plug-ins installed with the engine.
void CheckEngineModuleRules(const std::vector<FParsedHeader>& Headers)
{
	for (const FParsedHeader& Header : Headers)
	{
		for (const FClassDecl& Class : Header.Classes)
		{
			for (const FFunctionDecl& Function : Class.Functions)
			{
				// Either flag alone makes the function need a Category entry in its metadata.
				const bool bBlueprintAccessible =
					(Function.Flags & (FunctionFlags::BlueprintCallable | FunctionFlags::BlueprintEvent)) != 0;
				if (bBlueprintAccessible && !Function.Meta.Has("Category"))
				{
					throw FHeaderToolError(Header.Path, Function.Line,
										   "An explicit Category specifier is required for Blueprint accessible "
										   "functions in an Engine module ('" +
											   Function.Name + "')");
				}
			}
		}
	}
}
} // namespace

FHeaderToolOptions ParseCommandLine(const std::vector<std::string>& Args)
{
	FHeaderToolOptions Options;
	for (size_t Index = 0; Index < Args.size(); ++Index)
	{
		const std::string& Arg = Args[Index];
		// Consumes the next argument by advancing Index, so the loop skips it; an option given
		// last with no value throws.
		auto Value = [&]() -> const std::string&
		{
			if (Index + 1 >= Args.size())
			{
				throw std::invalid_argument(Arg + " needs a value");
			}
			return Args[++Index];
		};
		if (Arg == "--module")
		{
			Options.ModuleName = Value();
		}
		else if (Arg == "--package")
		{
			Options.PackageName = Value();
		}
		else if (Arg == "--output")
		{
			Options.OutputDir = Value();
		}
		else if (Arg == "--include-root")
		{
			Options.IncludeRoots.push_back(Value());
		}
		else if (Arg == "--engine-module")
		{
			Options.bEngineModule = true;
		}
		else if (Arg.rfind("--", 0) == 0)
		{
			throw std::invalid_argument("unknown option " + Arg);
		}
		else if (Arg.rfind('@', 0) == 0)
		{
			std::ifstream List(Arg.substr(1));
			if (!List)
			{
				throw std::invalid_argument("cannot read the header list " + Arg.substr(1));
			}
			for (std::string Line; std::getline(List, Line);)
			{
				// Strips the CR of CRLF list files so paths stay valid; blank lines are skipped.
				if (!Line.empty() && Line.back() == '\r')
				{
					Line.pop_back();
				}
				if (!Line.empty())
				{
					Options.Headers.push_back(Line);
				}
			}
		}
		else
		{
			Options.Headers.push_back(Arg);
		}
	}
	if (Options.ModuleName.empty() || Options.PackageName.empty() || Options.OutputDir.empty())
	{
		throw std::invalid_argument("--module, --package and --output are required");
	}
	// Example: --module Core is accepted only with --package /Script/Core.
	if (Options.PackageName != "/Script/" + Options.ModuleName)
	{
		throw std::invalid_argument("the package of module " + Options.ModuleName + " must be /Script/" +
									Options.ModuleName);
	}
	return Options;
}

std::vector<FGeneratedFile> GenerateForHeaders(const FHeaderToolOptions& Options)
{
	std::vector<FParsedHeader> Parsed;
	Parsed.reserve(Options.Headers.size());
	for (const std::string& Header : Options.Headers)
	{
		std::string Source;
		if (!ReadFile(Header, Source))
		{
			throw FHeaderToolError(Header, 1, "cannot read the header");
		}
		Parsed.push_back(ParseHeader(Header, Source));
	}
	// Needs every header parsed first, and runs before the engine check.
	ResolveModule(Parsed);
	if (Options.bEngineModule)
	{
		CheckEngineModuleRules(Parsed);
	}
	std::vector<FHeaderToGenerate> Headers;
	for (const FParsedHeader& Header : Parsed)
	{
		// Each entry points into Parsed, so Parsed must stay unchanged and alive until generation
		// returns.
		Headers.push_back({&Header, IncludePathFor(Header.Path, Options.IncludeRoots)});
	}
	return GenerateModuleCode({Options.ModuleName, Options.PackageName}, Headers);
}

bool WriteFileIfChanged(const std::string& Path, const std::string& Content)
{
	std::string Existing;
	// Leaving identical output untouched keeps its timestamp, so the build does not recompile
	// dependants; returns false in that case.
	if (ReadFile(Path, Existing) && Existing == Content)
	{
		return false;
	}
	// Written aside and renamed, so that a build never compiles a half-written file.
	const std::string Temporary = Path + ".tmp";
	{
		std::ofstream Stream(Temporary, std::ios::binary | std::ios::trunc);
		Stream << Content;
		if (!Stream.flush())
		{
			throw std::runtime_error("cannot write " + Temporary);
		}
	}
	// Replaces any existing file; a failure throws filesystem_error, which RunHeaderTool reports
	// through its std::exception handler.
	fs::rename(Temporary, Path);
	return true;
}

int RunHeaderTool(const std::vector<std::string>& Args, std::ostream& Errors)
{
	try
	{
		const FHeaderToolOptions Options = ParseCommandLine(Args);
		const std::vector<FGeneratedFile> Files = GenerateForHeaders(Options);
		fs::create_directories(Options.OutputDir);
		std::set<std::string> Written;
		for (const FGeneratedFile& File : Files)
		{
			WriteFileIfChanged((fs::path(Options.OutputDir) / File.FileName).string(), File.Content);
			// Names are recorded even when the content was unchanged, so the cleanup below keeps
			// those files.
			Written.insert(File.FileName);
		}
		// Outputs of headers that are gone or no longer reflected would otherwise still be found by #include.
		for (const fs::directory_entry& Entry : fs::directory_iterator(Options.OutputDir))
		{
			const std::string Name = Entry.path().filename().string();
			// Only regular files with a generated suffix are removed; other files in the output
			// directory stay.
			if (Entry.is_regular_file() && IsGeneratedFileName(Name) && Written.count(Name) == 0)
			{
				fs::remove(Entry.path());
			}
		}
		return 0;
	}
	catch (const FHeaderToolError& Error)
	{
		Errors << Error.what() << "\n";
	}
	catch (const std::invalid_argument& Error)
	{
		// Only argument errors repeat the usage text. This handler must precede the std::exception
		// one, which would otherwise catch it.
		Errors << "HeaderTool: error: " << Error.what() << "\n" << Usage << "\n";
	}
	catch (const std::exception& Error)
	{
		Errors << "HeaderTool: error: " << Error.what() << "\n";
	}
	// Every handled error ends here with exit code 1; only full success returns 0.
	return 1;
}
