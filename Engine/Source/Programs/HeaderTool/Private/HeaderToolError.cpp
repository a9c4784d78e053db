/*
 * Builds the exception for one header position and message, with what() pre-formatted as
 * "file:line: error: message" and each part kept for separate reading.
 */
#include "HeaderToolError.h"

namespace
{
std::string FormatDiagnostic(const std::string& File, int Line, const std::string& Message)
{
	return File + ":" + std::to_string(Line) + ": error: " + Message;
}
} // namespace

FHeaderToolError::FHeaderToolError(std::string InFile, int InLine, std::string InMessage)
	: std::runtime_error(FormatDiagnostic(InFile, InLine, InMessage)), File(std::move(InFile)), Line(InLine),
	  Message(std::move(InMessage))
{
}
