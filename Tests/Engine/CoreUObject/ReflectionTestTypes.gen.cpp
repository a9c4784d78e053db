// Reflection glue for ReflectionTestTypes.h, in the form the header tool generates.

#include "UObject/GeneratedCppIncludes.h"
#include "ReflectionTestTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace UECodeGen_Private;

// Delegate FTestScoreChanged

struct _Script_CoreUObjectTests_eventTestScoreChanged_Parms
{
	// Parameter block in declaration order; its member offsets and its sizeof become the
	// signature's parameter layout, and FTestScoreChanged_DelegateWrapper fills one of these to
	// broadcast.
	int32 NewScore;
	FString Reason;
};

// Constant descriptions of the delegate signature, read once when ConstructUDelegateFunction first
// builds the function.
struct Z_Construct_UDelegateFunction_CoreUObjectTests_TestScoreChanged__DelegateSignature_Statics
{
	static const FPropertyParams NewProp_NewScore;
	static const FPropertyParams NewProp_Reason;
	static const FPropertyParams* const PropPointers[];
	static const FFunctionParams FuncParams;
};

const FPropertyParams Z_Construct_UDelegateFunction_CoreUObjectTests_TestScoreChanged__DelegateSignature_Statics::NewProp_NewScore = {
	.NameUTF8 = "NewScore",
	.Kind = EPropertyGenFlags::Int,
	.PropertyFlags = CPF_Parm,
	.Offset = STRUCT_OFFSET(_Script_CoreUObjectTests_eventTestScoreChanged_Parms, NewScore),
};
// The ConstParm and ReferenceParm flags record that the C++ parameter is a const FString
// reference.
const FPropertyParams Z_Construct_UDelegateFunction_CoreUObjectTests_TestScoreChanged__DelegateSignature_Statics::NewProp_Reason = {
	.NameUTF8 = "Reason",
	.Kind = EPropertyGenFlags::Str,
	.PropertyFlags = CPF_Parm | CPF_ConstParm | CPF_ReferenceParm,
	.Offset = STRUCT_OFFSET(_Script_CoreUObjectTests_eventTestScoreChanged_Parms, Reason),
};
// The order of this table fixes the parameter order: NewScore first, then Reason.
const FPropertyParams* const Z_Construct_UDelegateFunction_CoreUObjectTests_TestScoreChanged__DelegateSignature_Statics::PropPointers[] = {
	&NewProp_NewScore,
	&NewProp_Reason,
};
// With no outer getter, the signature is placed straight in the package named by the second field;
// that is why the test finds it there. The size is that of the parameter block, and the multicast
// delegate flags are what the test checks.
const FFunctionParams Z_Construct_UDelegateFunction_CoreUObjectTests_TestScoreChanged__DelegateSignature_Statics::FuncParams = {
	nullptr,
	"/Script/CoreUObjectTests",
	"TestScoreChanged__DelegateSignature",
	PropPointers,
	UE_ARRAY_COUNT(PropPointers),
	sizeof(_Script_CoreUObjectTests_eventTestScoreChanged_Parms),
	FUNC_MulticastDelegate | FUNC_Public | FUNC_Delegate,
	METADATA_PARAMS(nullptr, 0),
};

// The function is built on the first call only; ConstructUDelegateFunction stores the result in
// ReturnFunction, so later calls, such as the OnScoreChanged property resolving its signature, get
// the same object.
UFunction* Z_Construct_UDelegateFunction_CoreUObjectTests_TestScoreChanged__DelegateSignature()
{
	static UFunction* ReturnFunction = nullptr;
	if (!ReturnFunction)
	{
		ConstructUDelegateFunction(ReturnFunction,
			Z_Construct_UDelegateFunction_CoreUObjectTests_TestScoreChanged__DelegateSignature_Statics::FuncParams);
	}
	return ReturnFunction;
}

// Copies the arguments into a parameter block laid out like the signature's, then
// ProcessMulticastDelegate invokes each bound function with that block.
void FTestScoreChanged_DelegateWrapper(const FMulticastScriptDelegate& TestScoreChanged, int32 NewScore, const FString& Reason)
{
	_Script_CoreUObjectTests_eventTestScoreChanged_Parms Parms;
	Parms.NewScore = NewScore;
	Parms.Reason = Reason;
	TestScoreChanged.ProcessMulticastDelegate<UObject>(&Parms);
}

// Enum ETestColor

UEnum* Z_Construct_UEnum_CoreUObjectTests_ETestColor();

// StaticEnum forwards to the lazy constructor, so it returns the same UEnum that a FindObject by
// name returns.
template <>
UEnum* StaticEnum<ETestColor>()
{
	return Z_Construct_UEnum_CoreUObjectTests_ETestColor();
}

struct Z_Construct_UEnum_CoreUObjectTests_ETestColor_Statics
{
	static const FEnumeratorParam Enumerators[];
	static const FMetaDataPairParam Enum_MetaDataParams[];
	static const FEnumParams EnumParams;
};

