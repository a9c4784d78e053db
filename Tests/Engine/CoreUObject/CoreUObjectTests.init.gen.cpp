// The package of the module "CoreUObjectTests", in the form the header tool generates.

#include "UObject/GeneratedCppIncludes.h"

// Builds the reflected package "/Script/CoreUObjectTests" on first request, listing its one
// delegate signature's constructor as a package singleton, and registers that constructor during
// static initialization so the object system can build the package when compiled-in types are
// processed.
UFunction* Z_Construct_UDelegateFunction_CoreUObjectTests_TestScoreChanged__DelegateSignature();

static UFunction* (*const Z_CoreUObjectTests_PackageSingletons[])() = {
	&Z_Construct_UDelegateFunction_CoreUObjectTests_TestScoreChanged__DelegateSignature,
};

UPackage* Z_Construct_UPackage__Script_CoreUObjectTests()
{
	// Kept static so the package is constructed once and every later call returns the same object.
	static UPackage* ReturnPackage = nullptr;
	if (!ReturnPackage)
	{
		static const UECodeGen_Private::FPackageParams PackageParams = {
			"/Script/CoreUObjectTests",
			Z_CoreUObjectTests_PackageSingletons,
			UE_ARRAY_COUNT(Z_CoreUObjectTests_PackageSingletons),
			PKG_CompiledIn,
		};
		UECodeGen_Private::ConstructUPackage(ReturnPackage, PackageParams);
	}
	return ReturnPackage;
}

static FRegisterCompiledInInfo Z_CompiledInDeferPackage_UPackage__Script_CoreUObjectTests(
	&Z_Construct_UPackage__Script_CoreUObjectTests, TEXT("/Script/CoreUObjectTests"));
