/*
 * Tests the Blueprint test kit. FEditorPropertyEdit sets properties from text as an editor would,
 * applying clamp metadata, refusing read-only, defaults-only, unknown or unparsable edits,
 * following dotted paths into structures and telling the object which property and member changed.
 * FBlueprintCall fills a function's parameters by name, from text or typed values, uses declared
 * defaults for any left unset, invokes the function and reads the return value and parameters
 * back. Typed arguments of the wrong type, for unknown names, or a bad class override end the
 * process with an assertion.
 */
#include "BlueprintTestKit.h"
#include "CoreUObjectTestHelpers.h"
#include "ObjectTestTypes.h"

#include <gtest/gtest.h>

TEST(EditorEditTest, ClampMetadataLimitsEditedNumbers)
{
	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Text;
		double Expected;
	};
	// Each case pairs input text with the value expected after clamping: "120" and "-5" for
	// RightAngleTolerance end as 90 and 0, "0" for Count ends as 1, and in-range values pass
	// through unchanged.
	const FCase Cases[] = {
		{TEXT("RightAngleTolerance"), TEXT("120"), 90.0},
		{TEXT("RightAngleTolerance"), TEXT("-5"), 0.0},
		{TEXT("RightAngleTolerance"), TEXT("45.5"), 45.5},
		{TEXT("RightAngleTolerance"), TEXT("90"), 90.0},
		{TEXT("Count"), TEXT("0"), 1.0},
		{TEXT("Count"), TEXT("1000"), 1000.0},
	};
	for (const FCase& Case : Cases)
	{
		UTestEditable* Editable = NewObject<UTestEditable>();
		ASSERT_TRUE(FEditorPropertyEdit::SetPropertyValue(Editable, Case.Property, Case.Text)) << Utf8(Case.Property);
		// Count and RightAngleTolerance have different types, so both are widened to double to
		// share one Expected column.
		const double Stored = FString(Case.Property) == TEXT("Count") ? double(Editable->Count) : double(Editable->RightAngleTolerance);
		EXPECT_EQ(Stored, Case.Expected) << Utf8(Case.Property) << " = " << Utf8(Case.Text);
		// A top-level edit reports the same name as both the changed property and the changed
		// member.
		EXPECT_EQ(Editable->ChangedProperties, (TArray<FString>{Case.Property}));
		EXPECT_EQ(Editable->ChangedMembers, (TArray<FString>{Case.Property}));
	}
}

TEST(EditorEditTest, NestedEditReportsTheInnermostPropertyAndTheMember)
{
	UTestEditable* Editable = NewObject<UTestEditable>();
	// A dotted path edits a field inside a structure: the change is reported for the inner
	// property X, while the member is the outer Point.
	ASSERT_TRUE(FEditorPropertyEdit::SetPropertyValue(Editable, TEXT("Point.X"), TEXT("12")));
	EXPECT_EQ(Editable->Point.X, 12);
	EXPECT_EQ(Editable->ChangedProperties, (TArray<FString>{TEXT("X")}));
	EXPECT_EQ(Editable->ChangedMembers, (TArray<FString>{TEXT("Point")}));

	// Whole-structure text uses the parenthesised Name=Value form; the quoted label keeps its
	// comma instead of being split on it.
	ASSERT_TRUE(FEditorPropertyEdit::SetPropertyValue(Editable, TEXT("Point"), TEXT("(X=3, Label=\"a, b\")")));
	EXPECT_EQ(Editable->Point.X, 3);
	EXPECT_EQ(Editable->Point.Label, TEXT("a, b"));
}

TEST(EditorEditTest, ReadOnlyAndMisplacedEditsAreRefusedWithoutEffect)
{
	UTestEditable* Editable = NewObject<UTestEditable>();
	Editable->ReadOnlyId = TEXT("fixed");
	EXPECT_FALSE(FEditorPropertyEdit::IsEditable(Editable, TEXT("ReadOnlyId")));
	EXPECT_FALSE(FEditorPropertyEdit::SetPropertyValue(Editable, TEXT("ReadOnlyId"), TEXT("changed")));
	EXPECT_EQ(Editable->ReadOnlyId, TEXT("fixed"));
	// DefaultsOnly is refused on an instance but accepted on the class default object below.
	EXPECT_FALSE(FEditorPropertyEdit::SetPropertyValue(Editable, TEXT("DefaultsOnly"), TEXT("4")));
	EXPECT_FALSE(FEditorPropertyEdit::SetPropertyValue(Editable, TEXT("Missing"), TEXT("4")));
	// Both plain words and a number followed by words are refused, leaving the initial 15 and no
	// change notifications.
	EXPECT_FALSE(FEditorPropertyEdit::SetPropertyValue(Editable, TEXT("RightAngleTolerance"), TEXT("steep")));
	EXPECT_FALSE(FEditorPropertyEdit::SetPropertyValue(Editable, TEXT("RightAngleTolerance"), TEXT("12 degrees")));
	EXPECT_EQ(Editable->RightAngleTolerance, 15.0f);
	EXPECT_TRUE(Editable->ChangedProperties.IsEmpty());

	UTestEditable* Defaults = GetMutableDefault<UTestEditable>();
	EXPECT_TRUE(FEditorPropertyEdit::SetPropertyValue(Defaults, TEXT("DefaultsOnly"), TEXT("4")));
	EXPECT_EQ(Defaults->DefaultsOnly, 4);
	EXPECT_TRUE(FEditorPropertyEdit::IsEditable(Editable, TEXT("Point.Label")));
}

