/*
 * Checks the reflection descriptions registered for the test types against their native C++
 * layout. Each test fetches a class, struct, enum or function description and compares its names,
 * flags, metadata, offsets and runtime operations with what the native type holds. The expected
 * lists copy the order of the registration glue's parameter tables: property order, parameter
 * order and the native function table. Changing a reflected declaration therefore means changing
 * these lists as well. Every type comes from the compiled-in package named by TestPackage, and
 * objects come fresh from NewObject, so a test sees only default values.
 */
#include "CoreUObjectTestHelpers.h"
#include "ObjectTestTypes.h"
#include "ReflectionTestTypes.h"

#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
	// Package path the compiled-in types are registered under; it must equal the package string
	// handed to registration, or every FindObject in this file returns null.
	const TCHAR* TestPackage = TEXT("/Script/CoreUObjectTests");

	// Collects field names in the order TFieldIterator visits them, so a whole ordered list can be
	// compared in one expectation; it serves classes, script structs and functions, where the
	// fields are the parameters.
	TArray<FString> PropertyNames(const UStruct* Struct)
	{
		TArray<FString> Names;
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			Names.Add(It->GetName());
		}
		return Names;
	}
}

// Each accessor caches its description after the first build, so repeated calls and the
// free-function forms must return the same pointer; different pointers would mean two descriptions
// exist for one type.
TEST(ReflectionTest, StaticAccessorsReturnTheSameDescriptionEveryTime)
{
	EXPECT_EQ(UTestScorer::StaticClass(), UTestScorer::StaticClass());
	EXPECT_EQ(FTestPoint::StaticStruct(), FTestPoint::StaticStruct());
	EXPECT_EQ(StaticStruct<FTestPoint>(), FTestPoint::StaticStruct());
	EXPECT_EQ(StaticEnum<ETestColor>(), StaticEnum<ETestColor>());
	EXPECT_EQ(UTestScorer::GetPrivateStaticClass(), UTestScorer::StaticClass());
}

TEST(ReflectionTest, TypesAreRegisteredInTheModulePackageUnderTheirNames)
{
	// A null outer makes FindObject take the full path; the package exists only after registration
	// of the compiled-in types has run.
	UPackage* Package = FindObject<UPackage>(nullptr, TestPackage);
	ASSERT_NE(Package, nullptr);
	EXPECT_TRUE(Package->HasAnyPackageFlags(PKG_CompiledIn));

	// Looked up by name only: nothing here asked for these types before.
	EXPECT_EQ(FindObject<UEnum>(Package, TEXT("ETestLegacy")), StaticEnum<ETestLegacy>());
	// A null outer with a dotted path reaches the struct inside the package without looking the
	// package up first.
	EXPECT_EQ(FindObject<UScriptStruct>(nullptr, TEXT("/Script/CoreUObjectTests.TestHolderData")), FTestHolderData::StaticStruct());
	EXPECT_EQ(FindObject<UClass>(Package, TEXT("TestScorer")), UTestScorer::StaticClass());
	EXPECT_EQ(FindObject<UClass>(Package, TEXT("TestPokeable")), UTestPokeable::StaticClass());
	EXPECT_EQ(FindObject<UEnum>(Package, TEXT("ETestColor")), StaticEnum<ETestColor>());
	// Delegate signatures are registered directly in the package, under the declared name plus the
	// __DelegateSignature suffix.
	UFunction* Signature = FindObject<UFunction>(Package, TEXT("TestScoreChanged__DelegateSignature"));
	ASSERT_NE(Signature, nullptr);
	EXPECT_TRUE(Signature->IsA<UDelegateFunction>());
	EXPECT_TRUE(Signature->HasAllFunctionFlags(FUNC_Delegate | FUNC_MulticastDelegate));

	// Types register without their C++ prefix letter, so the prefixed names find nothing.
	EXPECT_EQ(FindObject<UClass>(Package, TEXT("UTestScorer")), nullptr);
	EXPECT_EQ(FindObject<UScriptStruct>(Package, TEXT("FTestPoint")), nullptr);
	// FindObject also filters by type, so an enum's name does not match a class lookup.
	EXPECT_EQ(FindObject<UClass>(Package, TEXT("ETestColor")), nullptr);
	EXPECT_EQ(UTestScorer::StaticClass()->GetPathName(), TEXT("/Script/CoreUObjectTests.TestScorer"));
	EXPECT_EQ(FString(UTestScorer::StaticPackage()), TestPackage);
}

