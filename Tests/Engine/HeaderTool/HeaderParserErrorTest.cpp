/*
 * Checks how the header parser rejects bad input: each malformed source is parsed and resolved as
 * a one-header module, and the FHeaderToolError it throws must match an exact "file:line: error:
 * message" text. ErrorOf funnels both stages into one string, so a case can fail either while
 * parsing or while resolving. InClass wraps member declarations in a fixed class layout, which
 * keeps expected line numbers predictable. A second test checks a rule across the module: two
 * headers with the same file name in different directories clash.
 */
#include "HeaderParser.h"
#include "HeaderToolError.h"

#include <gtest/gtest.h>

namespace
{
// One table row: Name labels failures, Source is the whole header text parsed as Bad.h, and
// Expected is the full what() text.
struct FErrorCase
{
	const char* Name;
	// Complete header text, which must begin with the Bad.generated.h include unless the case
	// tests that include itself.
	std::string Source;
	// Exact message including the "Bad.h:<line>: error: " prefix.
	std::string Expected;
};

// Returns the what() text of the FHeaderToolError raised while parsing or resolving Source, or the
// literal "no error" when both succeed, so a case that is wrongly accepted fails with a readable
// value; exceptions of any other type are not caught here and reach gtest.
std::string ErrorOf(const std::string& Source)
{
	try
	{
		// ResolveModule also runs, so errors raised at either stage are captured by the same
		// catch.
		std::vector<FParsedHeader> Headers{ParseHeader("Bad.h", Source)};
		ResolveModule(Headers);
	}
	catch (const FHeaderToolError& Error)
	{
		return Error.what();
	}
	return "no error";
}

const std::string Include = "#include \"Bad.generated.h\"\n";

std::string InClass(const std::string& Members)
{
	return Include + "UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\npublic:\n" + Members + "\n};\n";
}
} // namespace

