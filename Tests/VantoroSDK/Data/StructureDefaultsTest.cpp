/*
 * Checks the default values that each listed structure's construct operation sets. For every case
 * it builds a value through the reflected structure on memory filled with a nonzero pattern, so a
 * member left without an initializer does not read back as an accidental zero. It then follows a
 * dotted property path through nested structures, turns the value at the end into text and
 * compares that text with the expected one.
 */
#include "DataTestStrings.h"

#include "API/Data/GameAPIDataStructs.h"
#include "API/Data/UserAPIDataStructs.h"
#include "API/Data/VantAPICredentials.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
// One default to check: the structure, the property path into it and the expected text in
// Describe's format.
struct FDefaultCase
{
	UScriptStruct* (*Static)();
	// A property of the structure, or a path through nested structures ("GeneralNotification.NotificationType").
	const char* Path;
	// Enumerations by short name, numbers as written, booleans true/false, strings quoted, arrays by element count.
	const char* Expected;
};

// Turns a property value into the text the cases use. An enumeration appears by its name, a bool
// as true or false, an integer in decimal, and a float through SanitizeFloat, so 1 becomes "1.0".
// A string appears in quotes, so an empty one reads as two quote marks; an array appears as "[0
// elements]"; an object pointer appears as object or null. Any other kind yields a message naming
// its property class, which fails the comparison.
std::string Describe(const FProperty* Property, const void* Value)
{
	if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		// The underlying integer is read and mapped back to the enumeration's name, as in BANNER.
		return Narrow(
			Enum->GetEnum()->GetNameStringByValue(Enum->GetUnderlyingProperty()->GetSignedIntPropertyValue(Value)));
	}
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		return Bool->GetPropertyValue(Value) ? "true" : "false";
	}
	if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		return Numeric->IsFloatingPoint()
				   ? Narrow(FString::SanitizeFloat(Numeric->GetFloatingPointPropertyValue(Value)))
				   : std::to_string(Numeric->GetSignedIntPropertyValue(Value));
	}
	if (const FStrProperty* String = CastField<FStrProperty>(Property))
	{
		return "\"" + Narrow(String->GetPropertyValue(Value)) + "\"";
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		FScriptArrayHelper Helper(Array, Value);
		return "[" + std::to_string(Helper.Num()) + " elements]";
	}
	if (const FObjectProperty* Object = CastField<FObjectProperty>(Property))
	{
		return Object->GetObjectPropertyValue(Value) ? "object" : "null";
	}
	return "(unsupported kind " + Narrow(Property->GetClass()->GetName()) + ")";
}

// A value made by the structure's own construct operation, on memory that was not zero before.
class FConstructedValue
{
public:
	// Allocates with the structure's own size and minimum alignment, then fills the memory before
	// InitializeStruct, so any member the construct operation leaves alone keeps the fill.
	explicit FConstructedValue(const UScriptStruct* InStruct)
		: Struct(InStruct), Alignment(std::align_val_t(InStruct->GetMinAlignment())),
		  Data(static_cast<uint8*>(::operator new(size_t(InStruct->GetStructureSize()), Alignment)))
	{
		std::memset(Data, 0xA5, size_t(Struct->GetStructureSize()));
		Struct->InitializeStruct(Data);
	}
	~FConstructedValue()
	{
		// Destroys the value before freeing it, with the same alignment used to allocate. Copying
		// is deleted so the memory cannot be destroyed and freed twice.
		Struct->DestroyStruct(Data);
		::operator delete(Data, Alignment);
	}
	FConstructedValue(const FConstructedValue&) = delete;
	FConstructedValue& operator=(const FConstructedValue&) = delete;

	const void* Get() const { return Data; }

private:
	const UScriptStruct* Struct;
	std::align_val_t Alignment;
	uint8* Data;
};

// Walks Path one dotted segment at a time. For "Verified.IsEmail" on FUserDatas it finds Verified,
// moves Owner to that property's structure and Container to its address, then finds IsEmail there
// and describes it. A missing name, or a non-structure in the middle, returns explanatory text
// instead of a value, so the expectation fails with that text.
std::string ReadDefault(const UScriptStruct* Struct, const std::string& Path)
{
	const FConstructedValue Value(Struct);
	const UStruct* Owner = Struct;
	const void* Container = Value.Get();
	size_t Begin = 0;
	while (true)
	{
		const size_t Dot = Path.find('.', Begin);
		const std::string Name = Path.substr(Begin, Dot == std::string::npos ? std::string::npos : Dot - Begin);
		// Looked up by FName, so the segment's case does not have to match the declaration.
		const FProperty* Property = Owner->FindPropertyByName(FName(UTF8_TO_TCHAR(Name.c_str())));
		if (!Property)
		{
			return "(no property " + Name + ")";
		}
		const void* PropertyValue = Property->ContainerPtrToValuePtr<void>(Container);
		if (Dot == std::string::npos)
		{
			return Describe(Property, PropertyValue);
		}
		const FStructProperty* Nested = CastField<FStructProperty>(Property);
		if (!Nested)
		{
			return "(" + Name + " is no structure)";
		}
		Owner = Nested->Struct;
		Container = PropertyValue;
		Begin = Dot + 1;
	}
}
} // namespace

