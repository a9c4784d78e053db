#pragma once

#include "CoreTypes.h"

#include <malloc.h>

#include <fstream>
#include <string>

/** A field of /proc/self/status given in kB ("VmRSS", "VmHWM"), in bytes; -1 when there is none. */
inline int64 ProcessStatusBytes(const char* Field)
{
	std::ifstream Status("/proc/self/status");
	std::string Line;
	const std::string Prefix = std::string(Field) + ":";
	while (std::getline(Status, Line))
	{
		if (Line.rfind(Prefix, 0) == 0)
		{
			return std::stoll(Line.substr(Prefix.size())) * 1024;
		}
	}
	return -1;
}

/** The peak of resident memory while Work runs (reset through /proc/self/clear_refs) above what was resident before. */
template <typename FWork>
int64 PeakAbove(FWork&& Work)
{
	malloc_trim(0);
	std::ofstream("/proc/self/clear_refs") << "5";
	const int64 Before = ProcessStatusBytes("VmRSS");
	Work();
	return ProcessStatusBytes("VmHWM") - Before;
}