TEST(ReflectionTest, ClassDescribesItsPropertiesInDeclarationOrder)
{
	UClass* Class = UTestScorer::StaticClass();
	EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
	// The expected order follows the class's property parameter table; Score is a C++ member but
	// is not in that table, which the end of this test checks.
	EXPECT_EQ(PropertyNames(Class),
		(TArray<FString>{TEXT("Tolerance"), TEXT("Color"), TEXT("Point"), TEXT("Items"), TEXT("Partner"), TEXT("OnScoreChanged")}));

	UTestScorer* Scorer = NewObject<UTestScorer>();
	FProperty* Tolerance = Class->FindPropertyByName(TEXT("Tolerance"));
	ASSERT_NE(CastField<FFloatProperty>(Tolerance), nullptr);
	// ContainerPtrToValuePtr adds the registered member offset to the object address, so the
	// result must land exactly on the C++ member; a stale offset would point at some other member.
	EXPECT_EQ(Tolerance->ContainerPtrToValuePtr<float>(Scorer), &Scorer->Tolerance);
	EXPECT_TRUE(Tolerance->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
	EXPECT_FALSE(Tolerance->HasAnyPropertyFlags(CPF_EditConst | CPF_BlueprintReadOnly));
	// Metadata values are strings and keys must match exactly, so ClampMinimum is not found
	// although ClampMin is registered.
	EXPECT_EQ(Tolerance->GetMetaData(TEXT("ClampMax")), TEXT("90"));
	EXPECT_EQ(Tolerance->GetMetaData(TEXT("Category")), TEXT("Test"));
	EXPECT_FALSE(Tolerance->HasMetaData(TEXT("ClampMinimum")));

	FEnumProperty* Color = CastField<FEnumProperty>(Class->FindPropertyByName(TEXT("Color")));
	ASSERT_NE(Color, nullptr);
	EXPECT_EQ(Color->GetEnum(), StaticEnum<ETestColor>());
	// An enum class property stores its value through an inner numeric property, which for this
	// enum is a byte property.
	EXPECT_NE(CastField<FByteProperty>(Color->GetUnderlyingProperty()), nullptr);
	EXPECT_EQ(Color->ContainerPtrToValuePtr<ETestColor>(Scorer), &Scorer->Color);

	FStructProperty* Point = CastField<FStructProperty>(Class->FindPropertyByName(TEXT("Point")));
	ASSERT_NE(Point, nullptr);
	EXPECT_EQ(Point->Struct, FTestPoint::StaticStruct());

	FArrayProperty* Items = CastField<FArrayProperty>(Class->FindPropertyByName(TEXT("Items")));
	ASSERT_NE(Items, nullptr);
	// The element type of an array property is described by its Inner property, here an object
	// property that accepts any UObject.
	FObjectProperty* ItemType = CastField<FObjectProperty>(Items->Inner);
	ASSERT_NE(ItemType, nullptr);
	EXPECT_EQ(ItemType->PropertyClass, UObject::StaticClass());

	FObjectProperty* Partner = CastField<FObjectProperty>(Class->FindPropertyByName(TEXT("Partner")));
	ASSERT_NE(Partner, nullptr);
	EXPECT_EQ(Partner->PropertyClass, UTestScorer::StaticClass());
	// FClassProperty derives from FObjectProperty, so a failing cast shows that Partner is a plain
	// object reference and not a class reference.
	EXPECT_EQ(CastField<FClassProperty>(Partner), nullptr);

	FMulticastInlineDelegateProperty* Delegate =
		CastField<FMulticastInlineDelegateProperty>(Class->FindPropertyByName(TEXT("OnScoreChanged")));
	ASSERT_NE(Delegate, nullptr);
	EXPECT_EQ(Delegate->SignatureFunction->GetName(), TEXT("TestScoreChanged__DelegateSignature"));
	EXPECT_TRUE(Delegate->HasAnyPropertyFlags(CPF_BlueprintAssignable));
	EXPECT_EQ(Class->FindPropertyByName(TEXT("Score")), nullptr);
}

TEST(ReflectionTest, PropertyKindsOfEveryReflectedType)
{
	// Property kinds are checked from a table: each case names a UTestAsset property, the field
	// class it must be built as and the C++ type text GetCPPType must return.
	UClass* Class = UTestAsset::StaticClass();
	struct FCase
	{
		const TCHAR* Name;
		FFieldClass* Kind;
		const TCHAR* CppType;
	};
	const FCase Cases[] = {
		{TEXT("Title"), FStrProperty::StaticClass(), TEXT("FString")},
		{TEXT("Count"), FIntProperty::StaticClass(), TEXT("int32")},
		{TEXT("Ratio"), FFloatProperty::StaticClass(), TEXT("float")},
		{TEXT("Precise"), FDoubleProperty::StaticClass(), TEXT("double")},
		{TEXT("bEnabled"), FBoolProperty::StaticClass(), TEXT("bool")},
		{TEXT("Tag"), FNameProperty::StaticClass(), TEXT("FName")},
		{TEXT("Label"), FTextProperty::StaticClass(), TEXT("FText")},
		{TEXT("Color"), FEnumProperty::StaticClass(), TEXT("ETestColor")},
		{TEXT("Legacy"), FByteProperty::StaticClass(), TEXT("TEnumAsByte<ETestLegacy>")},
		{TEXT("Point"), FStructProperty::StaticClass(), TEXT("FTestPoint")},
		{TEXT("Names"), FArrayProperty::StaticClass(), TEXT("TArray<FString>")},
		{TEXT("Points"), FArrayProperty::StaticClass(), TEXT("TArray<FTestPoint>")},
		{TEXT("Other"), FObjectProperty::StaticClass(), TEXT("TObjectPtr<UTestAsset>")},
		{TEXT("ComponentClass"), FClassProperty::StaticClass(), TEXT("TSubclassOf<UTestComponent>")},
	};
	for (const FCase& Case : Cases)
	{
		const FProperty* Property = Class->FindPropertyByName(Case.Name);
		// An ASSERT inside the loop ends the whole test at the first missing property; the
		// streamed name tells which case it was.
		ASSERT_NE(Property, nullptr) << Utf8(Case.Name);
		EXPECT_EQ(Property->GetClass(), Case.Kind) << Utf8(Case.Name);
		EXPECT_EQ(Property->GetCPPType(), Case.CppType);
	}
	// A TEnumAsByte member becomes a byte property that carries its enum, unlike Color, which is
	// an FEnumProperty; it still counts as a numeric property.
	FByteProperty* Legacy = CastField<FByteProperty>(Class->FindPropertyByName(TEXT("Legacy")));
	EXPECT_EQ(Legacy->Enum, StaticEnum<ETestLegacy>());
	EXPECT_TRUE(Legacy->IsEnum());
	EXPECT_NE(CastField<FNumericProperty>(Legacy), nullptr);
	FClassProperty* ComponentClass = CastField<FClassProperty>(Class->FindPropertyByName(TEXT("ComponentClass")));
	EXPECT_EQ(ComponentClass->MetaClass, UTestComponent::StaticClass());
	// A TSubclassOf value is itself a UClass, so PropertyClass is UClass while MetaClass holds the
	// base class the value must derive from.
	EXPECT_EQ(ComponentClass->PropertyClass, UClass::StaticClass());
	EXPECT_NE(CastField<FSoftObjectProperty>(UTestHolder::StaticClass()->FindPropertyByName(TEXT("Soft"))), nullptr);
}

TEST(ReflectionTest, StructureOperationsUseTheMemberDefaults)
{
	UScriptStruct* Struct = FTestPoint::StaticStruct();
	EXPECT_EQ(Struct->GetName(), TEXT("TestPoint"));
	EXPECT_EQ(Struct->GetStructureSize(), int32(sizeof(FTestPoint)));
	EXPECT_EQ(Struct->GetMinAlignment(), int32(alignof(FTestPoint)));
	EXPECT_EQ(Struct->GetMetaData(TEXT("BlueprintType")), TEXT("true"));
	EXPECT_EQ(PropertyNames(Struct), (TArray<FString>{TEXT("X"), TEXT("Label"), TEXT("Payload")}));

	// Raw storage with the struct's alignment: nothing is constructed until InitializeStruct runs
	// the native constructor registered for the struct, which sets the defaults checked below.
	alignas(FTestPoint) uint8 First[sizeof(FTestPoint)];
	alignas(FTestPoint) uint8 Second[sizeof(FTestPoint)];
	Struct->InitializeStruct(First);
	Struct->InitializeStruct(Second);
	FTestPoint& A = *reinterpret_cast<FTestPoint*>(First);
	FTestPoint& B = *reinterpret_cast<FTestPoint*>(Second);
	EXPECT_EQ(A.X, 0);
	EXPECT_EQ(A.Label, TEXT("origin"));
	// Port flags of 0 select the plain property-by-property comparison.
	EXPECT_TRUE(Struct->CompareScriptStruct(First, Second, 0));

	A.X = 4;
	A.Label = TEXT("moved");
	EXPECT_FALSE(Struct->CompareScriptStruct(First, Second, 0));
	// CopyScriptStruct copies from its second argument into its first, so Second receives X 4 and
	// Label moved.
	Struct->CopyScriptStruct(Second, First);
	EXPECT_EQ(B.X, 4);
	EXPECT_EQ(B.Label, TEXT("moved"));
	EXPECT_TRUE(Struct->CompareScriptStruct(First, Second, 0));

	// Property-wise comparison is case-sensitive for strings, unlike FString's ==.
	B.Label = TEXT("MOVED");
	EXPECT_FALSE(Struct->CompareScriptStruct(First, Second, 0));

	// Clearing restores constructor defaults rather than zeroing memory, so Label returns to
	// origin.
	Struct->ClearScriptStruct(Second);
	EXPECT_EQ(B.X, 0);
	EXPECT_EQ(B.Label, TEXT("origin"));
	// Each InitializeStruct needs a matching DestroyStruct so that the FString members release
	// their memory.
	Struct->DestroyStruct(First);
	Struct->DestroyStruct(Second);
}

TEST(ReflectionTest, ArrayHelperWorksOnTheNativeArray)
{
	UTestAsset* Asset = NewObject<UTestAsset>();
	FArrayProperty* Points = CastField<FArrayProperty>(UTestAsset::StaticClass()->FindPropertyByName(TEXT("Points")));
	ASSERT_NE(Points, nullptr);
	// The helper works directly on the TArray inside Asset, which it finds through the property's
	// offset.
	FScriptArrayHelper Helper(Points, Points->ContainerPtrToValuePtr<void>(Asset));
	EXPECT_EQ(Helper.Num(), 0);
	// Growing constructs the new elements with FTestPoint's defaults, so a new element's Label is
	// origin.
	Helper.Resize(2);
	ASSERT_EQ(Asset->Points.Num(), 2);
	EXPECT_EQ(Asset->Points[1].Label, TEXT("origin"));
	EXPECT_EQ(Helper.GetRawPtr(1), reinterpret_cast<uint8*>(&Asset->Points[1]));
	Asset->Points[0].X = 9;
	// Inserting one default element at index 0 moves the edited element, X 9, to index 1.
	Helper.InsertValues(0);
	EXPECT_EQ(Asset->Points.Num(), 3);
	EXPECT_EQ(Asset->Points[1].X, 9);
	// Removing two elements from index 0 drops the inserted one and the edited one, leaving only
	// the untouched default element.
	Helper.RemoveValues(0, 2);
	EXPECT_EQ(Asset->Points.Num(), 1);
	EXPECT_EQ(Asset->Points[0].Label, TEXT("origin"));

	UTestAsset* Copy = NewObject<UTestAsset>();
	// A fresh asset's array is empty while Asset now holds one element, so the two differ until
	// the complete value is copied.
	EXPECT_FALSE(Points->Identical_InContainer(Asset, Copy));
	Points->CopyCompleteValue_InContainer(Copy, Asset);
	EXPECT_TRUE(Points->Identical_InContainer(Asset, Copy));
}

TEST(ReflectionTest, FunctionsDescribeParametersFlagsAndNativeTable)
{
	UClass* Class = UTestScorer::StaticClass();
	UFunction* AddScore = Class->FindFunctionByName(TEXT("AddScore"));
	ASSERT_NE(AddScore, nullptr);
	EXPECT_EQ(AddScore->GetOuter(), Class);
	// Function parameters, the return value among them, are iterated like properties in parameter
	// table order.
	EXPECT_EQ(PropertyNames(AddScore), (TArray<FString>{TEXT("Points"), TEXT("Reason"), TEXT("ReturnValue")}));
	EXPECT_EQ(AddScore->NumParms, 3);
	// FUNC_HasDefaults goes with the CPP_Default_Reason metadata that records the C++ default
	// argument.
	EXPECT_TRUE(AddScore->HasAllFunctionFlags(FUNC_Native | FUNC_Public | FUNC_BlueprintCallable | FUNC_HasDefaults));
	EXPECT_EQ(AddScore->GetMetaData(TEXT("CPP_Default_Reason")), TEXT("bonus"));
	FProperty* Reason = AddScore->FindPropertyByName(TEXT("Reason"));
	EXPECT_TRUE(Reason->HasAllPropertyFlags(CPF_Parm | CPF_ConstParm | CPF_ReferenceParm));
	FProperty* Return = AddScore->GetReturnProperty();
	ASSERT_NE(Return, nullptr);
	EXPECT_TRUE(Return->HasAllPropertyFlags(CPF_Parm | CPF_OutParm | CPF_ReturnParm));
	// The function also stores the return value's offset inside the parameter block, and the block
	// must reach at least to the end of that value.
	EXPECT_EQ(AddScore->ReturnValueOffset, Return->GetOffset_ForUFunction());
	EXPECT_GE(int32(AddScore->ParmsSize), Return->GetOffset_ForUFunction() + Return->GetSize());

	UFunction* Celebrate = Class->FindFunctionByName(TEXT("OnCelebrate"));
	ASSERT_NE(Celebrate, nullptr);
	EXPECT_TRUE(Celebrate->HasAllFunctionFlags(FUNC_Event | FUNC_BlueprintEvent));
	// OnCelebrate registers no native body, so it has no native function pointer.
	EXPECT_FALSE(Celebrate->HasAnyFunctionFlags(FUNC_Native));
	EXPECT_EQ(Celebrate->GetNativeFunc(), nullptr);
	EXPECT_TRUE(Class->FindFunctionByName(TEXT("Describe"))->HasAllFunctionFlags(FUNC_Native | FUNC_Event | FUNC_BlueprintEvent));
	EXPECT_TRUE(Class->FindFunctionByName(TEXT("HandleScoreChanged"))->HasAnyFunctionFlags(FUNC_Private));
	EXPECT_TRUE(Class->FindFunctionByName(TEXT("Twice"))->HasAnyFunctionFlags(FUNC_Static));

	TArray<FString> NativeNames;
	// The lookup table holds the names registered by StaticRegisterNativesUTestScorer, in
	// registration order; OnCelebrate is absent because it registers no native body.
	for (const FNativeFunctionLookup& Entry : Class->NativeFunctionLookupTable)
	{
		NativeNames.Add(Entry.Name.ToString());
	}
	EXPECT_EQ(NativeNames, (TArray<FString>{TEXT("AddScore"), TEXT("Describe"), TEXT("HandleScoreChanged"), TEXT("Twice")}));
	EXPECT_EQ(Class->FindFunctionByName(TEXT("Score")), nullptr);
}

TEST(ReflectionTest, FunctionLookupSearchesClassThenSupersThenInterfaces)
{
	UTestScorer* Scorer = NewObject<UTestScorer>();
	// UObject::FindFunction finds Poke through the implemented interface, although UTestScorer
	// declares no Poke of its own; the function found belongs to the interface class.
	UFunction* Poke = Scorer->FindFunction(TEXT("Poke"));
	ASSERT_NE(Poke, nullptr);
	EXPECT_EQ(Poke->GetOuter(), UTestPokeable::StaticClass());
	// Excluding supers also skips the interfaces, so a search of the class alone fails.
	EXPECT_EQ(UTestScorer::StaticClass()->FindFunctionByName(TEXT("Poke"), EIncludeSuperFlag::ExcludeSuper), nullptr);
	// Lookups go through FName, whose comparison ignores case, so lower-case addscore finds
	// AddScore.
	EXPECT_EQ(Scorer->FindFunction(TEXT("addscore")), UTestScorer::StaticClass()->FindFunctionByName(TEXT("AddScore")));
	EXPECT_EQ(NewObject<UTestComponent>()->FindFunction(TEXT("Poke")), nullptr);
}

TEST(ReflectionTest, InterfacesAreImplementedWithTheirNativeCast)
{
	UClass* Interface = UTestPokeable::StaticClass();
	EXPECT_TRUE(Interface->HasAllClassFlags(CLASS_Interface | CLASS_Abstract));
	EXPECT_TRUE(Interface->IsChildOf(UInterface::StaticClass()));
	EXPECT_TRUE(UTestScorer::StaticClass()->ImplementsInterface(Interface));
	EXPECT_FALSE(UTestComponent::StaticClass()->ImplementsInterface(Interface));

	UTestScorer* Scorer = NewObject<UTestScorer>();
	// The cast to the native interface uses the cast function registered for the class and gives
	// the same adjusted pointer as a static_cast to the base.
	ITestPokeable* Native = Cast<ITestPokeable>(Scorer);
	EXPECT_EQ(Native, static_cast<ITestPokeable*>(Scorer));
	// _getUObject maps the interface pointer back to its owning object, and Cast does the same in
	// the other direction.
	EXPECT_EQ(Native->_getUObject(), Scorer);
	EXPECT_EQ(Cast<UTestScorer>(Native), Scorer);
	EXPECT_TRUE(Scorer->Implements<UTestPokeable>());
	EXPECT_EQ(Cast<ITestPokeable>(NewObject<UTestComponent>()), nullptr);
}

TEST(ReflectionTest, EnumerationNamesValuesAndDisplayNames)
{
	const UEnum* Enum = StaticEnum<ETestColor>();
	EXPECT_EQ(Enum->GetName(), TEXT("ETestColor"));
	// In EnumClass form each name is stored qualified, as in ETestColor::Red.
	EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::EnumClass);
	// Three enumerators are declared; the fourth counted here is the ETestColor_MAX entry with
	// value 3.
	EXPECT_EQ(Enum->NumEnums(), 4);
	struct FCase
	{
		int64 Value;
		const TCHAR* FullName;
		const TCHAR* ShortName;
		const TCHAR* DisplayName;
	};
	// Green has no DisplayName metadata, so its display name falls back to its short name, and the
	// MAX entry falls back the same way.
	const FCase Cases[] = {
		{0, TEXT("ETestColor::Red"), TEXT("Red"), TEXT("Crimson")},
		{1, TEXT("ETestColor::Green"), TEXT("Green"), TEXT("Green")},
		{2, TEXT("ETestColor::Blue"), TEXT("Blue"), TEXT("Sky Blue")},
		{3, TEXT("ETestColor::ETestColor_MAX"), TEXT("ETestColor_MAX"), TEXT("ETestColor_MAX")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Enum->GetNameByValue(Case.Value).ToString(), Case.FullName);
		EXPECT_EQ(Enum->GetNameStringByValue(Case.Value), Case.ShortName);
		// The values run from 0 to 3 without gaps, so each value is also its index.
		EXPECT_EQ(Enum->GetNameStringByIndex(int32(Case.Value)), Case.ShortName);
		EXPECT_EQ(Enum->GetDisplayNameTextByValue(Case.Value).ToString(), Case.DisplayName);
		EXPECT_EQ(Enum->GetValueByIndex(int32(Case.Value)), Case.Value);
	}
	// Unknown values do not fail: 7 gives NAME_None and an empty string, and -1 gives empty
	// display text.
	EXPECT_TRUE(Enum->GetNameByValue(7).IsNone());
	EXPECT_EQ(Enum->GetNameStringByValue(7), TEXT(""));
	EXPECT_TRUE(Enum->GetDisplayNameTextByValue(-1).IsEmpty());
	EXPECT_EQ(Enum->GetMaxEnumValue(), 3);
}

