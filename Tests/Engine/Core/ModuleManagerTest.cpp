/*
 * Tests module registration, loading, lookup, unloading and shutdown order with recording modules,
 * whose lifecycle steps are checked against the shared GModuleEvents log. The fixture clears that
 * log before each test and unloads every test module afterwards, so each test starts with nothing
 * loaded. Beta loads gamma, which is defined in a separate source file, from inside its own
 * start-up. Pinned declines automatic shutdown. Together these let one test check the order of
 * UnloadModulesAtShutdown.
 */
#include "RecordingModule.h"

#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class FCoreTestAlphaModule : public FRecordingModule
{
public:
	FCoreTestAlphaModule() : FRecordingModule("alpha") {}
	int32 Answer() const { return 42; }
};

/** Loads gamma while starting, so it finishes start-up after gamma does. */
class FCoreTestBetaModule : public FRecordingModule
{
public:
	FCoreTestBetaModule() : FRecordingModule("beta") {}
	void StartupModule() override
	{
		// Loading gamma before calling the base records gamma's start-up ahead of beta's, so the
		// shutdown order that follows finished start-up handles beta before gamma.
		FModuleManager::Get().LoadModuleChecked(TEXT("CoreTestGamma"));
		FRecordingModule::StartupModule();
	}
};

class FCoreTestPinnedModule : public FRecordingModule
{
public:
	FCoreTestPinnedModule() : FRecordingModule("pinned") {}
	// With automatic shutdown off, UnloadModulesAtShutdown still calls this module's pre-unload
	// hook but neither shuts it down nor deletes it, so it stays loaded.
	bool SupportsAutomaticShutdown() override { return false; }
};

class FPlainModule : public IModuleInterface
{
};

// Factory handed to a registration entry; each call makes a fresh instance, so a reload after an
// unload starts a new object.
template <typename ModuleType> IModuleInterface* MakeModule()
{
	return new ModuleType();
}

IModuleInterface* MakeScopedModule()
{
	return new FRecordingModule("scoped");
}

// Registered the way IMPLEMENT_MODULE does it, which a source file may use only once.
const FModuleInitializerEntry BetaEntry(TEXT("CoreTestBeta"), &MakeModule<FCoreTestBetaModule>, TEXT("CoreTestBeta"));
const FModuleInitializerEntry PinnedEntry(TEXT("CoreTestPinned"), &MakeModule<FCoreTestPinnedModule>,
										  TEXT("CoreTestPinned"));

class ModuleManagerTest : public ::testing::Test
{
protected:
	void SetUp() override { GModuleEvents.clear(); }
	// Unloads every test module, loaded or not; UnloadModule just returns false for one that is
	// absent.
	void TearDown() override
	{
		for (const TCHAR* Name : {TEXT("CoreTestAlpha"), TEXT("CoreTestBeta"), TEXT("CoreTestGamma"),
								  TEXT("CoreTestPinned"), TEXT("CoreTestScoped")})
		{
			FModuleManager::Get().UnloadModule(Name);
		}
	}
};
} // namespace

// The one IMPLEMENT_MODULE this file may use; beta and pinned are registered through the entries
// above instead.
IMPLEMENT_MODULE(FCoreTestAlphaModule, CoreTestAlpha);

TEST(ModuleInterfaceTest, DefaultsAreTheEngines)
{
	FPlainModule Module;
	Module.StartupModule();
	Module.PreUnloadCallback();
	Module.PostLoadCallback();
	Module.ShutdownModule();
	// The lifecycle hooks above must run without effect; only these three flags have observable
	// defaults.
	EXPECT_TRUE(Module.SupportsDynamicReloading());
	EXPECT_TRUE(Module.SupportsAutomaticShutdown());
	EXPECT_FALSE(Module.IsGameModule());
}

