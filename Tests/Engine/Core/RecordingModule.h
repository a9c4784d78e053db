#pragma once

#include "Modules/ModuleInterface.h"

#include <string>
#include <utility>
#include <vector>

/** Every call the module manager made on a FRecordingModule, in order. */
inline std::vector<std::string> GModuleEvents;

/** A module that writes its life into GModuleEvents. */
class FRecordingModule : public IModuleInterface
{
public:
	explicit FRecordingModule(std::string InTag) : Tag(std::move(InTag)) { GModuleEvents.push_back(Tag + " created"); }
	~FRecordingModule() override { GModuleEvents.push_back(Tag + " deleted"); }

	void StartupModule() override { GModuleEvents.push_back(Tag + " startup"); }
	void PreUnloadCallback() override { GModuleEvents.push_back(Tag + " pre-unload"); }
	void ShutdownModule() override { GModuleEvents.push_back(Tag + " shutdown"); }

private:
	std::string Tag;
};