// Only the declared enumerators are listed, with values cast to int64; the ETestColor_MAX entry
// the tests expect, value 3, is not part of this table.
const FEnumeratorParam Z_Construct_UEnum_CoreUObjectTests_ETestColor_Statics::Enumerators[] = {
	{"ETestColor::Red", (int64)ETestColor::Red},
	{"ETestColor::Green", (int64)ETestColor::Green},
	{"ETestColor::Blue", (int64)ETestColor::Blue},
};
// DisplayName keys use the short enumerator name; Green has none, so its display name falls back
// to Green.
const FMetaDataPairParam Z_Construct_UEnum_CoreUObjectTests_ETestColor_Statics::Enum_MetaDataParams[] = {
	{"BlueprintType", "true"},
	{"Blue.DisplayName", "Sky Blue"},
	{"Red.DisplayName", "Crimson"},
};
// The enum is registered in the test package as ETestColor in EnumClass form, which matches the
// ETestColor:: prefix on every enumerator above.
const FEnumParams Z_Construct_UEnum_CoreUObjectTests_ETestColor_Statics::EnumParams = {
	"/Script/CoreUObjectTests",
	"ETestColor",
	"ETestColor",
	Enumerators,
	UE_ARRAY_COUNT(Enumerators),
	EEnumFlags::None,
	UEnum::ECppForm::EnumClass,
	METADATA_PARAMS(Enum_MetaDataParams, UE_ARRAY_COUNT(Enum_MetaDataParams)),
};

// Built once on the first call and cached, like the other constructors here.
UEnum* Z_Construct_UEnum_CoreUObjectTests_ETestColor()
{
	static UEnum* ReturnEnum = nullptr;
	if (!ReturnEnum)
	{
		ConstructUEnum(ReturnEnum, Z_Construct_UEnum_CoreUObjectTests_ETestColor_Statics::EnumParams);
	}
	return ReturnEnum;
}

// Struct FTestPoint

UScriptStruct* Z_Construct_UScriptStruct_FTestPoint();

UScriptStruct* FTestPoint::StaticStruct()
{
	return Z_Construct_UScriptStruct_FTestPoint();
}

// The free template forwards to the member accessor, so both give the same UScriptStruct.
template <>
UScriptStruct* StaticStruct<FTestPoint>()
{
	return FTestPoint::StaticStruct();
}

// Property and metadata descriptions for FTestPoint, read when ConstructUScriptStruct first builds
// the struct.
struct Z_Construct_UScriptStruct_FTestPoint_Statics
{
	static const FMetaDataPairParam NewProp_X_MetaData[];
	static const FPropertyParams NewProp_X;
	static const FMetaDataPairParam NewProp_Label_MetaData[];
	static const FPropertyParams NewProp_Label;
	static const FPropertyParams NewProp_Payload;
	static const FPropertyParams* const PropPointers[];
	static const FMetaDataPairParam Struct_MetaDataParams[];
	static const FStructParams StructParams;
};

const FMetaDataPairParam Z_Construct_UScriptStruct_FTestPoint_Statics::NewProp_X_MetaData[] = {
	{"Category", "Test"},
};
// Offsets come from the native layout, so ContainerPtrToValuePtr lands on the real member.
const FPropertyParams Z_Construct_UScriptStruct_FTestPoint_Statics::NewProp_X = {
	.NameUTF8 = "X",
	.Kind = EPropertyGenFlags::Int,
	.PropertyFlags = CPF_Edit | CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic,
	.Offset = STRUCT_OFFSET(FTestPoint, X),
	.MetaDataArray = NewProp_X_MetaData,
	.NumMetaData = UE_ARRAY_COUNT(NewProp_X_MetaData),
};
const FMetaDataPairParam Z_Construct_UScriptStruct_FTestPoint_Statics::NewProp_Label_MetaData[] = {
	{"Category", "Test"},
};
const FPropertyParams Z_Construct_UScriptStruct_FTestPoint_Statics::NewProp_Label = {
	.NameUTF8 = "Label",
	.Kind = EPropertyGenFlags::Str,
	.PropertyFlags = CPF_Edit | CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic,
	.Offset = STRUCT_OFFSET(FTestPoint, Label),
	.MetaDataArray = NewProp_Label_MetaData,
	.NumMetaData = UE_ARRAY_COUNT(NewProp_Label_MetaData),
};
// An object reference that accepts any UObject; with no metadata it carries no Category.
const FPropertyParams Z_Construct_UScriptStruct_FTestPoint_Statics::NewProp_Payload = {
	.NameUTF8 = "Payload",
	.Kind = EPropertyGenFlags::Object,
	.PropertyFlags = CPF_UObjectWrapper | CPF_NativeAccessSpecifierPublic,
	.Offset = STRUCT_OFFSET(FTestPoint, Payload),
	.ClassFunc = &UObject::StaticClass,
};
// This order, X, Label, Payload, is the property order the struct reports.
const FPropertyParams* const Z_Construct_UScriptStruct_FTestPoint_Statics::PropPointers[] = {
	&NewProp_X,
	&NewProp_Label,
	&NewProp_Payload,
};
const FMetaDataPairParam Z_Construct_UScriptStruct_FTestPoint_Statics::Struct_MetaDataParams[] = {
	{"BlueprintType", "true"},
};
// NewStructOps supplies the native constructor, destructor and copy that InitializeStruct,
// CopyScriptStruct and DestroyStruct use, which is where the defaults X 0 and Label origin come
// from. The struct is registered as TestPoint, without its F prefix.
const FStructParams Z_Construct_UScriptStruct_FTestPoint_Statics::StructParams = {
	"/Script/CoreUObjectTests",
	nullptr,
	&NewStructOps<FTestPoint>,
	"TestPoint",
	PropPointers,
	UE_ARRAY_COUNT(PropPointers),
	STRUCT_Native,
	METADATA_PARAMS(Struct_MetaDataParams, UE_ARRAY_COUNT(Struct_MetaDataParams)),
};

// Built once on the first call and cached.
UScriptStruct* Z_Construct_UScriptStruct_FTestPoint()
{
	static UScriptStruct* ReturnStruct = nullptr;
	if (!ReturnStruct)
	{
		ConstructUScriptStruct(ReturnStruct, Z_Construct_UScriptStruct_FTestPoint_Statics::StructParams);
	}
	return ReturnStruct;
}

