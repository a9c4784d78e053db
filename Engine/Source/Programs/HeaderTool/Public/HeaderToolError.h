#pragma once

#include <stdexcept>
#include <string>

// The one failure the tool reports: a position in a header and what is wrong there, printed like a compiler diagnostic
// so that IDEs and the build log link it to the line.
class FHeaderToolError : public std::runtime_error
{
public:
	FHeaderToolError(std::string InFile, int InLine, std::string InMessage);

	const std::string& GetFile() const { return File; }
	int GetLine() const { return Line; }
	const std::string& GetMessage() const { return Message; }

private:
	std::string File;
	int Line;
	std::string Message;
};
