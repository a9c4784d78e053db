/*
 * Checks through reflection that each serving function of UVantAPISubsystem is a final, native,
 * public, Blueprint-callable function that is not pure, with the expected Category metadata and
 * parameters. Parameters are listed as type and name in field order, the return value included, so
 * a renamed, retyped or reordered parameter fails. The functions meant only for the actors must
 * not be reflected at all.
 */
#include "Serving/ServingTestSupport.h"

#include "UObject/UnrealType.h"

using namespace ServingTest;

namespace
{
struct FFunctionCase
{
	const TCHAR* Name;
	const TCHAR* Category;
	std::vector<std::string> Parameters;
};

TEST(ServingReflectionTest, ServingFunctionsAreFinalCallableAndTakeTheirParameters)
{
	const std::vector<FFunctionCase> Cases = {
		{TEXT("AreAdSurfacesServed"), TEXT("VantAPI"), {"bool ReturnValue"}},
		{TEXT("AreBrandedObjectsServed"), TEXT("VantAPI"), {"bool ReturnValue"}},
		{TEXT("BatchServeAds"),
		 TEXT("VantAPI"),
		 {"TArray<FBatchServeAdInput> batchServeAdInputs", "FString email", "FString username", "FString brandId"}},
		{TEXT("ServeAd"),
		 TEXT("VantAPI"),
		 {"FString AdSurfaceId", "FString email", "FString username", "FString brandId", "FString resolution"}},
		{TEXT("ServeAdSurfaces"), TEXT("VantAPI"), {"FString email", "FString username", "FString brandId"}},
		{TEXT("ServeAllAds"), TEXT("vantAPI"), {"FString email", "FString username", "FString brandId"}},
		{TEXT("ServeAllAdsForBrand"), TEXT("vantAPI"), {"FString brandId"}},
		{TEXT("ServeBrandedObject"),
		 TEXT("VantAPI"),
		 {"FString brandedObjectPlacementId", "FString email", "FString username"}},
		{TEXT("ServeBrandedObjects"), TEXT("VantAPI"), {"FString email", "FString username", "FString brandId"}},
		{TEXT("StopServingAllAdSurfaces"), TEXT("VantAPI"), {}},
		{TEXT("StopServingAllAds"), TEXT("VantAPI"), {}},
		{TEXT("StopServingAllBrandedObjects"), TEXT("VantAPI"), {}},
	};
	for (const FFunctionCase& Case : Cases)
	{
		SCOPED_TRACE(ToStd(Case.Name));
		const UFunction* Function = UVantAPISubsystem::StaticClass()->FindFunctionByName(Case.Name);
		ASSERT_NE(Function, nullptr);
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable));
		EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_BlueprintPure)) << "every node has execution pins";
		EXPECT_EQ(Function->GetMetaData(TEXT("Category")), Case.Category);
		std::vector<std::string> Parameters;
		// TFieldIterator walks the function's parameter properties, which include ReturnValue for
		// the two flag queries.
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			Parameters.push_back(ToStd(It->GetCPPType() + TEXT(" ") + It->GetName()));
		}
		EXPECT_EQ(Parameters, Case.Parameters);
	}
	// Registration and the texture request are for the actors, not for Blueprints.
	for (const TCHAR* Name : {TEXT("RegisterAdSurface"), TEXT("RequestTextureForAd"), TEXT("UrlContentHasIframe")})
	{
		EXPECT_EQ(UVantAPISubsystem::StaticClass()->FindFunctionByName(Name), nullptr) << ToStd(Name);
	}
}
} // namespace