// Interface UTestPokeable / ITestPokeable

struct TestPokeable_eventPoke_Parms
{
	// Execute_Poke value-initializes this block, so ReturnValue stays 0 if neither dispatch path
	// runs.
	int32 Strength;
	int32 ReturnValue;
};

// The FName is made once at static initialization so Execute_Poke does not rebuild it on each
// call.
static FName NAME_UTestPokeable_Poke = FName(TEXT("Poke"));

// A direct call only fires the assertion; callers must go through Execute_Poke.
int32 ITestPokeable::Poke(int32 Strength)
{
	(void)Strength;
	checkf(false, TEXT("Do not directly call Event functions in Interfaces. Call Execute_Poke instead."));
	return {};
}

// Both checks assert that O is non-null and implements the interface. FindFunction also searches
// implemented interfaces, so Poke resolves on any implementing class, and ProcessEvent writes the
// result into Parms.ReturnValue. If no function is found, the native interface address is used
// directly. With UTestScorer's implementation, Execute_Poke(Scorer, 4) returns 5.
int32 ITestPokeable::Execute_Poke(UObject* O, int32 Strength)
{
	check(O != nullptr);
	check(O->GetClass()->ImplementsInterface(UTestPokeable::StaticClass()));
	TestPokeable_eventPoke_Parms Parms{};
	UFunction* const Func = O->FindFunction(NAME_UTestPokeable_Poke);
	if (Func)
	{
		Parms.Strength = Strength;
		O->ProcessEvent(Func, &Parms);
	}
	else if (ITestPokeable* I = static_cast<ITestPokeable*>(O->GetNativeInterfaceAddress(UTestPokeable::StaticClass())))
	{
		Parms.ReturnValue = I->Poke_Implementation(Strength);
	}
	return Parms.ReturnValue;
}

// Binds each function name to its native thunk; the name must match the one in FuncInfo so that
// the constructed UFunction gets a native pointer.
void UTestPokeable::StaticRegisterNativesUTestPokeable()
{
	UClass* Class = UTestPokeable::GetPrivateStaticClass();
	static const FNameNativePtrPair Funcs[] = {
		{"Poke", &TNativeFunctionThunk<&ITestPokeable::Poke_Implementation>::Call},
	};
	FNativeFunctionRegistrar::RegisterFunctions(Class, Funcs, UE_ARRAY_COUNT(Funcs));
}

IMPLEMENT_CLASS(UTestPokeable);

struct Z_Construct_UFunction_UTestPokeable_Poke_Statics
{
	static const FPropertyParams NewProp_Strength;
	static const FPropertyParams NewProp_ReturnValue;
	static const FPropertyParams* const PropPointers[];
	static const FMetaDataPairParam Function_MetaDataParams[];
	static const FFunctionParams FuncParams;
};

const FPropertyParams Z_Construct_UFunction_UTestPokeable_Poke_Statics::NewProp_Strength = {
	.NameUTF8 = "Strength",
	.Kind = EPropertyGenFlags::Int,
	.PropertyFlags = CPF_Parm,
	.Offset = STRUCT_OFFSET(TestPokeable_eventPoke_Parms, Strength),
};
// The ReturnParm flag is what GetReturnProperty looks for, and the offset becomes the function's
// return value offset.
const FPropertyParams Z_Construct_UFunction_UTestPokeable_Poke_Statics::NewProp_ReturnValue = {
	.NameUTF8 = "ReturnValue",
	.Kind = EPropertyGenFlags::Int,
	.PropertyFlags = CPF_Parm | CPF_OutParm | CPF_ReturnParm,
	.Offset = STRUCT_OFFSET(TestPokeable_eventPoke_Parms, ReturnValue),
};
const FPropertyParams* const Z_Construct_UFunction_UTestPokeable_Poke_Statics::PropPointers[] = {
	&NewProp_Strength,
	&NewProp_ReturnValue,
};
const FMetaDataPairParam Z_Construct_UFunction_UTestPokeable_Poke_Statics::Function_MetaDataParams[] = {
	{"Category", "Test"},
};
// The outer getter makes the interface class the owner of Poke, which the lookup test checks. The
// event and native flags together mean a native implementation is registered for an event.
const FFunctionParams Z_Construct_UFunction_UTestPokeable_Poke_Statics::FuncParams = {
	&UTestPokeable::StaticClass,
	nullptr,
	"Poke",
	PropPointers,
	UE_ARRAY_COUNT(PropPointers),
	sizeof(TestPokeable_eventPoke_Parms),
	FUNC_Native | FUNC_Event | FUNC_Public | FUNC_BlueprintCallable | FUNC_BlueprintEvent,
	METADATA_PARAMS(Function_MetaDataParams, UE_ARRAY_COUNT(Function_MetaDataParams)),
};

UFunction* Z_Construct_UFunction_UTestPokeable_Poke()
{
	static UFunction* ReturnFunction = nullptr;
	if (!ReturnFunction)
	{
		ConstructUFunction(ReturnFunction, Z_Construct_UFunction_UTestPokeable_Poke_Statics::FuncParams);
	}
	return ReturnFunction;
}

struct Z_Construct_UClass_UTestPokeable_Statics
{
	static const FClassFunctionLinkInfo FuncInfo[];
	static const FMetaDataPairParam Class_MetaDataParams[];
	static const FClassParams ClassParams;
};

