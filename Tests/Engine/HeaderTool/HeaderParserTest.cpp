/*
 * Checks the declarations the header parser builds from valid sources: the shape of classes,
 * structs and interfaces, property and function flags and metadata, parameter details, enum
 * values, delegates resolved across headers, and the per-line delegate macros of the generated
 * header. Most tests go through ParseOne, which prepends the matching generated include and
 * resolves a one-header module. ParseMembers further wraps members in class UTest next to two
 * delegate types that members may use. Table-driven tests loop under SCOPED_TRACE and print flag
 * masks in hex on mismatch.
 */
#include "CodeGenerator.h"
#include "HeaderParser.h"
#include "HeaderToolError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
FParsedHeader ParseOne(const std::string& Body)
{
	std::vector<FParsedHeader> Headers{ParseHeader("Test.h", "#include \"Test.generated.h\"\n" + Body)};
	ResolveModule(Headers);
	return Headers.front();
}

// Wraps member declarations into a class so that each table row stays one line.
FClassDecl ParseMembers(const std::string& Members)
{
	// FOnThing is multicast and FOnSingle single-cast; neither adds a property or function to
	// UTest, so each case's member is the class's only one.
	FParsedHeader Header = ParseOne("DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnThing);\n"
									"DECLARE_DYNAMIC_DELEGATE_OneParam(FOnSingle, int32, Value);\n"
									"UCLASS()\nclass UTest : public UObject\n{\n\tGENERATED_BODY()\npublic:\n" +
									Members + "\n};\n");
	// at() throws if no class was recorded, which fails the case instead of reading out of range.
	return Header.Classes.at(0);
}

using namespace PropertyFlags;
// Every public member carries this access flag, so it is shortened for the table rows.
constexpr uint64_t Public = NativeAccessSpecifierPublic;
} // namespace

