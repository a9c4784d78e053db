#pragma once

#include "CoreTypes.h"

namespace ELogVerbosity
{
/** How important a log line is; a category shows the lines at or below its verbosity. */
enum Type : uint8
{
	NoLogging = 0,
	Fatal,
	Error,
	Warning,
	Display,
	Log,
	Verbose,
	VeryVerbose,
	All = VeryVerbose,
	NumVerbosity,
	VerbosityMask = 0xf,
	SetColor = 0x40,
	BreakOnLog = 0x80,
};
} // namespace ELogVerbosity

/** The verbosity's name as the engine prints it ("Warning", "Log", ...). */
CORE_API const TCHAR* ToString(ELogVerbosity::Type Verbosity);