// Pairs each function constructor with its name so the class can build and link its functions.
const FClassFunctionLinkInfo Z_Construct_UClass_UTestPokeable_Statics::FuncInfo[] = {
	{&Z_Construct_UFunction_UTestPokeable_Poke, "Poke"},
};
const FMetaDataPairParam Z_Construct_UClass_UTestPokeable_Statics::Class_MetaDataParams[] = {
	{"IsBlueprintBase", "true"},
};
// The property and interface pairs are null and zero because the interface declares neither; the
// Abstract and Interface flags are the ones the interface test checks.
const FClassParams Z_Construct_UClass_UTestPokeable_Statics::ClassParams = {
	&UTestPokeable::GetPrivateStaticClass,
	nullptr,
	FuncInfo,
	UE_ARRAY_COUNT(FuncInfo),
	nullptr,
	0,
	nullptr,
	0,
	CLASS_Abstract | CLASS_Interface | CLASS_MinimalAPI,
	METADATA_PARAMS(Class_MetaDataParams, UE_ARRAY_COUNT(Class_MetaDataParams)),
};

// Built once on the first call and cached.
UClass* Z_Construct_UClass_UTestPokeable()
{
	static UClass* OuterClass = nullptr;
	if (!OuterClass)
	{
		ConstructUClass(OuterClass, Z_Construct_UClass_UTestPokeable_Statics::ClassParams);
	}
	return OuterClass;
}

// Class UTestScorer

struct TestScorer_eventAddScore_Parms
{
	// ReturnValue comes after Reason, so its offset includes the FString's size and any padding;
	// that offset is the one the function reports as its return value offset.
	int32 Points;
	FString Reason;
	int32 ReturnValue;
};

struct TestScorer_eventTwice_Parms
{
	int32 Value;
	int32 ReturnValue;
};

struct TestScorer_eventOnCelebrate_Parms
{
	FString Message;
};

struct TestScorer_eventDescribe_Parms
{
	bool bLoud;
	FString ReturnValue;
};

struct TestScorer_eventHandleScoreChanged_Parms
{
	int32 NewScore;
	FString Reason;
};

// OnCelebrate has no native body registered, so calling it only dispatches through the reflected
// function; FindFunctionChecked asserts if the name does not resolve.
static FName NAME_UTestScorer_OnCelebrate = FName(TEXT("OnCelebrate"));

void UTestScorer::OnCelebrate(const FString& Message)
{
	TestScorer_eventOnCelebrate_Parms Parms{};
	Parms.Message = Message;
	ProcessEvent(FindFunctionChecked(NAME_UTestScorer_OnCelebrate), &Parms);
}

static FName NAME_UTestScorer_Describe = FName(TEXT("Describe"));

// ProcessEvent runs whatever the Describe function resolves to, which the native thunk for
// Describe_Implementation backs; the result comes back through Parms.ReturnValue, so
// Describe(true) yields NATIVE.
FString UTestScorer::Describe(bool bLoud)
{
	TestScorer_eventDescribe_Parms Parms{};
	Parms.bLoud = bLoud;
	ProcessEvent(FindFunctionChecked(NAME_UTestScorer_Describe), &Parms);
	return Parms.ReturnValue;
}

// Four native entries, in the order the native lookup table reports them; OnCelebrate is left out,
// and Describe maps to its _Implementation body.
void UTestScorer::StaticRegisterNativesUTestScorer()
{
	UClass* Class = UTestScorer::GetPrivateStaticClass();
	static const FNameNativePtrPair Funcs[] = {
		{"AddScore", &TNativeFunctionThunk<&UTestScorer::AddScore>::Call},
		{"Describe", &TNativeFunctionThunk<&UTestScorer::Describe_Implementation>::Call},
		{"HandleScoreChanged", &TNativeFunctionThunk<&UTestScorer::HandleScoreChanged>::Call},
		{"Twice", &TNativeFunctionThunk<&UTestScorer::Twice>::Call},
	};
	FNativeFunctionRegistrar::RegisterFunctions(Class, Funcs, UE_ARRAY_COUNT(Funcs));
}

IMPLEMENT_CLASS(UTestScorer);

struct Z_Construct_UFunction_UTestScorer_AddScore_Statics
{
	static const FPropertyParams NewProp_Points;
	static const FPropertyParams NewProp_Reason;
	static const FPropertyParams NewProp_ReturnValue;
	static const FPropertyParams* const PropPointers[];
	static const FMetaDataPairParam Function_MetaDataParams[];
	static const FFunctionParams FuncParams;
};

const FPropertyParams Z_Construct_UFunction_UTestScorer_AddScore_Statics::NewProp_Points = {
	.NameUTF8 = "Points",
	.Kind = EPropertyGenFlags::Int,
	.PropertyFlags = CPF_Parm,
	.Offset = STRUCT_OFFSET(TestScorer_eventAddScore_Parms, Points),
};
const FPropertyParams Z_Construct_UFunction_UTestScorer_AddScore_Statics::NewProp_Reason = {
	.NameUTF8 = "Reason",
	.Kind = EPropertyGenFlags::Str,
	.PropertyFlags = CPF_Parm | CPF_ConstParm | CPF_ReferenceParm,
	.Offset = STRUCT_OFFSET(TestScorer_eventAddScore_Parms, Reason),
};
const FPropertyParams Z_Construct_UFunction_UTestScorer_AddScore_Statics::NewProp_ReturnValue = {
	.NameUTF8 = "ReturnValue",
	.Kind = EPropertyGenFlags::Int,
	.PropertyFlags = CPF_Parm | CPF_OutParm | CPF_ReturnParm,
	.Offset = STRUCT_OFFSET(TestScorer_eventAddScore_Parms, ReturnValue),
};
const FPropertyParams* const Z_Construct_UFunction_UTestScorer_AddScore_Statics::PropPointers[] = {
	&NewProp_Points,
	&NewProp_Reason,
	&NewProp_ReturnValue,
};
// CPP_Default_Reason records the C++ default argument bonus, which is why FUNC_HasDefaults appears
// in the flags below.
const FMetaDataPairParam Z_Construct_UFunction_UTestScorer_AddScore_Statics::Function_MetaDataParams[] = {
	{"Category", "Test"},
	{"CPP_Default_Reason", "bonus"},
};
// FUNC_Final is set as well, though the test checks only a subset of these flags.
const FFunctionParams Z_Construct_UFunction_UTestScorer_AddScore_Statics::FuncParams = {
	&UTestScorer::StaticClass,
	nullptr,
	"AddScore",
	PropPointers,
	UE_ARRAY_COUNT(PropPointers),
	sizeof(TestScorer_eventAddScore_Parms),
	FUNC_Final | FUNC_Native | FUNC_Public | FUNC_HasDefaults | FUNC_BlueprintCallable,
	METADATA_PARAMS(Function_MetaDataParams, UE_ARRAY_COUNT(Function_MetaDataParams)),
};