TEST(BlueprintCallTest, MissingArgumentsTakeTheirDeclaredDefaults)
{
	UTestEvents* Events = NewObject<UTestEvents>();
	FBlueprintCall Call(Events, TEXT("Describe"));
	// Only Name is set, so Times 2, bShout true and Color Blue come from declared defaults, as
	// "ABAB/Blue" and the getters show.
	ASSERT_TRUE(Call.SetArgumentText(TEXT("Name"), TEXT("ab")));
	ASSERT_TRUE(Call.Invoke());
	// Get and GetText without a name read the return value.
	EXPECT_EQ(Call.Get<FString>(), TEXT("ABAB/Blue"));
	EXPECT_EQ(Call.GetText(), TEXT("ABAB/Blue"));
	EXPECT_EQ(Call.Get<int32>(TEXT("Times")), 2);
	EXPECT_TRUE(Call.Get<bool>(TEXT("bShout")));
	EXPECT_EQ(Call.Get<ETestColor>(TEXT("Color")), ETestColor::Blue);
}

TEST(BlueprintCallTest, ArgumentsAsTextOrTypedValues)
{
	UTestEvents* Events = NewObject<UTestEvents>();
	FBlueprintCall Call(Events, TEXT("Describe"));
	EXPECT_TRUE(Call.SetArgumentText(TEXT("Name"), TEXT("x y")));
	EXPECT_TRUE(Call.SetArgumentText(TEXT("Times"), TEXT("3")));
	EXPECT_TRUE(Call.SetArgumentText(TEXT("bShout"), TEXT("False")));
	EXPECT_TRUE(Call.SetArgumentText(TEXT("Color"), TEXT("ETestColor::Red")));
	Call.Arg<FString>(TEXT("Suffix"), TEXT("!"));
	// Unparsable numbers, unknown enumerators, unknown names and the return value are all refused
	// as arguments.
	EXPECT_FALSE(Call.SetArgumentText(TEXT("Times"), TEXT("three")));
	EXPECT_FALSE(Call.SetArgumentText(TEXT("Color"), TEXT("Crimson")));
	EXPECT_FALSE(Call.SetArgumentText(TEXT("Unknown"), TEXT("1")));
	EXPECT_FALSE(Call.SetArgumentText(TEXT("ReturnValue"), TEXT("1")));
	EXPECT_TRUE(Call.SetArgumentText(TEXT("Times"), TEXT("3")));
	ASSERT_TRUE(Call.Invoke());
	// "x y" three times, then Color Red and the typed Suffix "!", gives "x yx yx y/Red!".
	EXPECT_EQ(Call.Get<FString>(), TEXT("x yx yx y/Red!"));

	UTestComponent* Component = NewObject<UTestComponent>();
	FBlueprintCall Store(Events, TEXT("Store"));
	// After C++ unescaping the text is Label="typed \"in\"", which the structure parser turns into
	// typed "in".
	ASSERT_TRUE(Store.SetArgumentText(TEXT("InPoint"), TEXT("(X=5,Label=\"typed \\\"in\\\"\")")));
	Store.Arg<UTestComponent*>(TEXT("InComponent"), Component);
	ASSERT_TRUE(Store.Invoke());
	EXPECT_EQ(Events->StoredPoint.X, 5);
	EXPECT_EQ(Events->StoredPoint.Label, TEXT("typed \"in\""));
	EXPECT_EQ(Events->StoredComponent, Component);

	FBlueprintCall ByPath(Events, TEXT("Store"));
	// An object parameter also accepts the object's path name as text.
	ASSERT_TRUE(ByPath.SetArgumentText(TEXT("InComponent"), Component->GetPathName()));
	ByPath.Arg<FTestPoint>(TEXT("InPoint"), FTestPoint());
	ASSERT_TRUE(ByPath.Invoke());
	EXPECT_EQ(Events->StoredPoint.Label, TEXT("origin"));
	EXPECT_EQ(Events->StoredComponent, Component);
	// A parameter read back as text lists every field of the structure, unset Payload included as
	// None.
	EXPECT_EQ(ByPath.GetText(TEXT("InPoint")), TEXT("(X=0,Label=\"origin\",Payload=None)"));
}

TEST(BlueprintCallDeathTest, TypedArgumentsMustFitTheParameter)
{
	UTestEvents* Events = NewObject<UTestEvents>();
	// Arg<T> dies if T does not fit the parameter's type or if the function has no parameter of
	// that name.
	EXPECT_DEATH(FBlueprintCall(Events, TEXT("Describe")).Arg<float>(TEXT("Times"), 1.0f), "does not hold");
	EXPECT_DEATH(FBlueprintCall(Events, TEXT("Describe")).Arg<int32>(TEXT("Nope"), 1), "has no parameter");
	EXPECT_DEATH(FBlueprintClassBuilder(UTestEvents::StaticClass(), TEXT("BP_Bad")).Override(TEXT("Describe"), nullptr).Build(),
		"no Blueprint event");
}