TEST(HeaderParserTest, ClassesStructsAndInterfacesKeepTheirShape)
{
	const FParsedHeader Header = ParseOne(R"(
// Holds one ad place.
USTRUCT(BlueprintType)
struct FAdSurface : public FTableRowBase
{
	GENERATED_BODY()
	UPROPERTY(EditAnywhere) FString Id;
};

UCLASS(Abstract, Blueprintable, config = Game, ClassGroup = (Custom, Ads), meta = (BlueprintSpawnableComponent))
class VANTOROSDK_API APlane : public AActor, public IInteractionInterface, public FTickableObject
{
	GENERATED_BODY()
public:
	APlane(const FObjectInitializer& ObjectInitializer);
	~APlane();
};

UCLASS()
class ULegacy : public UObject
{
	GENERATED_UCLASS_BODY()
	ULegacy();
};

UINTERFACE(MinimalAPI)
class UInteractionInterface : public UInterface
{
	GENERATED_BODY()
};

class VANTOROSDK_API IInteractionInterface
{
	GENERATED_BODY()
public:
	UFUNCTION(BlueprintNativeEvent)
	void OnInteract(AActor* Interactor);
	virtual void OnInteract_Implementation(AActor* Interactor);
	UFUNCTION(BlueprintImplementableEvent)
	void OnFocus();
};
)");
	ASSERT_EQ(Header.Structs.size(), 1u);
	const FClassDecl& Struct = Header.Structs[0];
	EXPECT_EQ(Struct.Name, "FAdSurface");
	// The registered name drops the leading F.
	EXPECT_EQ(Struct.GetRegisteredName(), "AdSurface");
	EXPECT_EQ(Struct.SuperName, "FTableRowBase");
	EXPECT_EQ(Struct.GeneratedBodyLine, 7);
	// A bare class or struct specifier is stored as metadata with the value "true", whereas a bare
	// key inside meta = (...) gets an empty value.
	EXPECT_EQ(*Struct.Meta.Find("BlueprintType"), "true");
	// The // comment directly above USTRUCT becomes the ToolTip.
	EXPECT_EQ(*Struct.Meta.Find("ToolTip"), "Holds one ad place.");

	ASSERT_EQ(Header.Classes.size(), 3u);
	const FClassDecl& Plane = Header.Classes[0];
	EXPECT_EQ(Plane.SuperName, "AActor");
	// AActor becomes SuperName, and only the interface base is listed; the plain FTickableObject
	// base appears in neither.
	EXPECT_EQ(Plane.InterfaceNames, std::vector<std::string>{"IInteractionInterface"});
	EXPECT_EQ(Plane.ApiMacro, "VANTOROSDK_API");
	// Abstract and config = Game become flags, while Blueprintable shows up as IsBlueprintBase
	// metadata instead.
	EXPECT_EQ(Plane.Flags, ClassFlags::Abstract | ClassFlags::Config);
	EXPECT_EQ(Plane.ConfigName, "Game");
	// ClassGroup list items are joined with a space.
	EXPECT_EQ(*Plane.Meta.Find("ClassGroupNames"), "Custom Ads");
	EXPECT_EQ(*Plane.Meta.Find("BlueprintSpawnableComponent"), "");
	EXPECT_EQ(*Plane.Meta.Find("IsBlueprintBase"), "true");
	// APlane declares only the FObjectInitializer constructor, so no default constructor is
	// recorded.
	EXPECT_TRUE(Plane.bHasObjectInitializerConstructor);
	EXPECT_FALSE(Plane.bHasDefaultConstructor);

	const FClassDecl& Legacy = Header.Classes[1];
	// With GENERATED_UCLASS_BODY the object-initializer constructor is recorded even though only
	// ULegacy() is written.
	EXPECT_EQ(Legacy.GeneratedBody, EGeneratedBodyKind::GeneratedClassBody);
	EXPECT_TRUE(Legacy.bHasObjectInitializerConstructor);
	EXPECT_TRUE(Legacy.bHasDefaultConstructor);

	// The UINTERFACE is the third class; its functions are collected from the native
	// IInteractionInterface, whose name, API macro and GENERATED_BODY line are stored next to the
	// UInterface's own.
	const FClassDecl& Interface = Header.Classes[2];
	EXPECT_EQ(Interface.Kind, ETypeKind::Interface);
	EXPECT_EQ(Interface.Flags, ClassFlags::Interface | ClassFlags::Abstract | ClassFlags::MinimalAPI);
	EXPECT_EQ(Interface.NativeInterfaceName, "IInteractionInterface");
	EXPECT_EQ(Interface.NativeInterfaceApiMacro, "VANTOROSDK_API");
	EXPECT_EQ(Interface.GeneratedBodyLine, 30);
	EXPECT_EQ(Interface.NativeInterfaceGeneratedBodyLine, 35);
	ASSERT_EQ(Interface.Functions.size(), 2u);
	EXPECT_TRUE(Interface.Functions[0].IsNativeEvent());
	// Set because the header also declares OnInteract_Implementation; OnFocus has none.
	EXPECT_TRUE(Interface.Functions[0].bImplementationDeclared);
	EXPECT_TRUE(Interface.Functions[1].IsImplementableEvent());
	EXPECT_FALSE(Interface.Functions[1].bImplementationDeclared);
}