UFunction* Z_Construct_UFunction_UTestScorer_AddScore()
{
	static UFunction* ReturnFunction = nullptr;
	if (!ReturnFunction)
	{
		ConstructUFunction(ReturnFunction, Z_Construct_UFunction_UTestScorer_AddScore_Statics::FuncParams);
	}
	return ReturnFunction;
}

struct Z_Construct_UFunction_UTestScorer_Twice_Statics
{
	static const FPropertyParams NewProp_Value;
	static const FPropertyParams NewProp_ReturnValue;
	static const FPropertyParams* const PropPointers[];
	static const FMetaDataPairParam Function_MetaDataParams[];
	static const FFunctionParams FuncParams;
};

const FPropertyParams Z_Construct_UFunction_UTestScorer_Twice_Statics::NewProp_Value = {
	.NameUTF8 = "Value",
	.Kind = EPropertyGenFlags::Int,
	.PropertyFlags = CPF_Parm,
	.Offset = STRUCT_OFFSET(TestScorer_eventTwice_Parms, Value),
};
const FPropertyParams Z_Construct_UFunction_UTestScorer_Twice_Statics::NewProp_ReturnValue = {
	.NameUTF8 = "ReturnValue",
	.Kind = EPropertyGenFlags::Int,
	.PropertyFlags = CPF_Parm | CPF_OutParm | CPF_ReturnParm,
	.Offset = STRUCT_OFFSET(TestScorer_eventTwice_Parms, ReturnValue),
};
const FPropertyParams* const Z_Construct_UFunction_UTestScorer_Twice_Statics::PropPointers[] = {
	&NewProp_Value,
	&NewProp_ReturnValue,
};
const FMetaDataPairParam Z_Construct_UFunction_UTestScorer_Twice_Statics::Function_MetaDataParams[] = {
	{"Category", "Test"},
};
// FUNC_Static marks a function with no object; the native body only doubles its argument.
const FFunctionParams Z_Construct_UFunction_UTestScorer_Twice_Statics::FuncParams = {
	&UTestScorer::StaticClass,
	nullptr,
	"Twice",
	PropPointers,
	UE_ARRAY_COUNT(PropPointers),
	sizeof(TestScorer_eventTwice_Parms),
	FUNC_Final | FUNC_Native | FUNC_Static | FUNC_Public | FUNC_BlueprintCallable,
	METADATA_PARAMS(Function_MetaDataParams, UE_ARRAY_COUNT(Function_MetaDataParams)),
};

UFunction* Z_Construct_UFunction_UTestScorer_Twice()
{
	static UFunction* ReturnFunction = nullptr;
	if (!ReturnFunction)
	{
		ConstructUFunction(ReturnFunction, Z_Construct_UFunction_UTestScorer_Twice_Statics::FuncParams);
	}
	return ReturnFunction;
}

struct Z_Construct_UFunction_UTestScorer_OnCelebrate_Statics
{
	static const FPropertyParams NewProp_Message;
	static const FPropertyParams* const PropPointers[];
	static const FMetaDataPairParam Function_MetaDataParams[];
	static const FFunctionParams FuncParams;
};

const FPropertyParams Z_Construct_UFunction_UTestScorer_OnCelebrate_Statics::NewProp_Message = {
	.NameUTF8 = "Message",
	.Kind = EPropertyGenFlags::Str,
	.PropertyFlags = CPF_Parm | CPF_ConstParm | CPF_ReferenceParm,
	.Offset = STRUCT_OFFSET(TestScorer_eventOnCelebrate_Parms, Message),
};
const FPropertyParams* const Z_Construct_UFunction_UTestScorer_OnCelebrate_Statics::PropPointers[] = {
	&NewProp_Message,
};
const FMetaDataPairParam Z_Construct_UFunction_UTestScorer_OnCelebrate_Statics::Function_MetaDataParams[] = {
	{"Category", "Test"},
};
// No FUNC_Native here, so the built function has no native function pointer.
const FFunctionParams Z_Construct_UFunction_UTestScorer_OnCelebrate_Statics::FuncParams = {
	&UTestScorer::StaticClass,
	nullptr,
	"OnCelebrate",
	PropPointers,
	UE_ARRAY_COUNT(PropPointers),
	sizeof(TestScorer_eventOnCelebrate_Parms),
	FUNC_Event | FUNC_Public | FUNC_BlueprintEvent,
	METADATA_PARAMS(Function_MetaDataParams, UE_ARRAY_COUNT(Function_MetaDataParams)),
};