TEST(ReflectionTest, EnumerationLookupByNameIgnoresCaseAndNeverUsesDisplayNames)
{
	const UEnum* Enum = StaticEnum<ETestColor>();
	struct FCase
	{
		const TCHAR* Text;
		int64 Expected;
	};
	// Short or qualified names match in any case, but display names such as Crimson never match,
	// and a bare prefix or empty text yields INDEX_NONE.
	const FCase Cases[] = {
		{TEXT("Blue"), 2},
		{TEXT("blue"), 2},
		{TEXT("ETestColor::Green"), 1},
		{TEXT("etestcolor::GREEN"), 1},
		{TEXT("RED"), 0},
		{TEXT("Crimson"), INDEX_NONE},
		{TEXT("Sky Blue"), INDEX_NONE},
		{TEXT("ETestColor::"), INDEX_NONE},
		{TEXT("Purple"), INDEX_NONE},
		{TEXT(""), INDEX_NONE},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Enum->GetValueByNameString(Case.Text), Case.Expected) << Utf8(Case.Text);
	}
	// With CaseSensitive the same lookup rejects lower-case blue; the 2 returned for Blue is its
	// index, which here equals its value.
	EXPECT_EQ(Enum->GetIndexByNameString(TEXT("blue"), EGetByNameFlags::CaseSensitive), INDEX_NONE);
	EXPECT_EQ(Enum->GetIndexByNameString(TEXT("Blue"), EGetByNameFlags::CaseSensitive), 2);
	// FName comparison ignores case, so green maps to Green's value, 1.
	EXPECT_EQ(Enum->GetValueByName(FName(TEXT("green"))), 1);

	const UEnum* Legacy = StaticEnum<ETestLegacy>();
	// Regular-form enumerators keep unqualified names such as Legacy_Second, and ETestLegacy_MAX
	// follows them at index 2.
	EXPECT_EQ(Legacy->GetCppForm(), UEnum::ECppForm::Regular);
	EXPECT_EQ(Legacy->NumEnums(), 3);
	EXPECT_EQ(Legacy->GetNameByValue(1).ToString(), TEXT("Legacy_Second"));
	EXPECT_EQ(Legacy->GetNameStringByIndex(2), TEXT("ETestLegacy_MAX"));
	EXPECT_EQ(Legacy->GetValueByNameString(TEXT("legacy_first")), 0);
}