TEST(StructureDefaultsTest, ConstructOperationSetsTheMemberDefaults)
{
	const std::vector<FDefaultCase> Cases = {
		{&FAdSurface::StaticStruct, "AdType", "BANNER"},
		{&FAdSurface::StaticStruct, "Interactivity", "STATIC"},
		{&FAdSurface::StaticStruct, "EmotionalTag", "REGULAR"},
		{&FAdSurface::StaticStruct, "AdSurfaceId", "\"\""},
		{&FAdSurface::StaticStruct, "isGlobal", "false"},
		{&FAdSurfaceDataRow::StaticStruct, "AdType", "BANNER"},
		{&FAdSurfaceDataRow::StaticStruct, "Interactivity", "STATIC"},
		{&FAdSurfaceDataRow::StaticStruct, "isGlobal", "false"},
		{&FBrandedObjectPlacementData::StaticStruct, "scale", "1.0"},
		{&FBrandedObjectPlacementData::StaticStruct, "emotionalTag", "REGULAR"},
		{&FBrandedObjectPlacementData::StaticStruct, "textureQuality", "HIGH"},
		{&FBrandedObjectPlacementData::StaticStruct, "theme", "REALISTIC"},
		{&FBrandedObjectPlacementData::StaticStruct, "resolutionIab", "v300x250"},
		{&FBrandedObjectPlacementData::StaticStruct, "height", "0.0"},
		{&FBrandedObjectPlacementData::StaticStruct, "length", "0.0"},
		{&FBrandedObjectPlacementData::StaticStruct, "width", "0.0"},
		{&FBrandedObjectPlacementData::StaticStruct, "verticesCount", "0"},
		{&FBrandedObjectPlacementData::StaticStruct, "categories", "[0 elements]"},
		{&FUpsertAdSurfaceInput::StaticStruct, "Interactivity", "STATIC"},
		{&FUpsertAdSurfaceInput::StaticStruct, "EmotionalTag", "REGULAR"},
		{&FUpsertAdSurfaceInput::StaticStruct, "AdType", "\"\""},
		{&FUpsertAdSurfaceInput::StaticStruct, "isGlobal", "false"},
		{&FUpsertBrandedObjectPlacementInput::StaticStruct, "scale", "1.0"},
		{&FUpsertBrandedObjectPlacementInput::StaticStruct, "EmotionalTag", "REGULAR"},
		{&FUpsertBrandedObjectPlacementInput::StaticStruct, "textureQuality", "HIGH"},
		{&FUpsertBrandedObjectPlacementInput::StaticStruct, "theme", "REALISTIC"},
		{&FUpsertBrandedObjectPlacementInput::StaticStruct, "resolutionIab", "\"\""},
		{&FUpsertBrandedObjectPlacementInput::StaticStruct, "height", "0.0"},
		{&FUpsertBrandedObjectPlacementInput::StaticStruct, "verticesCount", "0"},
		{&FGeneralNotificationData::StaticStruct, "NotificationType", "INFO"},
		{&FGeneralNotificationData::StaticStruct, "IsRead", "false"},
		{&FGeneralNotificationResponse::StaticStruct, "GeneralNotification.NotificationType", "INFO"},
		{&FGeneralNotificationInput::StaticStruct, "Type", "INFO"},
		{&FUserDatas::StaticStruct, "Role", "GAMER"},
		{&FUserDatas::StaticStruct, "Scopes", "[0 elements]"},
		{&FUserDatas::StaticStruct, "IsActive", "false"},
		{&FUserDatas::StaticStruct, "Verified.IsEmail", "false"},
		{&FGameAdvertisementConfig::StaticStruct, "angleViewEnabled", "false"},
		{&FGameAdvertisementConfig::StaticStruct, "angleViewThreshold", "0"},
		{&FGameAdvertisementConfig::StaticStruct, "impressionsPerAd", "0"},
		{&FGameAdvertisementConfig::StaticStruct, "isEnabled", "false"},
		{&FGameAdvertisementConfig::StaticStruct, "screenCoverageThreshold", "0"},
		{&FGameAdvertisementConfig::StaticStruct, "snippetIntervalMs", "0"},
		{&FGameAdvertisementConfig::StaticStruct, "snippetsPerImpression", "0"},
		{&FGameAdvertisementConfig::StaticStruct, "syncIntervalMs", "0"},
		{&FGameAdvertisementConfig::StaticStruct, "timeNeededForImpressionMs", "0"},
		{&FGameResponse::StaticStruct, "Game.gameAdvertisementConfig.isEnabled", "false"},
		{&FUpsertBrandedObjectPlacementResponse::StaticStruct, "BrandedObjectPlacement.resolutionIab", "v300x250"},
		{&FServeAdResponse::StaticStruct, "ServeAd.viewedDurationInSeconds", "0.0"},
		{&FGameConnectData::StaticStruct, "Status", "REGISTRATION_REQUESTED"},
		{&FBrandedObjectAssets::StaticStruct, "Image", "null"},
	};
	for (const FDefaultCase& Case : Cases)
	{
		const UScriptStruct* Struct = Case.Static();
		SCOPED_TRACE(Narrow(Struct->GetName()) + "." + Case.Path);
		// The trace names the structure and the path, so a failing case can be identified within
		// the list.
		EXPECT_EQ(ReadDefault(Struct, Case.Path), Case.Expected);
	}
}