UFunction* Z_Construct_UFunction_UTestScorer_OnCelebrate()
{
	static UFunction* ReturnFunction = nullptr;
	if (!ReturnFunction)
	{
		ConstructUFunction(ReturnFunction, Z_Construct_UFunction_UTestScorer_OnCelebrate_Statics::FuncParams);
	}
	return ReturnFunction;
}

struct Z_Construct_UFunction_UTestScorer_Describe_Statics
{
	static const FPropertyParams NewProp_bLoud;
	static const FPropertyParams NewProp_ReturnValue;
	static const FPropertyParams* const PropPointers[];
	static const FMetaDataPairParam Function_MetaDataParams[];
	static const FFunctionParams FuncParams;
};

const FPropertyParams Z_Construct_UFunction_UTestScorer_Describe_Statics::NewProp_bLoud = {
	.NameUTF8 = "bLoud",
	.Kind = EPropertyGenFlags::Bool,
	.PropertyFlags = CPF_Parm,
	.Offset = STRUCT_OFFSET(TestScorer_eventDescribe_Parms, bLoud),
};
const FPropertyParams Z_Construct_UFunction_UTestScorer_Describe_Statics::NewProp_ReturnValue = {
	.NameUTF8 = "ReturnValue",
	.Kind = EPropertyGenFlags::Str,
	.PropertyFlags = CPF_Parm | CPF_OutParm | CPF_ReturnParm,
	.Offset = STRUCT_OFFSET(TestScorer_eventDescribe_Parms, ReturnValue),
};
const FPropertyParams* const Z_Construct_UFunction_UTestScorer_Describe_Statics::PropPointers[] = {
	&NewProp_bLoud,
	&NewProp_ReturnValue,
};
const FMetaDataPairParam Z_Construct_UFunction_UTestScorer_Describe_Statics::Function_MetaDataParams[] = {
	{"Category", "Test"},
};
// Unlike AddScore, Describe is not Final, and it combines the Native and Event flags.
const FFunctionParams Z_Construct_UFunction_UTestScorer_Describe_Statics::FuncParams = {
	&UTestScorer::StaticClass,
	nullptr,
	"Describe",
	PropPointers,
	UE_ARRAY_COUNT(PropPointers),
	sizeof(TestScorer_eventDescribe_Parms),
	FUNC_Native | FUNC_Event | FUNC_Public | FUNC_BlueprintEvent,
	METADATA_PARAMS(Function_MetaDataParams, UE_ARRAY_COUNT(Function_MetaDataParams)),
};

UFunction* Z_Construct_UFunction_UTestScorer_Describe()
{
	static UFunction* ReturnFunction = nullptr;
	if (!ReturnFunction)
	{
		ConstructUFunction(ReturnFunction, Z_Construct_UFunction_UTestScorer_Describe_Statics::FuncParams);
	}
	return ReturnFunction;
}

struct Z_Construct_UFunction_UTestScorer_HandleScoreChanged_Statics
{
	static const FPropertyParams NewProp_NewScore;
	static const FPropertyParams NewProp_Reason;
	static const FPropertyParams* const PropPointers[];
	static const FFunctionParams FuncParams;
};

const FPropertyParams Z_Construct_UFunction_UTestScorer_HandleScoreChanged_Statics::NewProp_NewScore = {
	.NameUTF8 = "NewScore",
	.Kind = EPropertyGenFlags::Int,
	.PropertyFlags = CPF_Parm,
	.Offset = STRUCT_OFFSET(TestScorer_eventHandleScoreChanged_Parms, NewScore),
};
const FPropertyParams Z_Construct_UFunction_UTestScorer_HandleScoreChanged_Statics::NewProp_Reason = {
	.NameUTF8 = "Reason",
	.Kind = EPropertyGenFlags::Str,
	.PropertyFlags = CPF_Parm | CPF_ConstParm | CPF_ReferenceParm,
	.Offset = STRUCT_OFFSET(TestScorer_eventHandleScoreChanged_Parms, Reason),
};
const FPropertyParams* const Z_Construct_UFunction_UTestScorer_HandleScoreChanged_Statics::PropPointers[] = {
	&NewProp_NewScore,
	&NewProp_Reason,
};
// FUNC_Private, no metadata and no BlueprintCallable, although a native thunk is still registered
// for it.
const FFunctionParams Z_Construct_UFunction_UTestScorer_HandleScoreChanged_Statics::FuncParams = {
	&UTestScorer::StaticClass,
	nullptr,
	"HandleScoreChanged",
	PropPointers,
	UE_ARRAY_COUNT(PropPointers),
	sizeof(TestScorer_eventHandleScoreChanged_Parms),
	FUNC_Final | FUNC_Native | FUNC_Private,
	METADATA_PARAMS(nullptr, 0),
};

UFunction* Z_Construct_UFunction_UTestScorer_HandleScoreChanged()
{
	static UFunction* ReturnFunction = nullptr;
	if (!ReturnFunction)
	{
		ConstructUFunction(ReturnFunction, Z_Construct_UFunction_UTestScorer_HandleScoreChanged_Statics::FuncParams);
	}
	return ReturnFunction;
}

