/*
 * Checks how dynamic material instances are created, how texture parameters are looked up through
 * the parent chain, and how long the textures and parents an instance references survive garbage
 * collection. Create returns null without a parent. Otherwise it returns a new instance on each
 * call, placed in the given outer or in the transient package.
 */
#include "Engine/Texture2D.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

TEST(MaterialTest, CreateNeedsAParentAndDefaultsToTheTransientPackage)
{
	UMaterial* Material = NewObject<UMaterial>();
	EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, Material), nullptr);
	EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, nullptr), nullptr);

	// The first argument is the parent and the second is the outer. A null parent yields no
	// instance, whatever the outer.
	UMaterialInstanceDynamic* Owned = UMaterialInstanceDynamic::Create(Material, Material);
	ASSERT_NE(Owned, nullptr);
	EXPECT_EQ(Owned->GetOuter(), Material);
	EXPECT_EQ(Owned->Parent, Material);

	UMaterialInstanceDynamic* Loose = UMaterialInstanceDynamic::Create(Material, nullptr);
	ASSERT_NE(Loose, nullptr);
	EXPECT_EQ(Loose->GetOuter(), GetTransientPackage());
	EXPECT_NE(Loose, Owned) << "every call makes a new instance";

	UMaterialInstanceDynamic* Named = UMaterialInstanceDynamic::Create(Material, Material, TEXT("BannerMID"));
	ASSERT_NE(Named, nullptr);
	EXPECT_EQ(Named->GetName(), TEXT("BannerMID"));
}

TEST(MaterialTest, TextureParametersAreFoundByNameThenInTheParent)
{
	UTexture2D* Image = UTexture2D::CreateTransient(2, 2);
	UTexture2D* Other = UTexture2D::CreateTransient(4, 4);
	UMaterialInstanceDynamic* Base = UMaterialInstanceDynamic::Create(NewObject<UMaterial>(), nullptr);
	// Instance's parent is Base, which holds Detail, so lookups on Instance can reach Detail only
	// through the parent.
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Base, nullptr);
	Base->SetTextureParameterValue(TEXT("Detail"), Other);
	Instance->SetTextureParameterValue(TEXT("Texture"), Image);

	struct FCase
	{
		const char* Name;
		FName Parameter;
		bool bOveriddenOnly;
		bool bFound;
		UTexture* Expected;
	};
	// Each case gives the parameter name, whether to look only at the instance's own overrides,
	// and the expected result and value. A missed lookup leaves Value null.
	const FCase Cases[] = {
		{"own parameter", TEXT("Texture"), false, true, Image},
		{"names compare without case", TEXT("texture"), false, true, Image},
		{"parent's parameter", TEXT("Detail"), false, true, Other},
		{"parent's parameter, own only", TEXT("Detail"), true, false, nullptr},
		{"unknown parameter", TEXT("Normal"), false, false, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTexture* Value = nullptr;
		EXPECT_EQ(Instance->GetTextureParameterValue(Case.Parameter, Value, Case.bOveriddenOnly), Case.bFound);
		EXPECT_EQ(Value, Case.Expected);
	}

	UTexture* Value = nullptr;
	EXPECT_FALSE(NewObject<UMaterial>()->GetTextureParameterValue(TEXT("Texture"), Value))
		<< "a material carries no parameter values";

	// Setting again replaces the value, a null texture included.
	Instance->SetTextureParameterValue(TEXT("Texture"), Other);
	EXPECT_TRUE(Instance->GetTextureParameterValue(TEXT("Texture"), Value));
	EXPECT_EQ(Value, Other);
	Instance->SetTextureParameterValue(TEXT("Texture"), nullptr);
	Value = Image;
	EXPECT_TRUE(Instance->GetTextureParameterValue(TEXT("Texture"), Value));
	EXPECT_EQ(Value, nullptr);
	// Both later sets of Texture replaced the one entry in place rather than adding another.
	EXPECT_EQ(Instance->TextureParameterValues.Num(), 1);
}

TEST(MaterialTest, ATextureOnlyAnInstanceReferencesLivesAsLongAsTheInstance)
{
	// Collecting first clears objects left over from earlier tests, so the checks below see only
	// this test's objects.
	CollectGarbage();
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(NewObject<UMaterial>(), nullptr);
	// Rooting the instance keeps it, and what it references, alive through collections.
	Instance->AddToRoot();
	TWeakObjectPtr<UTexture2D> Texture = UTexture2D::CreateTransient(8, 8);
	TWeakObjectPtr<UTexture2D> Unreferenced = UTexture2D::CreateTransient(8, 8);
	Instance->SetTextureParameterValue(TEXT("Texture"), Texture.Get());
	TWeakObjectPtr<UMaterialInterface> Parent = Instance->Parent.Get();

	CollectGarbage();
	EXPECT_TRUE(Texture.IsValid());
	EXPECT_TRUE(Parent.IsValid());
	EXPECT_FALSE(Unreferenced.IsValid()) << "a transient texture lives only while referenced";

	// Once unrooted, the instance is collected, and the texture and parent go with it because
	// nothing else refers to them.
	Instance->RemoveFromRoot();
	CollectGarbage();
	EXPECT_FALSE(Texture.IsValid());
	EXPECT_FALSE(Parent.IsValid());
}