TEST(HeaderParserTest, PropertySpecifiersBecomeFlagsAndMetadata)
{
	// One row: member text, expected kind, spelled C++ type, exact flag mask and ordered metadata
	// pairs.
	struct FCase
	{
		std::string Declaration;
		EPropertyKind Kind;
		std::string CppType;
		uint64_t Flags;
		std::vector<std::pair<std::string, std::string>> Meta;
	};
	const std::vector<FCase> Cases = {
		{"UPROPERTY() FString A;", EPropertyKind::Str, "FString", Public, {}},
		{"UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = \"Ad Data\") FText A;",
		 EPropertyKind::Text,
		 "FText",
		 Public | Edit | BlueprintVisible,
		 {{"Category", "Ad Data"}}},
		{"UPROPERTY(VisibleAnywhere, BlueprintReadOnly) FName A;",
		 EPropertyKind::Name,
		 "FName",
		 Public | Edit | EditConst | BlueprintVisible | BlueprintReadOnly,
		 {}},
		{"UPROPERTY(EditDefaultsOnly) int32 A = 5;",
		 EPropertyKind::Int,
		 "int32",
		 Public | Edit | DisableEditOnInstance,
		 {}},
		{"UPROPERTY(EditInstanceOnly) float A{0.2f};",
		 EPropertyKind::Float,
		 "float",
		 Public | Edit | DisableEditOnTemplate,
		 {}},
		{"UPROPERTY(VisibleDefaultsOnly) double A;",
		 EPropertyKind::Double,
		 "double",
		 Public | Edit | EditConst | DisableEditOnInstance,
		 {}},
		{"UPROPERTY(Transient) bool bA;", EPropertyKind::Bool, "bool", Public | Transient, {}},
		{"UPROPERTY(SaveGame) uint8 A;", EPropertyKind::Byte, "uint8", Public | SaveGame, {}},
		{"UPROPERTY() TEnumAsByte<ECollisionChannel> A;",
		 EPropertyKind::Byte,
		 "TEnumAsByte<ECollisionChannel>",
		 Public,
		 {}},
		{"UPROPERTY() EAPIEnv Env = EAPIEnv::PROD;", EPropertyKind::Enum, "EAPIEnv", Public, {}},
		{"UPROPERTY() FAdSurface A;", EPropertyKind::Struct, "FAdSurface", Public, {}},
		{"UPROPERTY() TArray<FBrand> A;", EPropertyKind::Array, "TArray<FBrand>", Public, {}},
		{"UPROPERTY(Instanced) class UBoxComponent* A;",
		 EPropertyKind::Object,
		 "UBoxComponent*",
		 Public | PersistentInstance | ExportObject | InstancedReference,
		 {{"EditInline", "true"}}},
		{"UPROPERTY() TObjectPtr<UTexture2D> A;",
		 EPropertyKind::Object,
		 "TObjectPtr<UTexture2D>",
		 Public | UObjectWrapper,
		 {}},
		{"UPROPERTY() TSubclassOf<AActor> A;",
		 EPropertyKind::Class,
		 "TSubclassOf<AActor>",
		 Public | UObjectWrapper,
		 {}},
		{"UPROPERTY() TSoftObjectPtr<UTexture2D> A;",
		 EPropertyKind::SoftObject,
		 "TSoftObjectPtr<UTexture2D>",
		 Public,
		 {}},
		{"UPROPERTY(BlueprintAssignable, BlueprintCallable) FOnThing A;",
		 EPropertyKind::MulticastInlineDelegate,
		 "FOnThing",
		 Public | BlueprintAssignable | BlueprintCallable,
		 {}},
		{"UPROPERTY() FOnSingle A;", EPropertyKind::Delegate, "FOnSingle", Public, {}},
		{"UPROPERTY(EditAnywhere, meta = (ClampMin = \"0.0\", ClampMax = 90, BindWidget)) float A;",
		 EPropertyKind::Float,
		 "float",
		 Public | Edit,
		 {{"ClampMin", "0.0"}, {"ClampMax", "90"}, {"BindWidget", ""}}},
		{"protected: UPROPERTY() AActor* A;",
		 EPropertyKind::Object,
		 "AActor*",
		 NativeAccessSpecifierProtected | PropertyFlags::Protected,
		 {}},
		{"private: UPROPERTY(VisibleAnywhere, BlueprintReadOnly, meta = (AllowPrivateAccess = \"true\")) AActor* A;",
		 EPropertyKind::Object,
		 "AActor*",
		 NativeAccessSpecifierPrivate | Edit | EditConst | BlueprintVisible | BlueprintReadOnly,
		 {{"AllowPrivateAccess", "true"}}},
		{"/** Shown as tooltip */\nUPROPERTY(editanywhere, category = Ads) FString A;",
		 EPropertyKind::Str,
		 "FString",
		 Public | Edit,
		 {{"Category", "Ads"}, {"ToolTip", "Shown as tooltip"}}},
		{"UPROPERTY(meta = (ToolTip = \"explicit\")) // ignored\nFString A;",
		 EPropertyKind::Str,
		 "FString",
		 Public,
		 {{"ToolTip", "explicit"}}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Declaration);
		// Each row is parsed into a fresh class, so the single property checked belongs to that
		// row.
		const FClassDecl Class = ParseMembers(Case.Declaration);
		ASSERT_EQ(Class.Properties.size(), 1u);
		const FPropertyDecl& Property = Class.Properties[0];
		EXPECT_EQ(Property.Type.Kind, Case.Kind);
		EXPECT_EQ(Property.Type.GetCppType(), Case.CppType);
		EXPECT_EQ(Property.Flags, Case.Flags) << std::hex << Property.Flags;
		// Metadata is compared as an ordered list, so key order matters; an unquoted meta value
		// such as 90 keeps its text, and a bare key such as BindWidget gets an empty value.
		EXPECT_EQ(Property.Meta.GetPairs(), Case.Meta);
	}
}