struct Z_Construct_UClass_UTestScorer_Statics
{
	static const FMetaDataPairParam NewProp_Tolerance_MetaData[];
	static const FPropertyParams NewProp_Tolerance;
	static const FPropertyParams NewProp_Color_Underlying;
	static const FMetaDataPairParam NewProp_Color_MetaData[];
	static const FPropertyParams NewProp_Color;
	static const FMetaDataPairParam NewProp_Point_MetaData[];
	static const FPropertyParams NewProp_Point;
	static const FPropertyParams NewProp_Items_Inner;
	static const FPropertyParams NewProp_Items;
	static const FPropertyParams NewProp_Partner;
	static const FMetaDataPairParam NewProp_OnScoreChanged_MetaData[];
	static const FPropertyParams NewProp_OnScoreChanged;
	static const FPropertyParams* const PropPointers[];
	static const FClassFunctionLinkInfo FuncInfo[];
	static const FImplementedInterfaceParams InterfaceParams[];
	static const FMetaDataPairParam Class_MetaDataParams[];
	static const FClassParams ClassParams;
};

// Metadata keys are read back exactly as written here, so ClampMin and ClampMax exist but
// ClampMinimum does not.
const FMetaDataPairParam Z_Construct_UClass_UTestScorer_Statics::NewProp_Tolerance_MetaData[] = {
	{"Category", "Test"},
	{"ClampMax", "90"},
	{"ClampMin", "0"},
};
const FPropertyParams Z_Construct_UClass_UTestScorer_Statics::NewProp_Tolerance = {
	.NameUTF8 = "Tolerance",
	.Kind = EPropertyGenFlags::Float,
	.PropertyFlags = CPF_Edit | CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic,
	.Offset = STRUCT_OFFSET(UTestScorer, Tolerance),
	.MetaDataArray = NewProp_Tolerance_MetaData,
	.NumMetaData = UE_ARRAY_COUNT(NewProp_Tolerance_MetaData),
};
// Storage description for Color; with no flags or offset of its own, it becomes the enum
// property's underlying byte property.
const FPropertyParams Z_Construct_UClass_UTestScorer_Statics::NewProp_Color_Underlying = {
	.NameUTF8 = "UnderlyingType",
	.Kind = EPropertyGenFlags::Byte,
};
const FMetaDataPairParam Z_Construct_UClass_UTestScorer_Statics::NewProp_Color_MetaData[] = {
	{"Category", "Test"},
};
// CPF_Edit without CPF_BlueprintVisible; EnumFunc ties the property to the same UEnum that
// StaticEnum returns.
const FPropertyParams Z_Construct_UClass_UTestScorer_Statics::NewProp_Color = {
	.NameUTF8 = "Color",
	.Kind = EPropertyGenFlags::Enum,
	.PropertyFlags = CPF_Edit | CPF_NativeAccessSpecifierPublic,
	.Offset = STRUCT_OFFSET(UTestScorer, Color),
	.EnumFunc = &StaticEnum<ETestColor>,
	.Inner = &NewProp_Color_Underlying,
	.MetaDataArray = NewProp_Color_MetaData,
	.NumMetaData = UE_ARRAY_COUNT(NewProp_Color_MetaData),
};
const FMetaDataPairParam Z_Construct_UClass_UTestScorer_Statics::NewProp_Point_MetaData[] = {
	{"Category", "Test"},
};
const FPropertyParams Z_Construct_UClass_UTestScorer_Statics::NewProp_Point = {
	.NameUTF8 = "Point",
	.Kind = EPropertyGenFlags::Struct,
	.PropertyFlags = CPF_Edit | CPF_NativeAccessSpecifierPublic,
	.Offset = STRUCT_OFFSET(UTestScorer, Point),
	.ScriptStructFunc = &FTestPoint::StaticStruct,
	.MetaDataArray = NewProp_Point_MetaData,
	.NumMetaData = UE_ARRAY_COUNT(NewProp_Point_MetaData),
};
// Describes a single element, so it has no offset; it becomes the array property's Inner.
const FPropertyParams Z_Construct_UClass_UTestScorer_Statics::NewProp_Items_Inner = {
	.NameUTF8 = "Items",
	.Kind = EPropertyGenFlags::Object,
	.PropertyFlags = CPF_UObjectWrapper,
	.ClassFunc = &UObject::StaticClass,
};
// ArrayOps gives the array property native TArray operations for the element type, the kind of
// operation FScriptArrayHelper performs on a native array.
const FPropertyParams Z_Construct_UClass_UTestScorer_Statics::NewProp_Items = {
	.NameUTF8 = "Items",
	.Kind = EPropertyGenFlags::Array,
	.PropertyFlags = CPF_NativeAccessSpecifierPublic,
	.Offset = STRUCT_OFFSET(UTestScorer, Items),
	.Inner = &NewProp_Items_Inner,
	.ArrayOps = &ArrayOps<TObjectPtr<UObject>>,
};
// The class getter limits the reference to UTestScorer objects.
const FPropertyParams Z_Construct_UClass_UTestScorer_Statics::NewProp_Partner = {
	.NameUTF8 = "Partner",
	.Kind = EPropertyGenFlags::Object,
	.PropertyFlags = CPF_UObjectWrapper | CPF_NativeAccessSpecifierPublic,
	.Offset = STRUCT_OFFSET(UTestScorer, Partner),
	.ClassFunc = &UTestScorer::StaticClass,
};
const FMetaDataPairParam Z_Construct_UClass_UTestScorer_Statics::NewProp_OnScoreChanged_MetaData[] = {
	{"Category", "Test"},
};
// SignatureFunctionFunc links the property to the package-level delegate signature, and
// CPF_BlueprintAssignable is the flag the test checks.
const FPropertyParams Z_Construct_UClass_UTestScorer_Statics::NewProp_OnScoreChanged = {
	.NameUTF8 = "OnScoreChanged",
	.Kind = EPropertyGenFlags::InlineMulticastDelegate,
	.PropertyFlags = CPF_BlueprintAssignable | CPF_NativeAccessSpecifierPublic,
	.Offset = STRUCT_OFFSET(UTestScorer, OnScoreChanged),
	.SignatureFunctionFunc = &Z_Construct_UDelegateFunction_CoreUObjectTests_TestScoreChanged__DelegateSignature,
	.MetaDataArray = NewProp_OnScoreChanged_MetaData,
	.NumMetaData = UE_ARRAY_COUNT(NewProp_OnScoreChanged_MetaData),
};
// This order is the property order the class reports: Tolerance, Color, Point, Items, Partner,
// OnScoreChanged.
const FPropertyParams* const Z_Construct_UClass_UTestScorer_Statics::PropPointers[] = {
	&NewProp_Tolerance,
	&NewProp_Color,
	&NewProp_Point,
	&NewProp_Items,
	&NewProp_Partner,
	&NewProp_OnScoreChanged,
};
// Each getter builds its function with UTestScorer as outer, as each function's FuncParams states.
const FClassFunctionLinkInfo Z_Construct_UClass_UTestScorer_Statics::FuncInfo[] = {
	{&Z_Construct_UFunction_UTestScorer_AddScore, "AddScore"},
	{&Z_Construct_UFunction_UTestScorer_Describe, "Describe"},
	{&Z_Construct_UFunction_UTestScorer_HandleScoreChanged, "HandleScoreChanged"},
	{&Z_Construct_UFunction_UTestScorer_OnCelebrate, "OnCelebrate"},
	{&Z_Construct_UFunction_UTestScorer_Twice, "Twice"},
};
// NativeInterfaceCast turns a UTestScorer pointer into its ITestPokeable base, which is what Cast
// to the interface returns.
const FImplementedInterfaceParams Z_Construct_UClass_UTestScorer_Statics::InterfaceParams[] = {
	{&UTestPokeable::StaticClass, &NativeInterfaceCast<UTestScorer, ITestPokeable>, false},
};
const FMetaDataPairParam Z_Construct_UClass_UTestScorer_Statics::Class_MetaDataParams[] = {
	{"IsBlueprintBase", "true"},
};
// No class flags are set, unlike the interface's Abstract and Interface.
const FClassParams Z_Construct_UClass_UTestScorer_Statics::ClassParams = {
	&UTestScorer::GetPrivateStaticClass,
	nullptr,
	FuncInfo,
	UE_ARRAY_COUNT(FuncInfo),
	PropPointers,
	UE_ARRAY_COUNT(PropPointers),
	InterfaceParams,
	UE_ARRAY_COUNT(InterfaceParams),
	CLASS_None,
	METADATA_PARAMS(Class_MetaDataParams, UE_ARRAY_COUNT(Class_MetaDataParams)),
};

