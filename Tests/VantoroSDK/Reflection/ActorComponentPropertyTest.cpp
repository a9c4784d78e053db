/*
 * Checks through Unreal reflection that each component property an actor class creates in its
 * constructor carries the instanced-reference, persistent-instance and export flags and is
 * editable. One table of class and property-name pairs drives a single loop. Each property is
 * looked up by name, and every failure message names it as Class.Property.
 */
#include "Actors/BrandedObjectPlacement.h"
#include "Actors/BrandedObjectPlacement2D.h"
#include "Actors/DecalBannerAd.h"
#include "Actors/PlaneBannerAd.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
// One row of the table: the class whose reflected properties are searched, and the property name
// as reflection knows it.
struct FComponentPropertyCase
{
	UClass* Class;
	const TCHAR* Property;
};
} // namespace

// The components an actor makes in its constructor are instanced references, so that each placed actor edits and
// keeps its own, the branded placements' as the banners'.
TEST(ActorComponentPropertyTest, ConstructedComponentsAreInstancedReferences)
{
	const FComponentPropertyCase Cases[] = {
		{APlaneBannerAd::StaticClass(), TEXT("ProceduralMeshComponent")},
		{APlaneBannerAd::StaticClass(), TEXT("BannerVisibilityComponent")},
		{ABrandedObjectPlacement::StaticClass(), TEXT("ProceduralMeshComponent")},
		{ABrandedObjectPlacement::StaticClass(), TEXT("BrandedObjectVisibilityComponent")},
		{ABrandedObjectPlacement::StaticClass(), TEXT("TargetBoundingBox")},
		{ABrandedObjectPlacement2D::StaticClass(), TEXT("BillboardSpriteComponent")},
		{ABrandedObjectPlacement2D::StaticClass(), TEXT("BrandedObjectVisibilityComponent")},
		{ABrandedObjectPlacement2D::StaticClass(), TEXT("TargetBoundingBox")},
	};
	for (const FComponentPropertyCase& Case : Cases)
	{
		const FProperty* Property = Case.Class->FindPropertyByName(Case.Property);
		// The assertion ends the test at the first missing property, because the flag checks below
		// would otherwise dereference null.
		ASSERT_NE(Property, nullptr) << TCHAR_TO_UTF8(*Case.Class->GetName()) << "." << TCHAR_TO_UTF8(Case.Property);
		EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_InstancedReference | CPF_PersistentInstance | CPF_ExportObject))
			<< TCHAR_TO_UTF8(*Case.Class->GetName()) << "." << TCHAR_TO_UTF8(Case.Property);
		EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_Edit)) << TCHAR_TO_UTF8(Case.Property);
	}
}