// Each malformed declaration fails with the line that holds the mistake and a message that names it.
TEST(HeaderParserErrorTest, MalformedDeclarationsReportFileLineAndMessage)
{
	const std::vector<FErrorCase> Cases = {
		{"UnterminatedFunctionMacro", InClass("UFUNCTION(BlueprintCallable\nvoid F();"),
		 "Bad.h:7: error: unterminated UFUNCTION(: missing ')'"},
		{"UnterminatedPropertyMacro", InClass("UPROPERTY(EditAnywhere, meta = (A = \"b\")\nint32 X;"),
		 "Bad.h:7: error: unterminated UPROPERTY(: missing ')'"},
		{"PropertyWithoutName", InClass("UPROPERTY(EditAnywhere)\nint32;"),
		 "Bad.h:7: error: malformed UPROPERTY declaration: expected a type and a name"},
		{"PropertyWithoutSemicolon", InClass("UPROPERTY()\nint32 X"),
		 "Bad.h:7: error: expected ';' after the UPROPERTY declaration"},
		{"PropertyOnFunction", InClass("UPROPERTY()\nvoid F();"),
		 "Bad.h:7: error: UPROPERTY cannot be used on a function; use UFUNCTION"},
		{"PropertyFollowedByMacro", InClass("UPROPERTY()\nUFUNCTION() void F();"),
		 "Bad.h:7: error: UPROPERTY must be followed by a member declaration, found 'UFUNCTION'"},
		{"UnknownPropertySpecifier", InClass("UPROPERTY(EditAnywhere,\n BlueprintReadSometimes)\nint32 X;"),
		 "Bad.h:8: error: unknown UPROPERTY specifier 'BlueprintReadSometimes'"},
		{"UnknownFunctionSpecifier", InClass("UFUNCTION(Exec) void F();"),
		 "Bad.h:7: error: unknown UFUNCTION specifier 'Exec'"},
		{"UnknownClassSpecifier", Include + "UCLASS(Placeable)\nclass UBad : public UObject { GENERATED_BODY() };",
		 "Bad.h:2: error: unknown UCLASS specifier 'Placeable'"},
		{"SpecifierWithoutComma", InClass("UPROPERTY(EditAnywhere BlueprintReadOnly) int32 X;"),
		 "Bad.h:7: error: expected ',' or ')' after 'EditAnywhere' in UPROPERTY, found 'BlueprintReadOnly'"},
		{"CategoryWithoutValue", InClass("UPROPERTY(Category) int32 X;"),
		 "Bad.h:7: error: 'Category' in UPROPERTY needs a value"},
		{"MetaWithoutList", InClass("UPROPERTY(meta = ClampMin) int32 X;"),
		 "Bad.h:7: error: 'meta' in UPROPERTY needs a list: meta=(Key=\"Value\")"},
		{"TwoEditSpecifiers", InClass("UPROPERTY(EditAnywhere, VisibleAnywhere) int32 X;"),
		 "Bad.h:7: error: property 'X' has both EditAnywhere and VisibleAnywhere; only one edit or visibility "
		 "specifier "
		 "is allowed"},
		{"PrivateBlueprintAccess", InClass("private:\nUPROPERTY(BlueprintReadWrite)\nint32 X;"),
		 "Bad.h:9: error: BlueprintReadWrite cannot be used on private member 'X' without "
		 "meta=(AllowPrivateAccess=\"true\")"},
		{"AssignableNotDelegate", InClass("UPROPERTY(BlueprintAssignable) FString X;"),
		 "Bad.h:7: error: BlueprintAssignable is only allowed on multicast delegate properties ('X')"},
		{"UnsupportedType", InClass("UPROPERTY() TMap<FString, int32> X;"),
		 "Bad.h:7: error: type 'TMap<...>' of property 'X' is not supported by reflection"},
		{"PlainInt", InClass("UPROPERTY() int X;"),
		 "Bad.h:7: error: type 'int' of property 'X' is not supported by reflection; use int32"},
		{"StructPointer", InClass("UPROPERTY() FAdSurface* X;"),
		 "Bad.h:7: error: only pointers to UObject classes can be reflected; the type of property 'X' is not "
		 "supported"},
		{"ObjectByValue", InClass("UPROPERTY() UTexture2D X;"),
		 "Bad.h:7: error: 'UTexture2D' must be used through a pointer or TObjectPtr in property 'X'"},
		{"NestedArray", InClass("UPROPERTY() TArray<TArray<int32>> X;"),
		 "Bad.h:7: error: arrays of arrays cannot be reflected (property 'X')"},
		{"Bitfield", InClass("UPROPERTY() uint8 bX : 1;"),
		 "Bad.h:7: error: bitfield members cannot be reflected; use bool"},
		{"PlainEnumProperty",
		 Include + "UENUM() enum EOld : int { A };\n" + InClass("UPROPERTY() EOld X;").substr(Include.size()),
		 "Bad.h:8: error: 'EOld' is a plain enum; use TEnumAsByte<EOld> for property 'X'"},
		{"FunctionWithoutParens", InClass("UFUNCTION(BlueprintCallable)\nint32 X;"),
		 "Bad.h:7: error: UFUNCTION must be followed by a function declaration"},
		{"VirtualImplementableEvent", InClass("UFUNCTION(BlueprintImplementableEvent)\nvirtual void F();"),
		 "Bad.h:8: error: BlueprintImplementableEvent 'F' must not be virtual"},
		{"VirtualNativeEvent", InClass("UFUNCTION(BlueprintNativeEvent)\nvirtual void F();"),
		 "Bad.h:8: error: BlueprintNativeEvent 'F' must not be virtual; make F_Implementation virtual instead"},
		{"BothEvents", InClass("UFUNCTION(BlueprintNativeEvent, BlueprintImplementableEvent) void F();"),
		 "Bad.h:7: error: 'F' cannot be both BlueprintImplementableEvent and BlueprintNativeEvent"},
		{"UnnamedParameter", InClass("UFUNCTION() void F(int32, float B);"),
		 "Bad.h:7: error: parameter 1 of 'F' needs a type and a name"},
		{"UnsupportedDefault", InClass("UFUNCTION() void F(FAdSurface S = FAdSurface(1, 2));"),
		 "Bad.h:7: error: unsupported default value 'FAdSurface(1,2)' for parameter 'S' of 'F'"},
		{"ReferenceReturn", InClass("UFUNCTION() FString& F();"),
		 "Bad.h:7: error: reflected functions cannot return a reference (the return value of 'F')"},
		{"PureVirtual", InClass("UFUNCTION() virtual void F() = 0;"),
		 "Bad.h:7: error: UFUNCTION 'F' cannot be pure, defaulted or deleted"},
		{"GeneratedBodyMissing", Include + "\nUCLASS()\nclass UBad : public UObject\n{\n\tUPROPERTY() int32 X;\n};\n",
		 "Bad.h:4: error: UCLASS 'UBad' is missing GENERATED_BODY()"},
		{"StructGeneratedBodyMissing", Include + "USTRUCT()\nstruct FBad\n{\n};\n",
		 "Bad.h:3: error: USTRUCT 'FBad' is missing GENERATED_BODY()"},
		{"GeneratedBodyTwice", InClass("GENERATED_BODY()"),
		 "Bad.h:7: error: 'UBad' has more than one GENERATED_BODY()"},
		{"GeneratedBodyOutsideReflectedType", Include + "struct FPlain\n{\n\tGENERATED_BODY()\n};\n",
		 "Bad.h:4: error: 'GENERATED_BODY' is only allowed inside a UCLASS, USTRUCT or UINTERFACE"},
		{"PropertyInPlainStruct", Include + "struct FPlain\n{\n\tUPROPERTY() int32 X;\n};\n",
		 "Bad.h:4: error: 'UPROPERTY' is only allowed inside a UCLASS, USTRUCT or UINTERFACE"},
		{"ClassInNamespace",
		 Include + "namespace N\n{\nUCLASS() class UBad : public UObject { GENERATED_BODY() };\n}\n",
		 "Bad.h:4: error: 'UCLASS' must be declared at global scope"},
		{"EnumNotEnumClass", Include + "UENUM(BlueprintType)\nenum EBad\n{\n\tA\n};\n",
		 "Bad.h:3: error: UENUM 'EBad' must be declared as 'enum class EBad : uint8' (or, used through TEnumAsByte, "
		 "'enum EBad : int')"},
		{"EnumClassNotUint8", Include + "UENUM()\nenum class EBad : int32\n{\n\tA\n};\n",
		 "Bad.h:3: error: UENUM 'EBad' must be declared as 'enum class EBad : uint8' (or, used through TEnumAsByte, "
		 "'enum EBad : int')"},
		{"EnumClassWithoutBase", Include + "UENUM()\nenum class EBad\n{\n\tA\n};\n",
		 "Bad.h:3: error: UENUM 'EBad' must be declared as 'enum class EBad : uint8' (or, used through TEnumAsByte, "
		 "'enum EBad : int')"},
		{"EnumValueTooLarge", Include + "UENUM()\nenum class EBad : uint8\n{\n\tA = 255,\n\tB\n};\n",
		 "Bad.h:6: error: value of 'EBad::B' does not fit in uint8"},
		{"EnumValueNotLiteral", Include + "UENUM()\nenum class EBad : uint8\n{\n\tA = 1 << 2\n};\n",
		 "Bad.h:5: error: expected ',' or '}' after enumerator 'A' of 'EBad', found '<'"},
		{"EnumMissingComma", Include + "UENUM()\nenum class EBad : uint8\n{\n\tA\n\tB\n};\n",
		 "Bad.h:6: error: expected ',' or '}' after enumerator 'A' of 'EBad', found 'B'"},
		{"UnterminatedUmeta", Include + "UENUM()\nenum class EBad : uint8\n{\n\tA UMETA(DisplayName = \"a\",\n};\n",
		 "Bad.h:5: error: unterminated UMETA(: missing ')'"},
		{"EnumWithoutPrefix", Include + "UENUM()\nenum class Bad : uint8 { A };\n",
		 "Bad.h:3: error: UENUM 'Bad' must be named with an E prefix"},
		{"ClassWithoutPrefix", Include + "UCLASS()\nclass Bad : public UObject { GENERATED_BODY() };\n",
		 "Bad.h:3: error: UCLASS 'Bad' must be named with a U or A prefix"},
		{"StructDerivesFromClass", Include + "USTRUCT()\nstruct FBad : public UObject { GENERATED_BODY() };\n",
		 "Bad.h:3: error: USTRUCT 'FBad' can only derive from another structure"},
		{"ForwardDeclaredClass", Include + "UCLASS()\nclass UBad;\n",
		 "Bad.h:3: error: UCLASS 'UBad' needs a body; forward declarations take no UCLASS"},
		{"DelegateArgumentCount", Include + "DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnBad, int32, A);\n",
		 "Bad.h:2: error: DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams expects 5 arguments (name and 2 type/name "
		 "pairs), "
		 "found 3"},
		{"UnknownDelegateMacro", Include + "DECLARE_DYNAMIC_MULTICAST_DELEGATE_TenParams(FOnBad);\n",
		 "Bad.h:2: error: unknown delegate macro 'DECLARE_DYNAMIC_MULTICAST_DELEGATE_TenParams'"},
		{"MulticastRetVal", Include + "DECLARE_DYNAMIC_MULTICAST_DELEGATE_RetVal(bool, FOnBad);\n",
		 "Bad.h:2: error: unknown delegate macro 'DECLARE_DYNAMIC_MULTICAST_DELEGATE_RetVal'"},
		{"RetValDelegate", Include + "DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(bool, FOnBad, int32, A);\n",
		 "Bad.h:2: error: unknown delegate macro 'DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam'"},
		{"UnterminatedDelegate", Include + "DECLARE_DYNAMIC_DELEGATE_OneParam(FOnBad, int32, A;\n",
		 "Bad.h:2: error: unterminated DECLARE_DYNAMIC_DELEGATE_OneParam(: missing ')'"},
		{"DelegateWithoutPrefix", Include + "DECLARE_DYNAMIC_DELEGATE(OnBad);\n",
		 "Bad.h:2: error: delegate 'OnBad' must be named with an F prefix"},
		{"InterfaceWithoutNativeClass",
		 Include + "UINTERFACE()\nclass UThing : public UInterface { GENERATED_BODY() };\n",
		 "Bad.h:3: error: UINTERFACE 'UThing' needs its native class 'IThing' in the same header"},
		{"InterfaceNonEventFunction",
		 Include + "UINTERFACE()\nclass UThing : public UInterface { GENERATED_BODY() };\n"
				   "class IThing\n{\n\tGENERATED_BODY()\npublic:\n\tUFUNCTION(BlueprintCallable) void F();\n};\n",
		 "Bad.h:8: error: function 'F' of interface 'IThing' must be a BlueprintNativeEvent or "
		 "BlueprintImplementableEvent"},
		{"MissingGeneratedInclude", "#include \"CoreMinimal.h\"\n\nUENUM()\nenum class EFine : uint8 { A };\n",
		 "Bad.h:3: error: missing #include \"Bad.generated.h\"; it must be the last #include of the header"},
		{"IncludeAfterGenerated", Include + "#include \"Other.h\"\nUENUM()\nenum class EFine : uint8 { A };\n",
		 "Bad.h:2: error: #include after \"Bad.generated.h\"; the generated header must be the last #include"},
		{"DuplicateType", Include + "UENUM() enum class EX : uint8 { A };\nUENUM() enum class EX : uint8 { A };\n",
		 "Bad.h:3: error: 'EX' is already declared at Bad.h:2"},
		{"UnterminatedClassBody", Include + "UCLASS()\nclass UBad : public UObject\n{\n\tGENERATED_BODY()\n",
		 "Bad.h:3: error: unterminated body of 'UBad': missing '}'"},
	};
	// EXPECT_EQ does not stop the test, so every row is checked even after a mismatch.
	for (const FErrorCase& Case : Cases)
	{
		// All rows share one assertion, so the case name is attached to any failure in this
		// iteration.
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(ErrorOf(Case.Source), Case.Expected);
	}
}

// Files in different directories still collide when their base names match, because generated
// files of one module are named from the header name.
TEST(HeaderParserErrorTest, HeaderNamesMustBeUniqueWithinAModule)
{
	std::vector<FParsedHeader> Headers;
	// ParseHeader is expected to accept each header alone; only ResolveModule sees both of them
	// together.
	Headers.push_back(
		ParseHeader("Public/A/Thing.h", "#include \"Thing.generated.h\"\nUENUM() enum class EA : uint8 { X };\n"));
	Headers.push_back(
		ParseHeader("Private/B/Thing.h", "#include \"Thing.generated.h\"\nUENUM() enum class EB : uint8 { X };\n"));
	try
	{
		ResolveModule(Headers);
		// Reached only if ResolveModule returns normally; FAIL() ends the test there.
		FAIL() << "expected an error";
	}
	catch (const FHeaderToolError& Error)
	{
		EXPECT_EQ(std::string(Error.what()),
				  "Private/B/Thing.h:1: error: header name 'Thing' is also used by Public/A/Thing.h; "
				  "generated files of one module need distinct header names");
	}
}
