#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

/**
 * A fresh, empty folder under the system's temporary folder, named Prefix plus a part that mkdtemp makes unique on
 * the machine, so that suites run at once in several processes never share one; removed with everything in it at
 * scope exit.
 */
class FScratchDirectory
{
public:
	explicit FScratchDirectory(const std::string& Prefix)
	{
		std::string Template = (std::filesystem::temp_directory_path() / (Prefix + ".XXXXXX")).string();
		if (mkdtemp(Template.data()) == nullptr)
		{
			ADD_FAILURE() << "mkdtemp failed for " << Template;
		}
		Root = Template;
	}
	~FScratchDirectory()
	{
		std::error_code Error;
		std::filesystem::remove_all(Root, Error);
	}
	FScratchDirectory(const FScratchDirectory&) = delete;
	FScratchDirectory& operator=(const FScratchDirectory&) = delete;

	const std::filesystem::path& Path() const { return Root; }

private:
	std::filesystem::path Root;
};