TEST(HeaderParserTest, FunctionSpecifiersAndSignaturesBecomeFlags)
{
	namespace F = FunctionFlags;
	struct FCase
	{
		std::string Declaration;
		uint32_t Flags;
	};
	// Rules shown by the rows: non-virtual functions get Final while virtual or override ones do
	// not; a const BlueprintCallable function is also BlueprintPure, and BlueprintPure implies
	// BlueprintCallable; a default argument sets HasDefaults; a non-const reference parameter sets
	// HasOutParms while a const one does not; an ImplementableEvent is not Native; an inline body
	// is accepted.
	const std::vector<FCase> Cases = {
		{"UFUNCTION(BlueprintCallable) void F();", F::Native | F::Final | F::Public | F::BlueprintCallable},
		{"UFUNCTION(BlueprintCallable) virtual void F();", F::Native | F::Public | F::BlueprintCallable},
		{"UFUNCTION() void F() override;", F::Native | F::Public},
		{"UFUNCTION(BlueprintCallable) int32 F() const;",
		 F::Native | F::Final | F::Public | F::BlueprintCallable | F::BlueprintPure | F::Const},
		{"UFUNCTION(BlueprintPure) static float F(float X = 1.f);",
		 F::Native | F::Final | F::Static | F::Public | F::BlueprintCallable | F::BlueprintPure | F::HasDefaults},
		{"UFUNCTION(BlueprintImplementableEvent) void F();", F::Event | F::BlueprintEvent | F::Public},
		{"UFUNCTION(BlueprintNativeEvent, BlueprintCallable) void F();",
		 F::Native | F::Event | F::BlueprintEvent | F::BlueprintCallable | F::Public},
		{"private: UFUNCTION() void F(FString& Out);", F::Native | F::Final | F::Private | F::HasOutParms},
		{"protected: UFUNCTION() void F(const FAdSurface& In) { }", F::Native | F::Final | F::Protected},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Declaration);
		const FClassDecl Class = ParseMembers(Case.Declaration);
		ASSERT_EQ(Class.Functions.size(), 1u);
		// On mismatch the actual mask is printed in hex for comparison with the constants.
		EXPECT_EQ(Class.Functions[0].Flags, Case.Flags) << std::hex << Class.Functions[0].Flags;
	}
}

