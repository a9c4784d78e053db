#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

/** A fresh, empty folder under the system's temporary folder, deleted with everything in it at scope exit. */
class FTemporaryDirectory
{
public:
	FTemporaryDirectory()
	{
		std::string Template = (std::filesystem::temp_directory_path() / "VantoroCoreTest.XXXXXX").string();
		if (mkdtemp(Template.data()) == nullptr)
		{
			ADD_FAILURE() << "mkdtemp failed for " << Template;
		}
		Root = Template;
	}
	~FTemporaryDirectory()
	{
		std::error_code Error;
		std::filesystem::remove_all(Root, Error);
	}
	FTemporaryDirectory(const FTemporaryDirectory&) = delete;
	FTemporaryDirectory& operator=(const FTemporaryDirectory&) = delete;

	const std::filesystem::path& Path() const { return Root; }

	/** The folder, or a path under it, as engine text. */
	FString operator/(const std::string& Relative) const { return ToFString(Root / Relative); }
	FString Text() const { return ToFString(Root); }

	static FString ToFString(const std::filesystem::path& Path) { return FString(UTF8_TO_TCHAR(Path.c_str())); }

private:
	std::filesystem::path Root;
};

/** Writes Content to a file, bypassing the engine's file layer under test. */
inline void WriteFile(const std::filesystem::path& Path, const std::string& Content = "x")
{
	std::ofstream(Path, std::ios::binary) << Content;
}
