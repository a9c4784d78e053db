#include "CodeGenerator.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace
{
std::string ToUpper(std::string Text)
{
	for (char& C : Text)
	{
		C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
	}
	return Text;
}

bool LessNoCase(const std::string& A, const std::string& B)
{
	return std::lexicographical_compare(
		A.begin(), A.end(), B.begin(), B.end(),
		[](char X, char Y)
		{ return std::tolower(static_cast<unsigned char>(X)) < std::tolower(static_cast<unsigned char>(Y)); });
}

// A C++ string literal holding Text.
std::string Quote(const std::string& Text)
{
	std::string Result = "\"";
	for (char C : Text)
	{
		switch (C)
		{
			case '"':
				Result += "\\\"";
				break;
			case '\\':
				Result += "\\\\";
				break;
			case '\n':
				Result += "\\n";
				break;
			case '\t':
				Result += "\\t";
				break;
			case '\r':
				Result += "\\r";
				break;
			default:
				Result += C;
				break;
		}
	}
	return Result + "\"";
}

template <typename FlagType>
std::string FormatFlags(FlagType Flags, const std::vector<std::pair<FlagType, const char*>>& Names, const char* None)
{
	std::string Result;
	for (const auto& [Bit, Name] : Names)
	{
		if (Flags & Bit)
		{
			Result += (Result.empty() ? "" : " | ") + std::string(Name);
		}
	}
	return Result.empty() ? None : Result;
}

std::string FormatPropertyFlags(uint64_t Flags)
{
	using namespace PropertyFlags;
	static const std::vector<std::pair<uint64_t, const char*>> Names = {
		{Edit, "CPF_Edit"},
		{ConstParm, "CPF_ConstParm"},
		{BlueprintVisible, "CPF_BlueprintVisible"},
		{ExportObject, "CPF_ExportObject"},
		{BlueprintReadOnly, "CPF_BlueprintReadOnly"},
		{Parm, "CPF_Parm"},
		{OutParm, "CPF_OutParm"},
		{ReturnParm, "CPF_ReturnParm"},
		{DisableEditOnTemplate, "CPF_DisableEditOnTemplate"},
		{Transient, "CPF_Transient"},
		{Config, "CPF_Config"},
		{DisableEditOnInstance, "CPF_DisableEditOnInstance"},
		{EditConst, "CPF_EditConst"},
		{InstancedReference, "CPF_InstancedReference"},
		{SaveGame, "CPF_SaveGame"},
		{ReferenceParm, "CPF_ReferenceParm"},
		{BlueprintAssignable, "CPF_BlueprintAssignable"},
		{Protected, "CPF_Protected"},
		{BlueprintCallable, "CPF_BlueprintCallable"},
		{PersistentInstance, "CPF_PersistentInstance"},
		{UObjectWrapper, "CPF_UObjectWrapper"},
		{NativeAccessSpecifierPublic, "CPF_NativeAccessSpecifierPublic"},
		{NativeAccessSpecifierProtected, "CPF_NativeAccessSpecifierProtected"},
		{NativeAccessSpecifierPrivate, "CPF_NativeAccessSpecifierPrivate"},
	};
	return FormatFlags(Flags, Names, "CPF_None");
}

std::string FormatFunctionFlags(uint32_t Flags)
{
	using namespace FunctionFlags;
	static const std::vector<std::pair<uint32_t, const char*>> Names = {
		{Final, "FUNC_Final"},
		{Native, "FUNC_Native"},
		{Event, "FUNC_Event"},
		{Static, "FUNC_Static"},
		{MulticastDelegate, "FUNC_MulticastDelegate"},
		{Public, "FUNC_Public"},
		{Private, "FUNC_Private"},
		{Protected, "FUNC_Protected"},
		{Delegate, "FUNC_Delegate"},
		{HasOutParms, "FUNC_HasOutParms"},
		{HasDefaults, "FUNC_HasDefaults"},
		{BlueprintCallable, "FUNC_BlueprintCallable"},
		{BlueprintEvent, "FUNC_BlueprintEvent"},
		{BlueprintPure, "FUNC_BlueprintPure"},
		{Const, "FUNC_Const"},
	};
	return FormatFlags(Flags, Names, "FUNC_None");
}

std::string FormatClassFlags(uint32_t Flags)
{
	using namespace ClassFlags;
	static const std::vector<std::pair<uint32_t, const char*>> Names = {
		{Abstract, "CLASS_Abstract"},
		{DefaultConfig, "CLASS_DefaultConfig"},
		{Config, "CLASS_Config"},
		{Transient, "CLASS_Transient"},
		{NotPlaceable, "CLASS_NotPlaceable"},
		{EditInlineNew, "CLASS_EditInlineNew"},
		{Interface, "CLASS_Interface"},
		{MinimalAPI, "CLASS_MinimalAPI"},
		{DefaultToInstanced, "CLASS_DefaultToInstanced"},
	};
	return FormatFlags(Flags, Names, "CLASS_None");
}

const char* GenFlagsName(EPropertyKind Kind)
{
	// The runtime's flag enumerator spells this one kind differently from the kind's own name.
	return Kind == EPropertyKind::MulticastInlineDelegate ? "InlineMulticastDelegate" : LexToString(Kind);
}

// Joins the lines of a macro body with continuations.
std::string MacroDefinition(const std::string& Name, const std::vector<std::string>& Lines)
{
	std::vector<std::string> All = {"#define " + Name};
	All.insert(All.end(), Lines.begin(), Lines.end());
	std::string Result;
	for (size_t Index = 0; Index + 1 < All.size(); ++Index)
	{
		Result += All[Index] + (All[Index].empty() ? "\\\n" : " \\\n");
	}
	Result += All.back();
	return Result + "\n";
}

std::string ParamList(const std::vector<FParamDecl>& Params, bool bNames)
{
	std::string Result;
	for (const FParamDecl& Param : Params)
	{
		Result += (Result.empty() ? "" : ", ") + Param.SignatureType + (bNames ? " " + Param.Name : "");
	}
	return Result;
}

std::string ArgumentList(const std::vector<FParamDecl>& Params)
{
	std::string Result;
	for (const FParamDecl& Param : Params)
	{
		Result += (Result.empty() ? "" : ", ") + Param.Name;
	}
	return Result;
}

std::string ReturnType(const std::optional<FParamDecl>& Return)
{
	return Return ? Return->SignatureType : "void";
}

bool IsOutParam(const FParamDecl& Param)
{
	return (Param.Flags & PropertyFlags::OutParm) != 0 && (Param.Flags & PropertyFlags::ReturnParm) == 0;
}

// One table entry: a property of a class or structure, or a parameter.
struct FPropertySource
{
	std::string Name;
	const FPropertyType* Type = nullptr;
	uint64_t Flags = 0;
	const FMetaData* Meta = nullptr;
	std::string OffsetExpression; // empty for array elements and enum underlying types
};

class FModuleGenerator
{
public:
	explicit FModuleGenerator(const FModuleDescription& InModule)
		: Module(InModule), PackageSymbol(MakePackageSymbol(InModule.PackageName))
	{
	}

	std::vector<FGeneratedFile> Run(const std::vector<FHeaderToGenerate>& Headers)
	{
		std::vector<FGeneratedFile> Files;
		std::vector<std::string> Signatures;
		for (const FHeaderToGenerate& Entry : Headers)
		{
			const FParsedHeader& Header = *Entry.Header;
			Files.push_back({Header.BaseName + ".generated.h", GenerateHeader(Header)});
			Files.push_back({Header.BaseName + ".gen.cpp", GenerateSource(Header, Entry.IncludePath)});
			for (const FDelegateDecl& Delegate : Header.Delegates)
			{
				Signatures.push_back(Delegate.Name);
			}
		}
		std::sort(Signatures.begin(), Signatures.end(), LessNoCase);
		Files.push_back({Module.ModuleName + ".init.gen.cpp", GeneratePackage(Signatures)});
		return Files;
	}

private:
	static std::string MakePackageSymbol(const std::string& PackageName)
	{
		std::string Symbol = PackageName;
		std::replace(Symbol.begin(), Symbol.end(), '/', '_');
		return Symbol;
	}

	std::string FileId(const FParsedHeader& Header) const
	{
		return "FID_" + Module.ModuleName + "_" + Header.BaseName + "_h";
	}

	std::string DelegateSignatureFunction(const std::string& DelegateName) const
	{
		return "Z_Construct_UDelegateFunction_" + Module.ModuleName + "_" + DelegateName.substr(1) +
			   "__DelegateSignature";
	}

	std::string PackageText() const { return "TEXT(" + Quote(Module.PackageName) + ")"; }

	// ---- .generated.h ----------------------------------------------------------------------------------------

	std::string GenerateHeader(const FParsedHeader& Header)
	{
		const std::string Fid = FileId(Header);
		const std::string Guard = ToUpper(Header.BaseName) + "_GENERATED_H";
		std::string Out = "// Generated by HeaderTool from " + Header.BaseName + ".h. Do not edit.\n\n";
		Out += "#include \"UObject/ObjectMacros.h\"\n#include \"UObject/ScriptMacros.h\"\n\n";
		Out += "#ifdef " + Guard + "\n#error \"" + Header.BaseName +
			   ".generated.h already included, missing '#pragma once' in " + Header.BaseName +
			   ".h\"\n#endif\n#define " + Guard + "\n\n";
		Out += "#undef CURRENT_FILE_ID\n#define CURRENT_FILE_ID " + Fid + "\n";

		// The per-line macros, in the order of their lines.
		std::map<int, std::string> ByLine;
		for (const FDelegateDecl& Delegate : Header.Delegates)
		{
			for (int Line = Delegate.Line; Line <= std::max(Delegate.Line, Delegate.EndLine); ++Line)
			{
				ByLine[Line] = MacroDefinition(Fid + "_" + std::to_string(Line) + "_DELEGATE",
											   {"\t" + DelegateWrapperSignature(Delegate) + ";"});
			}
		}
		for (const FClassDecl& Struct : Header.Structs)
		{
			std::vector<std::string> Lines = {
				"\tfriend struct Z_Construct_UScriptStruct_" + Struct.Name + "_Statics;",
				"\tstatic UScriptStruct* StaticStruct();",
			};
			if (!Struct.SuperName.empty())
			{
				Lines.push_back("\ttypedef " + Struct.SuperName + " Super;");
			}
			ByLine[Struct.GeneratedBodyLine] =
				MacroDefinition(Fid + "_" + std::to_string(Struct.GeneratedBodyLine) + "_GENERATED_BODY", Lines) +
				"\ntemplate <>\nUScriptStruct* StaticStruct<struct " + Struct.Name + ">();\n";
		}
		for (const FClassDecl& Class : Header.Classes)
		{
			ByLine[Class.GeneratedBodyLine] = ClassBodyMacro(Class, Fid);
			if (Class.Kind == ETypeKind::Interface)
			{
				ByLine[Class.NativeInterfaceGeneratedBodyLine] = NativeInterfaceBodyMacro(Class, Fid);
			}
		}
		for (const auto& [Line, Text] : ByLine)
		{
			Out += "\n" + Text;
		}
		for (const FEnumDecl& Enum : Header.Enums)
		{
			std::string Each;
			for (const FEnumeratorDecl& Enumerator : Enum.Enumerators)
			{
				Each += " op(" + (Enum.bScoped ? Enum.Name + "::" : std::string()) + Enumerator.Name + ")";
			}
			Out += "\n#define FOREACH_ENUM_" + ToUpper(Enum.Name) + "(op)" + Each + "\n\n";
			Out +=
				std::string(Enum.bScoped ? "enum class " : "enum ") + Enum.Name + " : " + Enum.UnderlyingType + ";\n";
			Out += "template <>\nUEnum* StaticEnum<" + Enum.Name + ">();\n";
		}
		return Out;
	}

	std::string DelegateWrapperSignature(const FDelegateDecl& Delegate) const
	{
		std::string Params =
			std::string(Delegate.bMulticast ? "const FMulticastScriptDelegate& " : "const FScriptDelegate& ") +
			Delegate.Name.substr(1);
		for (const FParamDecl& Param : Delegate.Params)
		{
			Params += ", " + Param.SignatureType + " " + Param.Name;
		}
		return "void " + Delegate.Name + "_DelegateWrapper(" + Params + ")";
	}

	std::string ClassBodyMacro(const FClassDecl& Class, const std::string& Fid) const
	{
		const bool bLegacy = Class.GeneratedBody == EGeneratedBodyKind::GeneratedClassBody;
		std::vector<std::string> Lines = {
			"public:",
			"\tDECLARE_CLASS(" + Class.Name + ", " + Class.SuperName + ", " + FormatClassFlags(Class.Flags) + ", " +
				PackageText() + ", " + (Class.ApiMacro.empty() ? "NO_API" : Class.ApiMacro) + ")",
			"\tstatic void StaticRegisterNatives" + Class.Name + "();",
			"\tfriend struct Z_Construct_UClass_" + Class.Name + "_Statics;",
		};
		if (!Class.InterfaceNames.empty())
		{
			Lines.push_back("\tvirtual UObject* _getUObject() const override { return const_cast<" + Class.Name +
							"*>(this); }");
		}
		if (Class.Kind == ETypeKind::Class)
		{
			for (const FFunctionDecl& Function : Class.Functions)
			{
				if (Function.IsNativeEvent() && !Function.bImplementationDeclared)
				{
					Lines.push_back("\tvirtual " + ReturnType(Function.Return) + " " + Function.Name +
									"_Implementation(" + ParamList(Function.Params, true) + ")" +
									(Function.bConst ? " const" : "") + ";");
				}
			}
		}
		if (bLegacy)
		{
			Lines.push_back("\t" + Class.Name + "(const FObjectInitializer& ObjectInitializer);");
		}
		Lines.push_back("");
		Lines.push_back(bLegacy ? "public:" : "private:");
		return MacroDefinition(Fid + "_" + std::to_string(Class.GeneratedBodyLine) +
								   (bLegacy ? "_GENERATED_BODY_LEGACY" : "_GENERATED_BODY"),
							   Lines);
	}

	std::string NativeInterfaceBodyMacro(const FClassDecl& Interface, const std::string& Fid) const
	{
		const std::string& Native = Interface.NativeInterfaceName;
		std::vector<std::string> Lines = {
			"protected:",
			"\tvirtual ~" + Native + "() {}",
			"",
			"public:",
			"\ttypedef " + Interface.Name + " UClassType;",
			"\ttypedef " + Native + " ThisClass;",
			"\tvirtual UObject* _getUObject() const",
			"\t{",
			"\t\tcheck(0 && \"Missing required implementation.\");",
			"\t\treturn nullptr;",
			"\t}",
		};
		for (const FFunctionDecl& Function : Interface.Functions)
		{
			if (Function.IsNativeEvent() && !Function.bImplementationDeclared)
			{
				Lines.push_back("\tvirtual " + ReturnType(Function.Return) + " " + Function.Name + "_Implementation(" +
								ParamList(Function.Params, false) + ")" + (Function.bConst ? " const" : "") +
								(Function.Return ? " { return {}; }" : " {}"));
			}
		}
		for (const FFunctionDecl& Function : Interface.Functions)
		{
			std::string Params = "UObject* O";
			if (!Function.Params.empty())
			{
				Params += ", " + ParamList(Function.Params, true);
			}
			Lines.push_back("\tstatic " + ReturnType(Function.Return) + " Execute_" + Function.Name + "(" + Params +
							");");
		}
		// GENERATED_IINTERFACE_BODY leaves what follows public, as in the engine.
		const bool bLegacy = Interface.bNativeInterfaceLegacyBody;
		Lines.push_back("");
		Lines.push_back(bLegacy ? "public:" : "private:");
		return MacroDefinition(Fid + "_" + std::to_string(Interface.NativeInterfaceGeneratedBodyLine) +
								   (bLegacy ? "_GENERATED_BODY_LEGACY" : "_GENERATED_BODY"),
							   Lines);
	}

	// ---- .gen.cpp --------------------------------------------------------------------------------------------

	std::string GenerateSource(const FParsedHeader& Header, const std::string& IncludePath)
	{
		ReferencedClasses.clear();
		ReferencedSignatures.clear();
		std::string Body;
		for (const FDelegateDecl& Delegate : Header.Delegates)
		{
			Body += DelegateSource(Delegate);
		}
		for (const FEnumDecl& Enum : Header.Enums)
		{
			Body += EnumSource(Enum);
		}
		for (const FClassDecl& Struct : Header.Structs)
		{
			Body += StructSource(Struct);
		}
		for (const FClassDecl& Class : Header.Classes)
		{
			Body += ClassSource(Class);
		}
		Body += RegistrationSource(Header);

		std::string Out = "// Generated by HeaderTool from " + Header.BaseName + ".h. Do not edit.\n\n";
		Out += "#include \"UObject/GeneratedCppIncludes.h\"\n#include \"" + IncludePath + "\"\n\n";
		Out += "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"\n\nusing namespace UECodeGen_Private;\n";
		std::string Declarations;
		for (const std::string& Class : ReferencedClasses)
		{
			Declarations += "UClass* Z_Construct_UClass_" + Class + "_NoRegister();\n";
		}
		for (const std::string& Signature : ReferencedSignatures)
		{
			Declarations += "UFunction* " + Signature + "();\n";
		}
		if (!Declarations.empty())
		{
			Out += "\n" + Declarations;
		}
		return Out + Body;
	}

	std::string ClassReference(const std::string& ClassName)
	{
		if (ClassName == "UObject" || ClassName == "UClass")
		{
			return "&" + ClassName + "::StaticClass";
		}
		ReferencedClasses.insert(ClassName);
		return "&Z_Construct_UClass_" + ClassName + "_NoRegister";
	}

	static std::string MetaTable(const std::string& Statics, const std::string& Member, const FMetaData& Meta,
								 std::string& Declarations)
	{
		Declarations += "\tstatic const FMetaDataPairParam " + Member + "[];\n";
		std::string Out = "const FMetaDataPairParam " + Statics + "::" + Member + "[] = {\n";
		for (const auto& [Key, Value] : Meta.GetPairs())
		{
			Out += "\t{" + Quote(Key) + ", " + Quote(Value) + "},\n";
		}
		return Out + "};\n";
	}

	static std::string MetaParams(const std::string& Member, bool bHasMeta)
	{
		return bHasMeta ? "METADATA_PARAMS(" + Member + ", UE_ARRAY_COUNT(" + Member + "))"
						: "METADATA_PARAMS(nullptr, 0)";
	}

	// Emits the FPropertyParams of one property (and of its element or underlying type first) into the Statics struct.
	// Returns the member name.
	std::string PropertyParams(const std::string& Statics, const std::string& Member, const FPropertySource& Source,
							   std::string& Declarations, std::string& Definitions)
	{
		const FPropertyType& Type = *Source.Type;
		std::vector<std::string> Fields = {
			".NameUTF8 = " + Quote(Source.Name),
			std::string(".Kind = EPropertyGenFlags::") + GenFlagsName(Type.Kind),
		};
		if (Source.Flags != 0)
		{
			Fields.push_back(".PropertyFlags = " + FormatPropertyFlags(Source.Flags));
		}
		if (!Source.OffsetExpression.empty())
		{
			Fields.push_back(".Offset = " + Source.OffsetExpression);
		}
		std::string InnerMember;
		switch (Type.Kind)
		{
			case EPropertyKind::Object:
			case EPropertyKind::SoftObject:
				Fields.push_back(".ClassFunc = " + ClassReference(Type.TypeName));
				break;
			case EPropertyKind::Class:
				Fields.push_back(".ClassFunc = &UClass::StaticClass");
				Fields.push_back(".MetaClassFunc = " + ClassReference(Type.TypeName));
				break;
			case EPropertyKind::Struct:
				Fields.push_back(".ScriptStructFunc = &" + Type.TypeName + "::StaticStruct");
				break;
			case EPropertyKind::Byte:
				if (!Type.TypeName.empty())
				{
					Fields.push_back(".EnumFunc = &StaticEnum<" + Type.TypeName + ">");
				}
				break;
			case EPropertyKind::Enum:
			{
				static const FPropertyType Underlying{EPropertyKind::Byte, "", false, false, {}};
				FPropertySource UnderlyingSource{"UnderlyingType", &Underlying, 0, nullptr, ""};
				InnerMember =
					PropertyParams(Statics, Member + "_Underlying", UnderlyingSource, Declarations, Definitions);
				Fields.push_back(".EnumFunc = &StaticEnum<" + Type.TypeName + ">");
				Fields.push_back(".Inner = &" + InnerMember);
				break;
			}
			case EPropertyKind::Delegate:
			case EPropertyKind::MulticastInlineDelegate:
			{
				const std::string Signature = DelegateSignatureFunction(Type.TypeName);
				ReferencedSignatures.insert(Signature);
				Fields.push_back(".SignatureFunctionFunc = &" + Signature);
				break;
			}
			case EPropertyKind::Array:
			{
				const FPropertyType& Element = Type.Inner.front();
				const uint64_t ElementFlags = (Element.Kind == EPropertyKind::Object && Element.bObjectPtr) ||
													  Element.Kind == EPropertyKind::Class
												  ? PropertyFlags::UObjectWrapper
												  : 0;
				FPropertySource ElementSource{Source.Name, &Element, ElementFlags, nullptr, ""};
				InnerMember = PropertyParams(Statics, Member + "_Inner", ElementSource, Declarations, Definitions);
				Fields.push_back(".Inner = &" + InnerMember);
				Fields.push_back(".ArrayOps = &ArrayOps<" + Element.GetCppType() + ">");
				break;
			}
			default:
				break;
		}
		if (Source.Meta && !Source.Meta->IsEmpty())
		{
			Definitions += MetaTable(Statics, Member + "_MetaData", *Source.Meta, Declarations);
			Fields.push_back(".MetaDataArray = " + Member + "_MetaData");
			Fields.push_back(".NumMetaData = UE_ARRAY_COUNT(" + Member + "_MetaData)");
		}
		Declarations += "\tstatic const FPropertyParams " + Member + ";\n";
		Definitions += "const FPropertyParams " + Statics + "::" + Member + " = {\n";
		for (const std::string& Field : Fields)
		{
			Definitions += "\t" + Field + ",\n";
		}
		Definitions += "};\n";
		return Member;
	}

	// Property tables of a parameter list; Parms names the parameter block, empty without parameters.
	void ParameterTables(const std::string& Statics, const std::string& Parms, const std::vector<FParamDecl>& Params,
						 const std::optional<FParamDecl>& Return, std::string& Declarations, std::string& Definitions,
						 std::vector<std::string>& Members)
	{
		auto Add = [&](const FParamDecl& Param)
		{
			FPropertySource Source{Param.Name, &Param.Type, Param.Flags, nullptr,
								   "STRUCT_OFFSET(" + Parms + ", " + Param.Name + ")"};
			Members.push_back(PropertyParams(Statics, "NewProp_" + Param.Name, Source, Declarations, Definitions));
		};
		for (const FParamDecl& Param : Params)
		{
			Add(Param);
		}
		if (Return)
		{
			Add(*Return);
		}
	}

	static std::string PointerTable(const std::string& Statics, const std::vector<std::string>& Members,
									std::string& Declarations, std::string& Definitions)
	{
		if (Members.empty())
		{
			return "nullptr,\n\t0,\n";
		}
		Declarations += "\tstatic const FPropertyParams* const PropPointers[];\n";
		Definitions += "const FPropertyParams* const " + Statics + "::PropPointers[] = {\n";
		for (const std::string& Member : Members)
		{
			Definitions += "\t&" + Member + ",\n";
		}
		Definitions += "};\n";
		return "PropPointers,\n\tUE_ARRAY_COUNT(PropPointers),\n";
	}

	static std::string ParmsStruct(const std::string& Name, const std::vector<FParamDecl>& Params,
								   const std::optional<FParamDecl>& Return)
	{
		std::string Out = "struct " + Name + "\n{\n";
		for (const FParamDecl& Param : Params)
		{
			Out += '\t';
			Out += Param.Type.GetCppType();
			Out += ' ';
			Out += Param.Name;
			Out += ";\n";
		}
		if (Return)
		{
			Out += '\t';
			Out += Return->Type.GetCppType();
			Out += " ReturnValue;\n";
		}
		return Out + "};\n";
	}

	std::string FunctionConstruct(const std::string& Construct, const std::string& Parms,
								  const std::string& OuterClassFunc, const std::string& PackageName,
								  const std::string& Name, const std::vector<FParamDecl>& Params,
								  const std::optional<FParamDecl>& Return, uint32_t Flags, const FMetaData& Meta,
								  const char* ConstructCall)
	{
		const std::string Statics = Construct + "_Statics";
		std::string Declarations;
		std::string Definitions;
		std::vector<std::string> Members;
		const bool bHasParms = !Params.empty() || Return.has_value();
		ParameterTables(Statics, Parms, Params, Return, Declarations, Definitions, Members);
		const std::string Pointers = PointerTable(Statics, Members, Declarations, Definitions);
		if (!Meta.IsEmpty())
		{
			Definitions += MetaTable(Statics, "Function_MetaDataParams", Meta, Declarations);
		}
		Declarations += "\tstatic const FFunctionParams FuncParams;\n";
		Definitions += "const FFunctionParams " + Statics + "::FuncParams = {\n\t" + OuterClassFunc + ",\n\t" +
					   PackageName + ",\n\t" + Quote(Name) + ",\n\t" + Pointers + "\t" +
					   (bHasParms ? "sizeof(" + Parms + ")" : "0") + ",\n\t" + FormatFunctionFlags(Flags) + ",\n\t" +
					   MetaParams("Function_MetaDataParams", !Meta.IsEmpty()) + ",\n};\n";
		std::string Out = "\nstruct " + Statics + "\n{\n" + Declarations + "};\n\n" + Definitions;
		Out += "\nUFunction* " + Construct +
			   "()\n{\n\tstatic UFunction* ReturnFunction = nullptr;\n\tif (!ReturnFunction)\n\t{\n\t\t" +
			   ConstructCall + "(ReturnFunction, " + Statics + "::FuncParams);\n\t}\n\treturn ReturnFunction;\n}\n";
		return Out;
	}

	std::string DelegateSource(const FDelegateDecl& Delegate)
	{
		const std::string Short = Delegate.Name.substr(1);
		const std::string Parms = PackageSymbol + "_event" + Short + "_Parms";
		const std::string Construct = DelegateSignatureFunction(Delegate.Name);
		const bool bHasParms = !Delegate.Params.empty();
		const std::optional<FParamDecl> NoReturn;
		uint32_t Flags = FunctionFlags::Public | FunctionFlags::Delegate;
		if (Delegate.bMulticast)
		{
			Flags |= FunctionFlags::MulticastDelegate;
		}
		bool bHasOut = false;
		for (const FParamDecl& Param : Delegate.Params)
		{
			bHasOut |= IsOutParam(Param);
		}
		if (bHasOut)
		{
			Flags |= FunctionFlags::HasOutParms;
		}
		std::string Out = "\n// Delegate " + Delegate.Name + "\n\n";
		if (bHasParms)
		{
			Out += ParmsStruct(Parms, Delegate.Params, NoReturn);
		}
		Out += FunctionConstruct(Construct, Parms, "nullptr", Quote(Module.PackageName), Delegate.GetSignatureName(),
								 Delegate.Params, NoReturn, Flags, FMetaData(), "ConstructUDelegateFunction");

		Out += "\n" + DelegateWrapperSignature(Delegate) + "\n{\n";
		std::string Block = "nullptr";
		if (bHasParms)
		{
			Out += "\t" + Parms + " Parms{};\n";
			for (const FParamDecl& Param : Delegate.Params)
			{
				Out += "\tParms." + Param.Name + " = " + Param.Name + ";\n";
			}
			Block = "&Parms";
		}
		Out += "\t" + Short +
			   (Delegate.bMulticast ? ".ProcessMulticastDelegate<UObject>(" : ".ProcessDelegate<UObject>(") + Block +
			   ");\n";
		for (const FParamDecl& Param : Delegate.Params)
		{
			if (IsOutParam(Param))
			{
				Out += "\t" + Param.Name + " = Parms." + Param.Name + ";\n";
			}
		}
		return Out + "}\n";
	}

	std::string EnumSource(const FEnumDecl& Enum)
	{
		const std::string Construct = "Z_Construct_UEnum_" + Module.ModuleName + "_" + Enum.Name;
		const std::string Statics = Construct + "_Statics";
		std::string Out = "\n// Enum " + Enum.Name + "\n\n";
		Out += "UEnum* " + Construct + "();\n\ntemplate <>\nUEnum* StaticEnum<" + Enum.Name + ">()\n{\n\treturn " +
			   Construct + "();\n}\n";
		std::string Declarations = "\tstatic const FEnumeratorParam Enumerators[];\n";
		std::string Definitions = "const FEnumeratorParam " + Statics + "::Enumerators[] = {\n";
		FMetaData Meta = Enum.Meta;
		for (const FEnumeratorDecl& Enumerator : Enum.Enumerators)
		{
			const std::string FullName = (Enum.bScoped ? Enum.Name + "::" : std::string()) + Enumerator.Name;
			Definitions += "\t{" + Quote(FullName) + ", (int64)" + FullName + "},\n";
			for (const auto& [Key, Value] : Enumerator.Meta.GetPairs())
			{
				Meta.Set(Enumerator.Name + "." + Key, Value);
			}
		}
		Definitions += "};\n";
		if (!Meta.IsEmpty())
		{
			Definitions += MetaTable(Statics, "Enum_MetaDataParams", Meta, Declarations);
		}
		Declarations += "\tstatic const FEnumParams EnumParams;\n";
		Definitions += "const FEnumParams " + Statics + "::EnumParams = {\n\t" + Quote(Module.PackageName) + ",\n\t" +
					   Quote(Enum.Name) + ",\n\t" + Quote(Enum.Name) +
					   ",\n\tEnumerators,\n\tUE_ARRAY_COUNT(Enumerators),\n\t" + "EEnumFlags::None,\n\t" +
					   (Enum.bScoped ? "UEnum::ECppForm::EnumClass" : "UEnum::ECppForm::Regular") + ",\n\t" +
					   MetaParams("Enum_MetaDataParams", !Meta.IsEmpty()) + ",\n};\n";
		Out += "\nstruct " + Statics + "\n{\n" + Declarations + "};\n\n" + Definitions;
		Out +=
			"\nUEnum* " + Construct +
			"()\n{\n\tstatic UEnum* ReturnEnum = nullptr;\n\tif (!ReturnEnum)\n\t{\n\t\tConstructUEnum(ReturnEnum, " +
			Statics + "::EnumParams);\n\t}\n\treturn ReturnEnum;\n}\n";
		return Out;
	}

	std::string PropertyTables(const FClassDecl& Decl, const std::string& Statics, std::string& Declarations,
							   std::string& Definitions)
	{
		std::vector<std::string> Members;
		for (const FPropertyDecl& Property : Decl.Properties)
		{
			FPropertySource Source{Property.Name, &Property.Type, Property.Flags, &Property.Meta,
								   "STRUCT_OFFSET(" + Decl.Name + ", " + Property.Name + ")"};
			Members.push_back(PropertyParams(Statics, "NewProp_" + Property.Name, Source, Declarations, Definitions));
		}
		return PointerTable(Statics, Members, Declarations, Definitions);
	}

	std::string StructSource(const FClassDecl& Struct)
	{
		const std::string Construct = "Z_Construct_UScriptStruct_" + Struct.Name;
		const std::string Statics = Construct + "_Statics";
		std::string Out = "\n// Struct " + Struct.Name + "\n\n";
		Out += "UScriptStruct* " + Construct + "();\n\nUScriptStruct* " + Struct.Name +
			   "::StaticStruct()\n{\n\treturn " + Construct + "();\n}\n\ntemplate <>\nUScriptStruct* StaticStruct<" +
			   Struct.Name + ">()\n{\n\treturn " + Struct.Name + "::StaticStruct();\n}\n";
		std::string Declarations;
		std::string Definitions;
		const std::string Pointers = PropertyTables(Struct, Statics, Declarations, Definitions);
		if (!Struct.Meta.IsEmpty())
		{
			Definitions += MetaTable(Statics, "Struct_MetaDataParams", Struct.Meta, Declarations);
		}
		Declarations += "\tstatic const FStructParams StructParams;\n";
		Definitions += "const FStructParams " + Statics + "::StructParams = {\n\t" + Quote(Module.PackageName) +
					   ",\n\t" + (Struct.SuperName.empty() ? "nullptr" : "&" + Struct.SuperName + "::StaticStruct") +
					   ",\n\t&NewStructOps<" + Struct.Name + ">,\n\t" + Quote(Struct.GetRegisteredName()) + ",\n\t" +
					   Pointers + "\tSTRUCT_Native,\n\t" + MetaParams("Struct_MetaDataParams", !Struct.Meta.IsEmpty()) +
					   ",\n};\n";
		Out += "\nstruct " + Statics + "\n{\n" + Declarations + "};\n\n" + Definitions;
		Out += "\nUScriptStruct* " + Construct +
			   "()\n{\n\tstatic UScriptStruct* ReturnStruct = nullptr;\n\tif (!ReturnStruct)\n\t{\n\t\t" +
			   "ConstructUScriptStruct(ReturnStruct, " + Statics + "::StructParams);\n\t}\n\treturn ReturnStruct;\n}\n";
		return Out;
	}

	static std::string EventParmsName(const FClassDecl& Class, const FFunctionDecl& Function)
	{
		return Class.GetRegisteredName() + "_event" + Function.Name + "_Parms";
	}

	static bool HasParms(const FFunctionDecl& Function)
	{
		return !Function.Params.empty() || Function.Return.has_value();
	}

	// The native body of a Blueprint event: calls whatever implements it through ProcessEvent.
	static std::string EventBody(const FClassDecl& Class, const FFunctionDecl& Function)
	{
		const std::string NameVariable = "NAME_" + Class.Name + "_" + Function.Name;
		std::string Out = "\nstatic FName " + NameVariable + " = FName(TEXT(" + Quote(Function.Name) + "));\n\n";
		Out += ReturnType(Function.Return) + " " + Class.Name + "::" + Function.Name + "(" +
			   ParamList(Function.Params, true) + ")" + (Function.bConst ? " const" : "") + "\n{\n";
		std::string Block = "nullptr";
		if (HasParms(Function))
		{
			Out += "\t" + EventParmsName(Class, Function) + " Parms{};\n";
			for (const FParamDecl& Param : Function.Params)
			{
				Out += "\tParms." + Param.Name + " = " + Param.Name + ";\n";
			}
			Block = "&Parms";
		}
		const std::string Self = Function.bConst ? "const_cast<" + Class.Name + "*>(this)->" : "";
		Out += "\t" + Self + "ProcessEvent(" + Self + "FindFunctionChecked(" + NameVariable + "), " + Block + ");\n";
		for (const FParamDecl& Param : Function.Params)
		{
			if (IsOutParam(Param))
			{
				Out += "\t" + Param.Name + " = Parms." + Param.Name + ";\n";
			}
		}
		if (Function.Return)
		{
			Out += "\treturn Parms.ReturnValue;\n";
		}
		return Out + "}\n";
	}

	static std::string InterfaceEventBodies(const FClassDecl& Interface, const FFunctionDecl& Function)
	{
		const std::string& Native = Interface.NativeInterfaceName;
		const std::string NameVariable = "NAME_" + Interface.Name + "_" + Function.Name;
		std::string Out = "\nstatic FName " + NameVariable + " = FName(TEXT(" + Quote(Function.Name) + "));\n\n";
		Out += ReturnType(Function.Return) + " " + Native + "::" + Function.Name + "(" +
			   ParamList(Function.Params, true) + ")" + (Function.bConst ? " const" : "") + "\n{\n";
		for (const FParamDecl& Param : Function.Params)
		{
			Out += "\t(void)" + Param.Name + ";\n";
		}
		Out += "\tcheckf(false, TEXT(\"Do not directly call Event functions in Interfaces. Call Execute_" +
			   Function.Name + " instead.\"));\n";
		if (Function.Return)
		{
			Out += "\treturn {};\n";
		}
		Out += "}\n\n";

		std::string Params = "UObject* O";
		if (!Function.Params.empty())
		{
			Params += ", " + ParamList(Function.Params, true);
		}
		Out += ReturnType(Function.Return) + " " + Native + "::Execute_" + Function.Name + "(" + Params + ")\n{\n";
		Out += "\tcheck(O != nullptr);\n\tcheck(O->GetClass()->ImplementsInterface(" + Interface.Name +
			   "::StaticClass()));\n";
		std::string Block = "nullptr";
		if (HasParms(Function))
		{
			Out += "\t" + EventParmsName(Interface, Function) + " Parms{};\n";
			Block = "&Parms";
		}
		Out += "\tUFunction* const Func = O->FindFunction(" + NameVariable + ");\n\tif (Func)\n\t{\n";
		for (const FParamDecl& Param : Function.Params)
		{
			Out += "\t\tParms." + Param.Name + " = " + Param.Name + ";\n";
		}
		Out += "\t\tO->ProcessEvent(Func, " + Block + ");\n";
		for (const FParamDecl& Param : Function.Params)
		{
			if (IsOutParam(Param))
			{
				Out += "\t\t" + Param.Name + " = Parms." + Param.Name + ";\n";
			}
		}
		Out += "\t}\n";
		if (Function.IsNativeEvent())
		{
			Out += "\telse if (" + Native + "* I = static_cast<" + Native + "*>(O->GetNativeInterfaceAddress(" +
				   Interface.Name + "::StaticClass())))\n\t{\n\t\t" + (Function.Return ? "Parms.ReturnValue = " : "") +
				   "I->" + Function.Name + "_Implementation(" + ArgumentList(Function.Params) + ");\n\t}\n";
		}
		if (Function.Return)
		{
			Out += "\treturn Parms.ReturnValue;\n";
		}
		return Out + "}\n";
	}

	std::string ClassSource(const FClassDecl& Class)
	{
		const bool bInterface = Class.Kind == ETypeKind::Interface;
		std::string Out = bInterface ? "\n// Interface " + Class.Name + " / " + Class.NativeInterfaceName + "\n"
									 : "\n// Class " + Class.Name + "\n";
		for (const FFunctionDecl& Function : Class.Functions)
		{
			if (HasParms(Function))
			{
				Out += "\n" + ParmsStruct(EventParmsName(Class, Function), Function.Params, Function.Return);
			}
		}
		for (const FFunctionDecl& Function : Class.Functions)
		{
			if (bInterface)
			{
				Out += InterfaceEventBodies(Class, Function);
			}
			else if (Function.IsEvent())
			{
				Out += EventBody(Class, Function);
			}
		}

		std::vector<const FFunctionDecl*> Sorted;
		for (const FFunctionDecl& Function : Class.Functions)
		{
			Sorted.push_back(&Function);
		}
		std::sort(Sorted.begin(), Sorted.end(),
				  [](const FFunctionDecl* A, const FFunctionDecl* B) { return A->Name < B->Name; });

		Out += "\nvoid " + Class.Name + "::StaticRegisterNatives" + Class.Name + "()\n{\n";
		std::string Natives;
		for (const FFunctionDecl* Function : Sorted)
		{
			if (Function->IsImplementableEvent())
			{
				continue;
			}
			const std::string Owner = bInterface ? Class.NativeInterfaceName : Class.Name;
			const std::string Target =
				Owner + "::" + Function->Name + (Function->IsNativeEvent() ? "_Implementation" : "");
			Natives += "\t\t{" + Quote(Function->Name) + ", &TNativeFunctionThunk<&" + Target + ">::Call},\n";
		}
		if (!Natives.empty())
		{
			Out += "\tUClass* Class = " + Class.Name +
				   "::GetPrivateStaticClass();\n\tstatic const FNameNativePtrPair Funcs[] = {\n" + Natives +
				   "\t};\n\tFNativeFunctionRegistrar::RegisterFunctions(Class, Funcs, UE_ARRAY_COUNT(Funcs));\n";
		}
		Out += "}\n\nIMPLEMENT_CLASS(" + Class.Name + ");\n\nUClass* Z_Construct_UClass_" + Class.Name +
			   "_NoRegister()\n{\n\treturn " + Class.Name + "::GetPrivateStaticClass();\n}\n";

		for (const FFunctionDecl& Function : Class.Functions)
		{
			Out += FunctionConstruct("Z_Construct_UFunction_" + Class.Name + "_" + Function.Name,
									 EventParmsName(Class, Function), "&" + Class.Name + "::StaticClass", "nullptr",
									 Function.Name, Function.Params, Function.Return, Function.Flags, Function.Meta,
									 "ConstructUFunction");
		}

		const std::string Construct = "Z_Construct_UClass_" + Class.Name;
		const std::string Statics = Construct + "_Statics";
		std::string Declarations;
		std::string Definitions;
		const std::string Pointers = PropertyTables(Class, Statics, Declarations, Definitions);
		std::string Functions = "nullptr,\n\t0,\n";
		if (!Sorted.empty())
		{
			Declarations += "\tstatic const FClassFunctionLinkInfo FuncInfo[];\n";
			Definitions += "const FClassFunctionLinkInfo " + Statics + "::FuncInfo[] = {\n";
			for (const FFunctionDecl* Function : Sorted)
			{
				Definitions += "\t{&Z_Construct_UFunction_" + Class.Name + "_" + Function->Name + ", " +
							   Quote(Function->Name) + "},\n";
			}
			Definitions += "};\n";
			Functions = "FuncInfo,\n\tUE_ARRAY_COUNT(FuncInfo),\n";
		}
		std::string Interfaces = "nullptr,\n\t0,\n";
		if (!Class.InterfaceNames.empty())
		{
			Declarations += "\tstatic const FImplementedInterfaceParams InterfaceParams[];\n";
			Definitions += "const FImplementedInterfaceParams " + Statics + "::InterfaceParams[] = {\n";
			for (const std::string& Native : Class.InterfaceNames)
			{
				Definitions += "\t{&U" + Native.substr(1) + "::StaticClass, &NativeInterfaceCast<" + Class.Name + ", " +
							   Native + ">, false},\n";
			}
			Definitions += "};\n";
			Interfaces = "InterfaceParams,\n\tUE_ARRAY_COUNT(InterfaceParams),\n";
		}
		if (!Class.Meta.IsEmpty())
		{
			Definitions += MetaTable(Statics, "Class_MetaDataParams", Class.Meta, Declarations);
		}
		Declarations += "\tstatic const FClassParams ClassParams;\n";
		Definitions += "const FClassParams " + Statics + "::ClassParams = {\n\t&" + Class.Name +
					   "::GetPrivateStaticClass,\n\t" +
					   (Class.ConfigName.empty() ? "nullptr" : Quote(Class.ConfigName)) + ",\n\t" + Functions + "\t" +
					   Pointers + "\t" + Interfaces + "\t" + FormatClassFlags(Class.Flags) + ",\n\t" +
					   MetaParams("Class_MetaDataParams", !Class.Meta.IsEmpty()) + ",\n};\n";
		Out += "\nstruct " + Statics + "\n{\n" + Declarations + "};\n\n" + Definitions;
		Out += "\nUClass* " + Construct +
			   "()\n{\n\tstatic UClass* OuterClass = nullptr;\n\tif (!OuterClass)\n\t{\n\t\t" +
			   "ConstructUClass(OuterClass, " + Statics + "::ClassParams);\n\t}\n\treturn OuterClass;\n}\n";
		return Out;
	}

	std::string RegistrationSource(const FParsedHeader& Header) const
	{
		const std::string Name = "Z_CompiledInDeferFile_" + FileId(Header);
		const std::string Statics = Name + "_Statics";
		std::string Declarations;
		std::string Definitions;
		auto Group =
			[&](const char* Type, const char* Member, const std::vector<std::pair<std::string, std::string>>& Entries)
		{
			if (Entries.empty())
			{
				return std::string("nullptr,\n\t0");
			}
			Declarations += "\tstatic const " + std::string(Type) + " " + Member + "[];\n";
			Definitions += "const " + std::string(Type) + " " + Statics + "::" + Member + "[] = {\n";
			for (const auto& [Construct, Registered] : Entries)
			{
				Definitions += "\t{&" + Construct + ", " + Quote(Registered) + "},\n";
			}
			Definitions += "};\n";
			return Statics + "::" + Member + ",\n\tUE_ARRAY_COUNT(" + Statics + "::" + Member + ")";
		};
		std::vector<std::pair<std::string, std::string>> Classes;
		for (const FClassDecl& Class : Header.Classes)
		{
			Classes.emplace_back("Z_Construct_UClass_" + Class.Name, Class.GetRegisteredName());
		}
		std::vector<std::pair<std::string, std::string>> Structs;
		for (const FClassDecl& Struct : Header.Structs)
		{
			Structs.emplace_back("Z_Construct_UScriptStruct_" + Struct.Name, Struct.GetRegisteredName());
		}
		std::vector<std::pair<std::string, std::string>> Enums;
		for (const FEnumDecl& Enum : Header.Enums)
		{
			Enums.emplace_back("Z_Construct_UEnum_" + Module.ModuleName + "_" + Enum.Name, Enum.Name);
		}
		const std::string ClassArgs = Group("FClassRegisterCompiledInInfo", "ClassInfo", Classes);
		const std::string StructArgs = Group("FStructRegisterCompiledInInfo", "ScriptStructInfo", Structs);
		const std::string EnumArgs = Group("FEnumRegisterCompiledInInfo", "EnumInfo", Enums);
		std::string Out = "\n// Registration of this header's types\n";
		if (!Declarations.empty())
		{
			Out += "\nstruct " + Statics + "\n{\n" + Declarations + "};\n\n" + Definitions;
		}
		Out += "\nstatic FRegisterCompiledInInfo " + Name + "(" + PackageText() + ",\n\t" + ClassArgs + ",\n\t" +
			   StructArgs + ",\n\t" + EnumArgs + ");\n";
		return Out;
	}

	// ---- <Module>.init.gen.cpp --------------------------------------------------------------------------------

	std::string GeneratePackage(const std::vector<std::string>& Signatures) const
	{
		const std::string Construct = "Z_Construct_UPackage_" + PackageSymbol;
		const std::string Singletons = "Z_" + Module.ModuleName + "_PackageSingletons";
		std::string Out = "// Generated by HeaderTool for the module " + Module.ModuleName + ". Do not edit.\n\n";
		Out += "#include \"UObject/GeneratedCppIncludes.h\"\n";
		std::string SingletonArgs = "nullptr,\n\t\t\t0,\n";
		if (!Signatures.empty())
		{
			Out += "\n";
			for (const std::string& Signature : Signatures)
			{
				Out += "UFunction* " + DelegateSignatureFunction(Signature) + "();\n";
			}
			Out += "\nstatic UFunction* (*const " + Singletons + "[])() = {\n";
			for (const std::string& Signature : Signatures)
			{
				Out += "\t&" + DelegateSignatureFunction(Signature) + ",\n";
			}
			Out += "};\n";
			SingletonArgs = Singletons + ",\n\t\t\tUE_ARRAY_COUNT(" + Singletons + "),\n";
		}
		Out += "\nUPackage* " + Construct +
			   "()\n{\n\tstatic UPackage* ReturnPackage = nullptr;\n\tif (!ReturnPackage)\n\t{\n" +
			   "\t\tstatic const UECodeGen_Private::FPackageParams PackageParams = {\n\t\t\t" +
			   Quote(Module.PackageName) + ",\n\t\t\t" + SingletonArgs + "\t\t\tPKG_CompiledIn,\n\t\t};\n" +
			   "\t\tUECodeGen_Private::ConstructUPackage(ReturnPackage, PackageParams);\n\t}\n\treturn "
			   "ReturnPackage;\n}\n";
		Out += "\nstatic FRegisterCompiledInInfo Z_CompiledInDeferPackage_UPackage_" + PackageSymbol + "(&" +
			   Construct + ", " + PackageText() + ");\n";
		return Out;
	}

	const FModuleDescription& Module;
	std::string PackageSymbol;
	std::set<std::string> ReferencedClasses;
	std::set<std::string> ReferencedSignatures;
};
} // namespace

std::vector<FGeneratedFile> GenerateModuleCode(const FModuleDescription& Module,
											   const std::vector<FHeaderToGenerate>& Headers)
{
	return FModuleGenerator(Module).Run(Headers);
}