TEST(HeaderParserTest, ParametersKeepOrderFlagsAndDefaults)
{
	// Defaults are normalized: TEXT("x") and the escaped "q\"" become their plain text, nullptr
	// and NAME_None become None, -2.5f prints with six decimals, 0x10 becomes 16, EAPIEnv::DEV
	// keeps only DEV, and FText::GetEmpty() becomes an empty string.
	const FClassDecl Class = ParseMembers(
		"UFUNCTION(BlueprintCallable, Category = \"VantAPI\")\n"
		"TArray<FBrand> F(const FString& A, FString B = TEXT(\"x\"), const TArray<FBrand>& C, const UTexture2D* D = "
		"nullptr, UPARAM(ref) FAdSurface& E, float G = -2.5f, int32 H = 0x10, bool I = true, EAPIEnv J = EAPIEnv::DEV, "
		"FName K = NAME_None, FText L = FText::GetEmpty(), TObjectPtr<AActor> M = nullptr, FString N = \"q\\\"\");");
	ASSERT_EQ(Class.Functions.size(), 1u);
	const FFunctionDecl& Function = Class.Functions[0];
	struct FExpected
	{
		std::string Name;
		std::string Signature;
		uint64_t Flags;
		std::optional<std::string> Default;
	};
	// UPARAM(ref) is removed from E's signature while E keeps OutParm and ReferenceParm; the const
	// pointer D gets ConstParm but not ReferenceParm.
	const std::vector<FExpected> Expected = {
		{"A", "const FString&", Parm | ConstParm | ReferenceParm, std::nullopt},
		{"B", "FString", Parm, "x"},
		{"C", "const TArray<FBrand>&", Parm | ConstParm | ReferenceParm, std::nullopt},
		{"D", "const UTexture2D*", Parm | ConstParm, "None"},
		{"E", "FAdSurface&", Parm | OutParm | ReferenceParm, std::nullopt},
		{"G", "float", Parm, "-2.500000"},
		{"H", "int32", Parm, "16"},
		{"I", "bool", Parm, "true"},
		{"J", "EAPIEnv", Parm, "DEV"},
		{"K", "FName", Parm, "None"},
		{"L", "FText", Parm, ""},
		{"M", "TObjectPtr<AActor>", Parm | UObjectWrapper, "None"},
		{"N", "FString", Parm, "q\""},
	};
	ASSERT_EQ(Function.Params.size(), Expected.size());
	for (size_t Index = 0; Index < Expected.size(); ++Index)
	{
		SCOPED_TRACE(Expected[Index].Name);
		const FParamDecl& Param = Function.Params[Index];
		EXPECT_EQ(Param.Name, Expected[Index].Name);
		EXPECT_EQ(Param.SignatureType, Expected[Index].Signature);
		EXPECT_EQ(Param.Flags, Expected[Index].Flags) << std::hex << Param.Flags;
		EXPECT_EQ(Param.Default, Expected[Index].Default);
		// Every default is mirrored into function metadata as CPP_Default_<name>, and a parameter
		// without one gets no such key.
		if (Param.Default)
		{
			EXPECT_EQ(*Function.Meta.Find("CPP_Default_" + Param.Name), *Param.Default);
		}
		else
		{
			EXPECT_FALSE(Function.Meta.Has("CPP_Default_" + Param.Name));
		}
	}
	ASSERT_TRUE(Function.Return.has_value());
	// The return value is modelled as a parameter carrying both Out and Return flags.
	EXPECT_EQ(Function.Return->Flags, Parm | OutParm | ReturnParm);
	EXPECT_EQ(Function.Return->SignatureType, "TArray<FBrand>");
	EXPECT_EQ(*Function.Meta.Find("Category"), "VantAPI");
	// Category comes first, ahead of the CPP_Default_ entries added for the parameters.
	EXPECT_EQ(Function.Meta.GetPairs().front().first, "Category");
}

TEST(HeaderParserTest, EnumsKeepDeclarationOrderValuesAndMetadata)
{
	const FParsedHeader Header = ParseOne(R"(
UENUM(BlueprintType)
enum class EVantTextureQuality : uint8
{
	HIGH UMETA(DisplayName = "HIGH"),
	// Lower than MEDIUM, declared first.
	LOW UMETA(DisplayName = "LOW", Hidden),
	MEDIUM
};

UENUM()
enum ECollisionChannel : int
{
	ECC_WorldStatic,
	ECC_Visibility = 3,
	ECC_Camera,
};
)");
	ASSERT_EQ(Header.Enums.size(), 2u);
	const FEnumDecl& Quality = Header.Enums[0];
	EXPECT_TRUE(Quality.bScoped);
	EXPECT_EQ(*Quality.Meta.Find("BlueprintType"), "true");
	ASSERT_EQ(Quality.Enumerators.size(), 3u);
	// LOW is declared second and so takes value 1; the comment above it becomes a ToolTip after
	// its UMETA pairs, and the bare Hidden gets an empty value.
	EXPECT_EQ(Quality.Enumerators[1].Name, "LOW");
	EXPECT_EQ(Quality.Enumerators[1].Value, 1);
	EXPECT_EQ(Quality.Enumerators[1].Meta.GetPairs(),
			  (std::vector<std::pair<std::string, std::string>>{
				  {"DisplayName", "LOW"}, {"Hidden", ""}, {"ToolTip", "Lower than MEDIUM, declared first."}}));
	EXPECT_EQ(Quality.Enumerators[2].Value, 2);
	// MEDIUM has neither UMETA nor a comment, so its metadata stays empty.
	EXPECT_TRUE(Quality.Enumerators[2].Meta.IsEmpty());

	const FEnumDecl& Channel = Header.Enums[1];
	EXPECT_FALSE(Channel.bScoped);
	// The underlying type is kept as written.
	EXPECT_EQ(Channel.UnderlyingType, "int");
	// ECC_Camera follows ECC_Visibility = 3 and so takes 4.
	EXPECT_EQ(Channel.Enumerators[1].Value, 3);
	EXPECT_EQ(Channel.Enumerators[2].Value, 4);
}

