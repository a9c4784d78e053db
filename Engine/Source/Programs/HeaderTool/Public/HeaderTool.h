#pragma once

#include "CodeGenerator.h"

#include <iosfwd>
#include <string>
#include <vector>

struct FHeaderToolOptions
{
	std::string ModuleName;
	std::string PackageName;
	std::string OutputDir;
	// Folders the module's sources include from (its Public/ and Private/): the .gen.cpp includes each header by its
	// path relative to the first root that contains it.
	std::vector<std::string> IncludeRoots;
	std::vector<std::string> Headers;
	// An engine module or an engine-installed plug-in, held to the engine's stricter rules: every function that
	// Blueprints can call or implement names its Category.
	bool bEngineModule = false;
};

// HeaderTool --module <Name> --package /Script/<Name> --output <Dir> [--include-root <Dir>]... [--engine-module]
//            <Header|@ListFile>...
// A list file names one header per line. Throws std::invalid_argument on a malformed command line.
FHeaderToolOptions ParseCommandLine(const std::vector<std::string>& Args);

// Reads, parses and generates every header of the module. Throws FHeaderToolError.
std::vector<FGeneratedFile> GenerateForHeaders(const FHeaderToolOptions& Options);

// Rewrites Path only when its content differs, so that unchanged generated files keep their time stamps and nothing
// that includes them is rebuilt. Returns whether it wrote.
bool WriteFileIfChanged(const std::string& Path, const std::string& Content);

// The whole run: returns the process exit code; diagnostics go to Errors.
int RunHeaderTool(const std::vector<std::string>& Args, std::ostream& Errors);
