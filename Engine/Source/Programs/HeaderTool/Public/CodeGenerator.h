#pragma once

#include "ReflectionModel.h"

#include <string>
#include <vector>

struct FGeneratedFile
{
	std::string
		FileName; // inside the output folder: "<Header>.generated.h", "<Header>.gen.cpp", "<Module>.init.gen.cpp"
	std::string Content;
};

struct FModuleDescription
{
	std::string ModuleName;	 // "VantoroSDK"
	std::string PackageName; // "/Script/VantoroSDK"
};

struct FHeaderToGenerate
{
	const FParsedHeader* Header = nullptr;
	std::string IncludePath; // how the .gen.cpp includes the header, e.g. "API/Data/GameAPIDataStructs.h"
};

// Writes the reflection code of one module: for each header its .generated.h and .gen.cpp, and the module's package
// registration. The headers must have gone through ResolveModule together.
std::vector<FGeneratedFile> GenerateModuleCode(const FModuleDescription& Module,
											   const std::vector<FHeaderToGenerate>& Headers);