UClass* Z_Construct_UClass_UTestScorer()
{
	static UClass* OuterClass = nullptr;
	if (!OuterClass)
	{
		ConstructUClass(OuterClass, Z_Construct_UClass_UTestScorer_Statics::ClassParams);
	}
	return OuterClass;
}

// Registration of this header's types

struct Z_CompiledInDeferFile_FID_CoreUObjectTests_ReflectionTestTypes_h_Statics
{
	// Lists every constructor for this header's types, grouped by kind.
	static const FEnumRegisterCompiledInInfo EnumInfo[];
	static const FStructRegisterCompiledInInfo ScriptStructInfo[];
	static const FClassRegisterCompiledInInfo ClassInfo[];
};

const FEnumRegisterCompiledInInfo Z_CompiledInDeferFile_FID_CoreUObjectTests_ReflectionTestTypes_h_Statics::EnumInfo[] = {
	{&Z_Construct_UEnum_CoreUObjectTests_ETestColor, "ETestColor"},
};
const FStructRegisterCompiledInInfo Z_CompiledInDeferFile_FID_CoreUObjectTests_ReflectionTestTypes_h_Statics::ScriptStructInfo[] = {
	{&Z_Construct_UScriptStruct_FTestPoint, "TestPoint"},
};
// The registered names drop the U prefix, which is why lookups for TestScorer succeed and lookups
// for UTestScorer fail.
const FClassRegisterCompiledInInfo Z_CompiledInDeferFile_FID_CoreUObjectTests_ReflectionTestTypes_h_Statics::ClassInfo[] = {
	{&Z_Construct_UClass_UTestPokeable, "TestPokeable"},
	{&Z_Construct_UClass_UTestScorer, "TestScorer"},
};

// A static object built at static initialization hands every constructor above to the compiled-in
// registry for the named package. That is how the types can be found by name before anything asks
// for them.
static FRegisterCompiledInInfo Z_CompiledInDeferFile_FID_CoreUObjectTests_ReflectionTestTypes_h(TEXT("/Script/CoreUObjectTests"),
	Z_CompiledInDeferFile_FID_CoreUObjectTests_ReflectionTestTypes_h_Statics::ClassInfo,
	UE_ARRAY_COUNT(Z_CompiledInDeferFile_FID_CoreUObjectTests_ReflectionTestTypes_h_Statics::ClassInfo),
	Z_CompiledInDeferFile_FID_CoreUObjectTests_ReflectionTestTypes_h_Statics::ScriptStructInfo,
	UE_ARRAY_COUNT(Z_CompiledInDeferFile_FID_CoreUObjectTests_ReflectionTestTypes_h_Statics::ScriptStructInfo),
	Z_CompiledInDeferFile_FID_CoreUObjectTests_ReflectionTestTypes_h_Statics::EnumInfo,
	UE_ARRAY_COUNT(Z_CompiledInDeferFile_FID_CoreUObjectTests_ReflectionTestTypes_h_Statics::EnumInfo));
