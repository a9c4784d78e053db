#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Modules/ModuleInterface.h"
#include "UObject/NameTypes.h"

/** Creates a module's object; the module manager owns and deletes what it returns. */
using FInitializeModuleFunctionPtr = IModuleInterface* (*)();

/**
 * Registers a module's factory while the module's library loads (IMPLEMENT_MODULE makes one static entry per
 * module) and unregisters it when the library goes away. Module names compare without case, like FName.
 */
class CORE_API FModuleInitializerEntry
{
public:
	FModuleInitializerEntry(const TCHAR* InName, FInitializeModuleFunctionPtr InFunction, const TCHAR* InModuleName);
	~FModuleInitializerEntry();
	FModuleInitializerEntry(const FModuleInitializerEntry&) = delete;
	FModuleInitializerEntry& operator=(const FModuleInitializerEntry&) = delete;

	/** The factory registered under the name or module name (the first one when several are), or null. */
	static FInitializeModuleFunctionPtr FindModule(const TCHAR* Name);

private:
	FModuleInitializerEntry* Prev = nullptr;
	FModuleInitializerEntry* Next = nullptr;
	const TCHAR* Name;
	FInitializeModuleFunctionPtr Function;
	const TCHAR* ModuleName;
};

/**
 * Loads modules by name from the factories registered by the libraries of the process, and unloads them. A
 * module is loaded once: LoadModule creates its object and calls StartupModule; later calls return the same
 * object until it is unloaded. Usable from any thread.
 */
class CORE_API FModuleManager
{
public:
	static FModuleManager& Get();

	/** The loaded module, loading it first when needed; null when no library registered the name. */
	IModuleInterface* LoadModule(const FName InModuleName);

	/** Like LoadModule; a module that cannot be loaded is a checked failure. */
	IModuleInterface& LoadModuleChecked(const FName InModuleName);

	template <typename TModuleInterface> static TModuleInterface& LoadModuleChecked(const FName InModuleName)
	{
		return static_cast<TModuleInterface&>(Get().LoadModuleChecked(InModuleName));
	}

	/** The module when it is loaded, otherwise null; never loads. */
	IModuleInterface* GetModule(const FName InModuleName);

	template <typename TModuleInterface> static TModuleInterface* GetModulePtr(const FName InModuleName)
	{
		return static_cast<TModuleInterface*>(Get().GetModule(InModuleName));
	}

	/** The loaded module; a module that is not loaded is a checked failure. */
	template <typename TModuleInterface> static TModuleInterface& GetModuleChecked(const FName InModuleName)
	{
		IModuleInterface* Module = Get().GetModule(InModuleName);
		checkf(Module != nullptr, TEXT("Module is not loaded"));
		return static_cast<TModuleInterface&>(*Module);
	}

	bool IsModuleLoaded(const FName InModuleName) const;

	/** Calls ShutdownModule on the loaded module and deletes it; false when it was not loaded. */
	bool UnloadModule(const FName InModuleName, bool bIsShutdown = false);

	/**
	 * Host hook for the end of the process: PreUnloadCallback on every loaded module, then ShutdownModule and
	 * deletion, both in reverse order of finished start-up. Modules that do not support automatic shutdown stay
	 * loaded.
	 */
	void UnloadModulesAtShutdown();

private:
	FModuleManager() = default;
};

/**
 * Makes the class the module object of the module named ModuleName: a factory, its registration, and the
 * exported markers of an engine module. Use it once per source file, as in the engine. ThisIsAnUnrealEngineModule
 * is weak, so that several modules linked into one binary share one definition; IMPLEMENT_MODULE_<ModuleName>
 * is each module's own.
 */
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                                                  \
	static IModuleInterface* Initialize##ModuleName##Module()                                                          \
	{                                                                                                                  \
		return new ModuleImplClass();                                                                                  \
	}                                                                                                                  \
	static FModuleInitializerEntry ModuleName##InitializerEntry(TEXT(#ModuleName), Initialize##ModuleName##Module,     \
																TEXT(#ModuleName));                                    \
	extern "C" DLLEXPORT void IMPLEMENT_MODULE_##ModuleName() {}                                                       \
	extern "C" DLLEXPORT __attribute__((weak)) void ThisIsAnUnrealEngineModule() {}
