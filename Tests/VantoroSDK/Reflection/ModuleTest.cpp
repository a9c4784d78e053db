/*
 * Exercises the module's lifecycle through the engine module manager. The first load returns an
 * FVantoroSDKModule, and further loads, as well as a lookup by a differently cased name, return
 * that same instance; unloading succeeds once. A second test asks the capability queries directly
 * on a stack instance. A third checks that loading and unloading replace neither the compiled-in
 * script package nor the enum registered in it.
 */
#include "VantoroSDK.h"

#include "Modules/ModuleManager.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(VantoroSDKModuleTest, LoadsOnceUnderItsNameAndUnloads)
{
	FModuleManager& Manager = FModuleManager::Get();
	// The test requires that the module is not loaded when it starts.
	ASSERT_FALSE(Manager.IsModuleLoaded(TEXT("VantoroSDK")));
	IModuleInterface* Loaded = Manager.LoadModule(TEXT("VantoroSDK"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_NE(dynamic_cast<FVantoroSDKModule*>(Loaded), nullptr);
	EXPECT_EQ(Manager.LoadModule(TEXT("VantoroSDK")), Loaded) << "a second load starts nothing new";
	EXPECT_EQ(Manager.GetModule(TEXT("vantorosdk")), Loaded);
	EXPECT_TRUE(Manager.UnloadModule(TEXT("VantoroSDK")));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("VantoroSDK")));
	// Unloading a module that is no longer loaded reports false.
	EXPECT_FALSE(Manager.UnloadModule(TEXT("VantoroSDK")));
}

TEST(VantoroSDKModuleTest, AnswersTheModuleQueries)
{
	FVantoroSDKModule Module;
	IModuleInterface& Interface = Module;
	EXPECT_TRUE(Interface.SupportsDynamicReloading());
	EXPECT_TRUE(Interface.SupportsAutomaticShutdown());
	EXPECT_FALSE(Interface.IsGameModule());
}

TEST(VantoroSDKModuleTest, StartupAndShutdownLeaveTheRegistrationAlone)
{
	UPackage* Package = FindObject<UPackage>(nullptr, TEXT("/Script/VantoroSDK"));
	ASSERT_NE(Package, nullptr);
	EXPECT_TRUE(Package->HasAnyPackageFlags(PKG_CompiledIn));
	// Looked up before the load so that the same pointer can be compared after the load and again
	// after the unload.
	UEnum* Before = FindObject<UEnum>(Package, TEXT("EVantAdType"));
	ASSERT_NE(Before, nullptr);

	IModuleInterface* Loaded = FModuleManager::Get().LoadModule(TEXT("VantoroSDK"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(FindObject<UPackage>(nullptr, TEXT("/Script/VantoroSDK")), Package);
	EXPECT_EQ(FindObject<UEnum>(Package, TEXT("EVantAdType")), Before);
	EXPECT_TRUE(FModuleManager::Get().UnloadModule(TEXT("VantoroSDK")));
	EXPECT_EQ(FindObject<UEnum>(Package, TEXT("EVantAdType")), Before);
}
