#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the parser learns from one header: the reflected declarations with their specifiers already turned into
// the engine's flag words and metadata, in declaration order.

// Ordered: generated metadata tables list keys in the order they were written.
class FMetaData
{
public:
	void Set(const std::string& Key, const std::string& Value);
	void Remove(const std::string& Key);
	bool Has(const std::string& Key) const;
	const std::string* Find(const std::string& Key) const;
	const std::vector<std::pair<std::string, std::string>>& GetPairs() const { return Pairs; }
	bool IsEmpty() const { return Pairs.empty(); }

private:
	std::vector<std::pair<std::string, std::string>> Pairs;
};

// Flag values are the engine's EPropertyFlags / EFunctionFlags / EClassFlags bits. Class flags are only those the
// class's own specifiers give; the runtime adds the native and inherited ones.
namespace PropertyFlags
{
constexpr uint64_t Edit = 0x1;
constexpr uint64_t ConstParm = 0x2;
constexpr uint64_t BlueprintVisible = 0x4;
constexpr uint64_t ExportObject = 0x8;
constexpr uint64_t BlueprintReadOnly = 0x10;
constexpr uint64_t Parm = 0x80;
constexpr uint64_t OutParm = 0x100;
constexpr uint64_t ReturnParm = 0x400;
constexpr uint64_t DisableEditOnTemplate = 0x800;
constexpr uint64_t Transient = 0x2000;
constexpr uint64_t Config = 0x4000;
constexpr uint64_t DisableEditOnInstance = 0x10000;
constexpr uint64_t EditConst = 0x20000;
constexpr uint64_t InstancedReference = 0x80000;
constexpr uint64_t SaveGame = 0x1000000;
constexpr uint64_t ReferenceParm = 0x8000000;
constexpr uint64_t BlueprintAssignable = 0x10000000;
constexpr uint64_t Protected = 0x80000000000;
constexpr uint64_t BlueprintCallable = 0x100000000000;
constexpr uint64_t PersistentInstance = 0x2000000000000;
constexpr uint64_t UObjectWrapper = 0x4000000000000;
constexpr uint64_t NativeAccessSpecifierPublic = 0x10000000000000;
constexpr uint64_t NativeAccessSpecifierProtected = 0x20000000000000;
constexpr uint64_t NativeAccessSpecifierPrivate = 0x40000000000000;
} // namespace PropertyFlags

namespace FunctionFlags
{
constexpr uint32_t Final = 0x1;
constexpr uint32_t Native = 0x400;
constexpr uint32_t Event = 0x800;
constexpr uint32_t Static = 0x2000;
constexpr uint32_t MulticastDelegate = 0x10000;
constexpr uint32_t Public = 0x20000;
constexpr uint32_t Private = 0x40000;
constexpr uint32_t Protected = 0x80000;
constexpr uint32_t Delegate = 0x100000;
constexpr uint32_t HasOutParms = 0x400000;
constexpr uint32_t HasDefaults = 0x800000;
constexpr uint32_t BlueprintCallable = 0x4000000;
constexpr uint32_t BlueprintEvent = 0x8000000;
constexpr uint32_t BlueprintPure = 0x10000000;
constexpr uint32_t Const = 0x40000000;
} // namespace FunctionFlags

namespace ClassFlags
{
constexpr uint32_t Abstract = 0x1;
constexpr uint32_t DefaultConfig = 0x2;
constexpr uint32_t Config = 0x4;
constexpr uint32_t Transient = 0x8;
constexpr uint32_t NotPlaceable = 0x200;
constexpr uint32_t EditInlineNew = 0x1000;
constexpr uint32_t DefaultToInstanced = 0x200000;
constexpr uint32_t Interface = 0x4000;
constexpr uint32_t MinimalAPI = 0x80000;
} // namespace ClassFlags

enum class EPropertyKind
{
	Str,
	Text,
	Name,
	Int,
	Float,
	Double,
	Bool,
	Byte,
	Enum,
	Struct,
	Array,
	Object,
	Class,
	SoftObject,
	MulticastInlineDelegate,
	Delegate,
};

const char* LexToString(EPropertyKind Kind);

struct FPropertyType
{
	EPropertyKind Kind = EPropertyKind::Int;
	// Struct, enum, delegate or object class name; the enum of a TEnumAsByte; the meta class of a TSubclassOf.
	std::string TypeName;
	bool bObjectPtr = false;		  // TObjectPtr<T> rather than T*
	bool bConstObject = false;		  // const T* (parameters)
	std::vector<FPropertyType> Inner; // array element, exactly one for Array

	// The value type as it is stored in a container or parameter block, e.g. "TArray<FBrand>", "const UTexture2D*".
	std::string GetCppType() const;
};

enum class EAccess
{
	Public,
	Protected,
	Private,
};