TEST(HeaderParserTest, DelegatesAreResolvedAcrossTheModule)
{
	// Owner.h uses delegate types that only Delegates.h declares, and it comes first;
	// ResolveModule over both headers assigns the property and parameter kinds.
	std::vector<FParsedHeader> Headers;
	Headers.push_back(ParseHeader("Owner.h", R"(#include "Owner.generated.h"
UCLASS()
class UOwner : public UObject
{
	GENERATED_BODY()
public:
	UPROPERTY(BlueprintAssignable) FAdServedDelegate OnAdServed;
	UFUNCTION() void Bind(FOnSingle Callback);
};
)"));
	Headers.push_back(ParseHeader("Delegates.h", R"(#include "Delegates.generated.h"
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FAdServedDelegate, const UTexture2D*, Texture, const FString&, AdId);
DECLARE_DYNAMIC_DELEGATE_OneParam(FOnSingle, const FServeAdResponse&, Response);
)"));
	ResolveModule(Headers);
	const FClassDecl& Owner = Headers[0].Classes[0];
	EXPECT_EQ(Owner.Properties[0].Type.Kind, EPropertyKind::MulticastInlineDelegate);
	EXPECT_EQ(Owner.Functions[0].Params[0].Type.Kind, EPropertyKind::Delegate);

	const FDelegateDecl& Served = Headers[1].Delegates[0];
	EXPECT_TRUE(Served.bMulticast);
	EXPECT_EQ(Served.Line, 2);
	// The F prefix is dropped and __DelegateSignature appended.
	EXPECT_EQ(Served.GetSignatureName(), "AdServedDelegate__DelegateSignature");
	ASSERT_EQ(Served.Params.size(), 2u);
	EXPECT_EQ(Served.Params[0].SignatureType, "const UTexture2D*");
	// A const pointer is ConstParm without ReferenceParm, while the const reference below has
	// both.
	EXPECT_EQ(Served.Params[0].Flags, Parm | ConstParm);
	EXPECT_EQ(Served.Params[1].Flags, Parm | ConstParm | ReferenceParm);
	EXPECT_EQ(Served.Params[1].SignatureType, "const FString&");

	const FDelegateDecl& Single = Headers[1].Delegates[1];
	EXPECT_FALSE(Single.bMulticast);
	EXPECT_EQ(Single.Params[0].Flags, Parm | ConstParm | ReferenceParm);
}

TEST(HeaderParserTest, ADelegateCallOverSeveralLinesHasItsMacroOnEachOfThem)
{
	// GCC and clang name different lines of a macro call that spans lines in __LINE__.
	const FParsedHeader Header = ParseOne("DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnLong, int32, First,\n"
										  "\tbool,\n"
										  "\tbSecond);\n");
	ASSERT_EQ(Header.Delegates.size(), 1u);
	// Line is where the macro call starts and EndLine where it ends.
	EXPECT_EQ(Header.Delegates[0].Line, 2);
	EXPECT_EQ(Header.Delegates[0].EndLine, 4);

	// Generates code for this one header and looks for its Test.generated.h output.
	const std::vector<FGeneratedFile> Files = GenerateModuleCode({"Test", "/Script/Test"}, {{&Header, "Test.h"}});
	const auto Generated = std::find_if(Files.begin(), Files.end(),
										[](const FGeneratedFile& File) { return File.FileName == "Test.generated.h"; });
	ASSERT_NE(Generated, Files.end());
	// A _Test_h_<line>_DELEGATE symbol must exist for each line the call spans, so whichever line
	// a compiler reports in __LINE__ finds one.
	for (const int Line : {2, 3, 4})
	{
		EXPECT_NE(Generated->Content.find("_Test_h_" + std::to_string(Line) + "_DELEGATE"), std::string::npos) << Line;
	}
	EXPECT_EQ(Generated->Content.find("_Test_h_5_DELEGATE"), std::string::npos);
}
