/*
 * Keeps a process-wide registry of module factories and a table of loaded modules. Each
 * FModuleInitializerEntry links itself into an intrusive doubly linked list on construction and
 * out on destruction. LoadModule looks a name up there, creates the module once, starts it and
 * records the order in which startups finished. UnloadModulesAtShutdown uses that order in
 * reverse: every loaded module first gets PreUnloadCallback, then those supporting automatic
 * shutdown are unloaded. Both registries are heap objects never freed, and the recursive mutex
 * lets module callbacks re-enter the manager on the same thread.
 */
#include "Modules/ModuleManager.h"

#include "Misc/CString.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
// Never freed, so that entries of libraries destroyed late in the process's exit can still unregister.
struct FInitializerRegistry
{
	std::mutex Mutex;
	FModuleInitializerEntry* Head = nullptr;
};

FInitializerRegistry& GetInitializerRegistry()
{
	static FInitializerRegistry* const Registry = new FInitializerRegistry;
	return *Registry;
}

struct FModuleInfo
{
	FName Name;
	std::unique_ptr<IModuleInterface> Module;
	/** Position in the order in which modules finished StartupModule; 0 while it runs. */
	uint64 StartupOrder = 0;
};

struct FModuleManagerState
{
	std::recursive_mutex Mutex;
	std::vector<FModuleInfo> Modules;
	// Hands out increasing startup positions from 1, so that 0 can mean a module is still
	// starting.
	uint64 StartupCounter = 0;

	FModuleInfo* Find(FName Name)
	{
		const auto Found =
			std::find_if(Modules.begin(), Modules.end(), [Name](const FModuleInfo& Info) { return Info.Name == Name; });
		// The pointer is valid only until Modules next changes.
		return Found != Modules.end() ? &*Found : nullptr;
	}
};

FModuleManagerState& GetState()
{
	static FModuleManagerState* const State = new FModuleManagerState;
	return *State;
}
} // namespace

FModuleInitializerEntry::FModuleInitializerEntry(const TCHAR* InName, FInitializeModuleFunctionPtr InFunction,
												 const TCHAR* InModuleName)
	: Name(InName), Function(InFunction), ModuleName(InModuleName)
{
	FInitializerRegistry& Registry = GetInitializerRegistry();
	std::lock_guard Lock(Registry.Mutex);
	Next = Registry.Head;
	if (Next)
	{
		Next->Prev = this;
	}
	Registry.Head = this;
}

FModuleInitializerEntry::~FModuleInitializerEntry()
{
	FInitializerRegistry& Registry = GetInitializerRegistry();
	std::lock_guard Lock(Registry.Mutex);
	(Prev ? Prev->Next : Registry.Head) = Next;
	if (Next)
	{
		Next->Prev = Prev;
	}
}

FInitializeModuleFunctionPtr FModuleInitializerEntry::FindModule(const TCHAR* Name)
{
	FInitializerRegistry& Registry = GetInitializerRegistry();
	std::lock_guard Lock(Registry.Mutex);
	FInitializeModuleFunctionPtr Found = nullptr;
	// New entries go to the front, so the last match is the entry registered first.
	for (const FModuleInitializerEntry* Entry = Registry.Head; Entry; Entry = Entry->Next)
	{
		// Matches either Name or ModuleName, ignoring case.
		if (FCString::Stricmp(Entry->Name, Name) == 0 || FCString::Stricmp(Entry->ModuleName, Name) == 0)
		{
			Found = Entry->Function;
		}
	}
	return Found;
}

FModuleManager& FModuleManager::Get()
{
	static FModuleManager* const Manager = new FModuleManager;
	return *Manager;
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	FModuleManagerState& State = GetState();
	std::lock_guard Lock(State.Mutex);
	// A module that is still starting is found too, so a recursive load of it returns it before
	// StartupModule finishes.
	if (FModuleInfo* Loaded = State.Find(InModuleName))
	{
		return Loaded->Module.get();
	}
	const FInitializeModuleFunctionPtr Factory = FModuleInitializerEntry::FindModule(*InModuleName.ToString());
	if (!Factory)
	{
		return nullptr;
	}
	IModuleInterface* const Module = Factory();
	checkf(Module != nullptr, TEXT("A module factory returned no module"));
	// Entered into the table before StartupModule, so that a dependency cycle sees it as loaded
	// instead of recursing.
	State.Modules.push_back(FModuleInfo{InModuleName, std::unique_ptr<IModuleInterface>(Module)});

	// StartupModule may load further modules, which can move the entries around.
	Module->StartupModule();
	// Looked up again because the vector may have reallocated; if StartupModule unloaded this
	// module, no order is recorded.
	if (FModuleInfo* Started = State.Find(InModuleName))
	{
		Started->StartupOrder = ++State.StartupCounter;
	}
	return Module;
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
	IModuleInterface* Module = LoadModule(InModuleName);
	checkf(Module != nullptr, TEXT("Module could not be loaded"));
	return *Module;
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName)
{
	FModuleManagerState& State = GetState();
	std::lock_guard Lock(State.Mutex);
	const FModuleInfo* Loaded = State.Find(InModuleName);
	return Loaded ? Loaded->Module.get() : nullptr;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
	FModuleManagerState& State = GetState();
	std::lock_guard Lock(State.Mutex);
	return State.Find(InModuleName) != nullptr;
}

bool FModuleManager::UnloadModule(const FName InModuleName, bool)
{
	FModuleManagerState& State = GetState();
	std::lock_guard Lock(State.Mutex);
	FModuleInfo* Loaded = State.Find(InModuleName);
	if (!Loaded)
	{
		return false;
	}
	// Out of the table first, so that what ShutdownModule does cannot reach a half-unloaded module.
	std::unique_ptr<IModuleInterface> Module = std::move(Loaded->Module);
	State.Modules.erase(State.Modules.begin() + (Loaded - State.Modules.data()));
	// The module is destroyed when Module leaves scope, after ShutdownModule and still under the
	// lock.
	Module->ShutdownModule();
	return true;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	FModuleManagerState& State = GetState();
	std::lock_guard Lock(State.Mutex);
	std::vector<std::pair<uint64, FName>> Order;
	for (const FModuleInfo& Info : State.Modules)
	{
		Order.emplace_back(Info.StartupOrder, Info.Name);
	}
	// Latest-started first: orders 3, 1, 2 unload as 3, 2, 1, and modules still starting have
	// order 0 and come last.
	std::sort(Order.begin(), Order.end(), [](const auto& A, const auto& B) { return A.first > B.first; });

	for (const auto& Entry : Order)
	{
		if (FModuleInfo* Info = State.Find(Entry.second))
		{
			Info->Module->PreUnloadCallback();
		}
	}
	for (const auto& Entry : Order)
	{
		// Looked up by name each time, since earlier unloads or PreUnloadCallback may have removed
		// it.
		FModuleInfo* Info = State.Find(Entry.second);
		if (Info && Info->Module->SupportsAutomaticShutdown())
		{
			UnloadModule(Entry.second, true);
		}
	}
}