struct FPropertyDecl
{
	std::string Name;
	FPropertyType Type;
	int Line = 0;
	EAccess Access = EAccess::Public;
	uint64_t Flags = 0;
	FMetaData Meta;
};

struct FParamDecl
{
	std::string Name;
	FPropertyType Type;
	int Line = 0;
	uint64_t Flags = 0; // Parm, OutParm, ReturnParm, ConstParm, ReferenceParm
	// The parameter's C++ type as the native signature declares it ("const FString&"), for generated signatures.
	std::string SignatureType;
	std::optional<std::string> Default; // engine text form of the default value, becomes CPP_Default_<Name>
};

struct FFunctionDecl
{
	std::string Name;
	int Line = 0;
	EAccess Access = EAccess::Public;
	uint32_t Flags = 0;
	bool bVirtual = false;
	bool bStatic = false;
	bool bConst = false;
	// The <Name>_Implementation of a BlueprintNativeEvent is declared by hand in the class.
	bool bImplementationDeclared = false;
	std::optional<FParamDecl> Return;
	std::vector<FParamDecl> Params;
	FMetaData Meta;

	bool IsEvent() const { return (Flags & FunctionFlags::Event) != 0; }
	bool IsNativeEvent() const { return IsEvent() && (Flags & FunctionFlags::Native) != 0; }
	bool IsImplementableEvent() const { return IsEvent() && (Flags & FunctionFlags::Native) == 0; }
};

enum class EGeneratedBodyKind
{
	None,
	GeneratedBody,			// GENERATED_BODY()
	GeneratedClassBody,		// GENERATED_UCLASS_BODY(), GENERATED_UINTERFACE_BODY(): declares the ObjectInitializer
							// constructor
	GeneratedStructBody,	// GENERATED_USTRUCT_BODY()
	GeneratedInterfaceBody, // GENERATED_IINTERFACE_BODY()
};

enum class ETypeKind
{
	Class,
	Struct,
	Interface,
};

struct FClassDecl
{
	ETypeKind Kind = ETypeKind::Class;
	std::string Name;						 // "UVantAPISubsystem", "FAdSurface", "UInteractionInterface"
	std::string SuperName;					 // empty for a struct without base
	std::vector<std::string> InterfaceNames; // native interfaces implemented: "IInteractionInterface"
	std::string ApiMacro;
	int Line = 0;
	uint32_t Flags = 0;
	std::string ConfigName;
	FMetaData Meta;
	int GeneratedBodyLine = 0;
	EGeneratedBodyKind GeneratedBody = EGeneratedBodyKind::None;
	bool bHasDefaultConstructor = false;
	bool bHasObjectInitializerConstructor = false;
	std::vector<FPropertyDecl> Properties;
	std::vector<FFunctionDecl> Functions;

	// Interfaces: the native side "I<Name>" that follows the UINTERFACE class.
	std::string NativeInterfaceName;
	std::string NativeInterfaceApiMacro;
	int NativeInterfaceLine = 0;
	int NativeInterfaceGeneratedBodyLine = 0;
	bool bNativeInterfaceLegacyBody = false; // GENERATED_IINTERFACE_BODY()

	// Registered name: without the U/A/F prefix.
	std::string GetRegisteredName() const { return Name.size() > 1 ? Name.substr(1) : Name; }
};

struct FEnumeratorDecl
{
	std::string Name;
	int64_t Value = 0;
	int Line = 0;
	FMetaData Meta;
};

struct FEnumDecl
{
	std::string Name;
	bool bScoped = true; // enum class; otherwise a plain enum, only usable through TEnumAsByte
	std::string UnderlyingType;
	int Line = 0;
	FMetaData Meta;
	std::vector<FEnumeratorDecl> Enumerators;
};

struct FDelegateDecl
{
	std::string Name; // "FAdServedDelegate"
	bool bMulticast = false;
	int Line = 0;
	// The line of the closing parenthesis. A call that spans lines gets its macro defined for each of them: GCC and
	// clang name different lines of it in __LINE__.
	int EndLine = 0;
	std::vector<FParamDecl> Params;

	// Registered function name: "AdServedDelegate__DelegateSignature".
	std::string GetSignatureName() const { return Name.substr(1) + "__DelegateSignature"; }
};

struct FParsedHeader
{
	std::string Path;	  // as given on the command line
	std::string BaseName; // file name without extension: the stem of its .generated.h / .gen.cpp
	std::vector<FEnumDecl> Enums;
	std::vector<FClassDecl> Structs;
	std::vector<FClassDecl> Classes; // classes and interfaces, in declaration order
	std::vector<FDelegateDecl> Delegates;
	int GeneratedIncludeLine = 0; // line of the #include "<BaseName>.generated.h", 0 when missing

	bool HasReflectedTypes() const
	{
		return !Enums.empty() || !Structs.empty() || !Classes.empty() || !Delegates.empty();
	}
};