TEST_F(ModuleManagerTest, LoadStartsOnceAndUnloadShutsDownOnce)
{
	FModuleManager& Manager = FModuleManager::Get();
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("CoreTestAlpha")));
	EXPECT_EQ(Manager.GetModule(TEXT("CoreTestAlpha")), nullptr);
	EXPECT_TRUE(GModuleEvents.empty()) << "registration alone must not create the module";

	IModuleInterface* const Loaded = Manager.LoadModule(TEXT("CoreTestAlpha"));
	ASSERT_NE(Loaded, nullptr);
	// Lookup ignores case, and a repeated load returns the same instance without starting it
	// again.
	EXPECT_EQ(Manager.LoadModule(TEXT("coretestALPHA")), Loaded);
	EXPECT_EQ(&Manager.LoadModuleChecked(TEXT("CoreTestAlpha")), Loaded);
	EXPECT_EQ(&FModuleManager::LoadModuleChecked<FCoreTestAlphaModule>(TEXT("CoreTestAlpha")), Loaded);
	EXPECT_EQ(FModuleManager::GetModulePtr<FCoreTestAlphaModule>(TEXT("CoreTestAlpha"))->Answer(), 42);
	EXPECT_EQ(&FModuleManager::GetModuleChecked<FCoreTestAlphaModule>(TEXT("CoreTestAlpha")), Loaded);
	EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("CoreTestAlpha")));
	EXPECT_EQ(GModuleEvents, (std::vector<std::string>{"alpha created", "alpha startup"}));

	EXPECT_TRUE(Manager.UnloadModule(TEXT("CoreTestAlpha")));
	// A second unload finds nothing loaded and reports false.
	EXPECT_FALSE(Manager.UnloadModule(TEXT("CoreTestAlpha")));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("CoreTestAlpha")));
	EXPECT_EQ(Manager.GetModule(TEXT("CoreTestAlpha")), nullptr);
	EXPECT_EQ(GModuleEvents,
			  (std::vector<std::string>{"alpha created", "alpha startup", "alpha shutdown", "alpha deleted"}));

	// Reloading creates and starts a new instance, adding two events to the four above.
	ASSERT_NE(Manager.LoadModule(TEXT("CoreTestAlpha")), nullptr);
	EXPECT_EQ(GModuleEvents.size(), 6u);
	EXPECT_EQ(GModuleEvents.back(), "alpha startup");
}

TEST_F(ModuleManagerTest, UnknownModulesAreNotLoaded)
{
	EXPECT_EQ(FModuleManager::Get().LoadModule(TEXT("NoSuchModule")), nullptr);
	EXPECT_EQ(FModuleManager::GetModulePtr<IModuleInterface>(TEXT("NoSuchModule")), nullptr);
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("NoSuchModule")));
	EXPECT_EQ(FModuleManager::Get().LoadModule(NAME_None), nullptr);
}

TEST_F(ModuleManagerTest, RegistrationEndsWithItsEntry)
{
	{
		const FModuleInitializerEntry Entry(TEXT("CoreTestScoped"), &MakeScopedModule, TEXT("CoreTestScoped"));
		ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("CoreTestScoped")), nullptr);
		EXPECT_TRUE(FModuleManager::Get().UnloadModule(TEXT("CoreTestScoped")));
	}
	// Destroying the entry removed its registration, while other registrations are unaffected.
	EXPECT_EQ(FModuleManager::Get().LoadModule(TEXT("CoreTestScoped")), nullptr);
	EXPECT_NE(FModuleManager::Get().LoadModule(TEXT("CoreTestAlpha")), nullptr);
}

TEST_F(ModuleManagerTest, ShutdownRunsInReverseOrderOfFinishedStartup)
{
	FModuleManager& Manager = FModuleManager::Get();
	Manager.LoadModuleChecked(TEXT("CoreTestPinned"));
	Manager.LoadModuleChecked(TEXT("CoreTestBeta"));
	Manager.LoadModuleChecked(TEXT("CoreTestAlpha"));
	EXPECT_EQ(GModuleEvents,
			  (std::vector<std::string>{"pinned created", "pinned startup", "beta created", "gamma created",
										"gamma startup", "beta startup", "alpha created", "alpha startup"}));

	GModuleEvents.clear();
	// Pre-unload runs for every module in reverse order of finished start-up, pinned included,
	// before any shutdown; pinned then gets no shutdown or delete.
	Manager.UnloadModulesAtShutdown();
	EXPECT_EQ(GModuleEvents,
			  (std::vector<std::string>{"alpha pre-unload", "beta pre-unload", "gamma pre-unload", "pinned pre-unload",
										"alpha shutdown", "alpha deleted", "beta shutdown", "beta deleted",
										"gamma shutdown", "gamma deleted"}));
	EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("CoreTestPinned")));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("CoreTestGamma")));
}

TEST(ModuleManagerDeathTest, CheckedAccessToAMissingModuleFails)
{
	// The threadsafe style re-runs the test binary for each death check, so other threads in this
	// process do not affect the check.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(FModuleManager::Get().LoadModuleChecked(TEXT("NoSuchModule")), "");
	EXPECT_DEATH(FModuleManager::LoadModuleChecked<IModuleInterface>(TEXT("NoSuchModule")), "");
	// Gamma is registered but nothing in this test loads it, so checked access to a module that is
	// registered but not loaded must fail too.
	EXPECT_DEATH(FModuleManager::GetModuleChecked<IModuleInterface>(TEXT("CoreTestGamma")), "");
}
