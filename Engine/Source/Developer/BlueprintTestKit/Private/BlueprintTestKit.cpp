/*
 * Simulates Blueprint behaviour for tests. FBlueprintCall allocates an aligned parameter block for
 * a reflected function and fills it from text or typed values. Parameters left unset take their
 * CPP_Default_ metadata, and then ProcessEvent runs on the target. FBlueprintClassBuilder makes a
 * rooted transient UClass under a parent, and gives each overridden event a new UFunction that
 * shares one native thunk; the thunk finds the event's body in a process-wide map keyed by that
 * function and hands it the call's locals through FBlueprintFrame. FEditorPropertyEdit resolves a
 * dotted path of editable properties, then imports, clamps and copies a value between
 * PreEditChange and PostEditChangeProperty.
 */
#include "BlueprintTestKit.h"

#include "Containers/Map.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <new>

namespace
{
	/** The bodies of the run-time classes' events, by the function that carries them. */
	TMap<const UFunction*, FBlueprintEventBody>& EventBodies()
	{
		// The map is a function-local static, so it is created on first use. Code here only adds
		// to it, so each body lives as long as the process, like the rooted class that uses it.
		static TMap<const UFunction*, FBlueprintEventBody> Bodies;
		return Bodies;
	}

	/** The return value lives in the parameter block, where the body's frame writes it. */
	void ExecBlueprintEvent(UObject* Context, FFrame& Stack, RESULT_DECL)
	{
		(void)RESULT_PARAM;
		// Stack.Node is the executing function, so the keys are the UFunction pointers that Build
		// registers.
		const FBlueprintEventBody* Body = EventBodies().Find(Stack.Node);
		// An event function that reaches this thunk without a registered body is a checked
		// failure.
		checkf(Body, TEXT("Blueprint event %s has no body"), *Stack.Node->GetName());
		(*Body)(Context, FBlueprintFrame(Stack.Node, Stack.Locals));
	}

	FProperty* FindParameter(const UFunction* Function, FName ParameterName)
	{
		FProperty* Parameter = Function->FindPropertyByName(ParameterName);
		// A property that matches the name but lacks CPF_Parm yields null, as a missing name does.
		return Parameter && Parameter->HasAnyPropertyFlags(CPF_Parm) ? Parameter : nullptr;
	}

	/** Imports the whole text; trailing non-space characters make it fail. */
	bool ImportWholeText(const FProperty* Property, void* Value, const FString& Text)
	{
		// A null result means the import failed; otherwise End points just past what was read. For
		// an int32, "12 x" reads 12 and leaves " x"; the space is skipped and 'x' makes the import
		// fail. "12  " succeeds; a trailing newline is not skipped and fails.
		const TCHAR* End = Property->ImportText_Direct(*Text, Value, nullptr, PPF_None);
		if (!End)
		{
			return false;
		}
		while (*End == TEXT(' ') || *End == TEXT('\t'))
		{
			++End;
		}
		return *End == 0;
	}
}

// FBlueprintCall

FBlueprintCall::FBlueprintCall(UObject* InTarget, FName FunctionName)
	: Target(InTarget)
	, Function(InTarget ? InTarget->FindFunction(FunctionName) : nullptr)
{
	// A null target also leaves Function null, so it fails this check as well.
	checkf(Function, TEXT("No reflected function %s"), *FunctionName.ToString());
	// The destructor repeats this computation, so aligned new and delete always get the same
	// alignment.
	const int32 Alignment = std::max(Function->GetMinAlignment(), int32(__STDCPP_DEFAULT_NEW_ALIGNMENT__));
	// A function without parameters has a ParmsSize of 0, and at least one byte is still
	// requested.
	Parms = static_cast<uint8*>(::operator new(std::max<size_t>(Function->ParmsSize, 1), std::align_val_t(size_t(Alignment))));
	// Each parameter now holds its type's default, so parameters that are neither set nor given
	// metadata reach the call with that value.
	Function->InitializeParms(Parms);
}

FBlueprintCall::~FBlueprintCall()
{
	// Parameter destructors run before the raw block is freed, so strings and arrays in it release
	// their memory.
	Function->DestroyParms(Parms);
	const int32 Alignment = std::max(Function->GetMinAlignment(), int32(__STDCPP_DEFAULT_NEW_ALIGNMENT__));
	::operator delete(Parms, std::align_val_t(size_t(Alignment)));
}

bool FBlueprintCall::SetArgumentText(FName ParameterName, const FString& Text)
{
	FProperty* Parameter = FindParameter(Function, ParameterName);
	// The return value cannot be supplied as an argument.
	if (!Parameter || Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
	{
		return false;
	}
	void* Value = Parameter->ContainerPtrToValuePtr<void>(Parms);
	// Clearing first keeps a partial import from mixing with an earlier value. Clearing again on
	// failure leaves the type default. A parameter set successfully before stays marked, so Invoke
	// then keeps that cleared value instead of applying its metadata default.
	Parameter->ClearValue(Value);
	if (!ImportWholeText(Parameter, Value, Text))
	{
		Parameter->ClearValue(Value);
		return false;
	}
	// The mark stops Invoke from overwriting this value with the metadata default.
	MarkSet(Parameter);
	return true;
}

bool FBlueprintCall::Invoke()
{
	// The iteration can meet non-parameter properties and the return value; both are skipped
	// below.
	for (TFieldIterator<FProperty> It(Function); It; ++It)
	{
		FProperty* Parameter = *It;
		if (!Parameter->HasAnyPropertyFlags(CPF_Parm) || Parameter->HasAnyPropertyFlags(CPF_ReturnParm) ||
			SetParameters.Contains(Parameter))
		{
			continue;
		}
		// For a parameter named Count, this looks up the key "CPP_Default_Count". A missing or
		// empty entry leaves the InitializeParms default in place.
		const FString* Default = Function->FindMetaData(FName(FString(TEXT("CPP_Default_")) + Parameter->GetName()));
		// A default that does not import stops the call before ProcessEvent. Defaults already
		// written stay in the block.
		if (Default && !Default->IsEmpty() && !ImportWholeText(Parameter, Parameter->ContainerPtrToValuePtr<void>(Parms), *Default))
		{
			return false;
		}
	}
	// Out parameters and the return value are read back from Parms through Get or GetText after
	// this call.
	Target->ProcessEvent(Function, Parms);
	return true;
}

FString FBlueprintCall::GetText(FName ParameterName) const
{
	FProperty* Parameter = FindParameterChecked(ParameterName);
	FString Text;
	// A null default value makes the whole value get exported. Target is passed as the export's
	// parent object.
	Parameter->ExportTextItem_Direct(Text, Parameter->ContainerPtrToValuePtr<void>(Parms), nullptr, Target, PPF_None);
	return Text;
}

FProperty* FBlueprintCall::FindParameterChecked(FName ParameterName) const
{
	FProperty* Parameter = FindParameter(Function, ParameterName);
	checkf(Parameter, TEXT("%s has no parameter %s"), *Function->GetName(), *ParameterName.ToString());
	return Parameter;
}

void FBlueprintCall::MarkSet(const FProperty* Parameter)
{
	// AddUnique keeps a single entry when the same parameter is set more than once.
	SetParameters.AddUnique(Parameter);
}

// FBlueprintFrame

FProperty* FBlueprintFrame::FindParameterChecked(FName ParameterName) const
{
	FProperty* Parameter = FindParameter(Function, ParameterName);
	checkf(Parameter, TEXT("%s has no parameter %s"), *Function->GetName(), *ParameterName.ToString());
	return Parameter;
}

// FBlueprintClassBuilder

FBlueprintClassBuilder::FBlueprintClassBuilder(UClass* InParentClass, FName InClassName)
	: ParentClass(InParentClass)
	, ClassName(InClassName)
{
	// An interface class cannot be the parent; Implements is the way to add one.
	checkf(ParentClass && !ParentClass->HasAnyClassFlags(CLASS_Interface), TEXT("A Blueprint class derives from a class"));
}

FBlueprintClassBuilder& FBlueprintClassBuilder::Implements(UClass* InterfaceClass)
{
	checkf(InterfaceClass && InterfaceClass->HasAnyClassFlags(CLASS_Interface), TEXT("Implements takes an interface class"));
	// Duplicates are not filtered, so adding an interface twice adds two entries to Interfaces.
	AddedInterfaces.Add(InterfaceClass);
	return *this;
}

FBlueprintClassBuilder& FBlueprintClassBuilder::Override(FName EventName, FBlueprintEventBody Body)
{
	Overrides.Add(TPair<FName, FBlueprintEventBody>(EventName, MoveTemp(Body)));
	return *this;
}

UClass* FBlueprintClassBuilder::Build()
{
	UPackage* Package = GetTransientPackage();
	UClass* NewClass = NewObject<UClass>(Package, UClass::StaticClass(), ClassName, RF_Public | RF_Transient);
	// Rooting keeps the class alive through garbage collection, and no code here unroots it.
	NewClass->AddToRoot();
	NewClass->SetSuperStruct(ParentClass);
	// These flags replace the class's flags as a whole rather than adding to them.
	NewClass->ClassFlags = CLASS_CompiledFromBlueprint | CLASS_Constructed;
	for (UClass* Interface : AddedInterfaces)
	{
		// The null pointer offset means the interface has no native part in this class; the true
		// flag marks it as implemented in Blueprint.
		NewClass->Interfaces.Add(FImplementedInterface{Interface, nullptr, true});
	}
	NewClass->StaticLink();

	for (TPair<FName, FBlueprintEventBody>& Entry : Overrides)
	{
		// The parent is searched first, then the added interfaces in the order Implements received
		// them, and the first match wins.
		UFunction* Overridden = ParentClass->FindFunctionByName(Entry.Key);
		for (int32 Index = 0; !Overridden && Index < AddedInterfaces.Num(); ++Index)
		{
			Overridden = AddedInterfaces[Index]->FindFunctionByName(Entry.Key);
		}
		checkf(Overridden && Overridden->HasAnyFunctionFlags(FUNC_BlueprintEvent),
			TEXT("%s is no Blueprint event of %s"), *Entry.Key.ToString(), *ParentClass->GetName());
		UFunction* Function = NewObject<UFunction>(NewClass, UFunction::StaticClass(), Entry.Key, RF_Public | RF_Transient);
		Function->SetSuperStruct(Overridden);
		// The overridden event's flags are copied without FUNC_Native, and FUNC_BlueprintEvent is
		// added.
		Function->FunctionFlags = (Overridden->FunctionFlags & ~FUNC_Native) | FUNC_BlueprintEvent;
		Function->StaticLink();
		// Every override shares this one thunk, which picks the body by the function pointer.
		Function->SetNativeFunc(&ExecBlueprintEvent);
		EventBodies().Add(Function, MoveTemp(Entry.Value));
		// Registering the function under the event name makes FindFunction on instances of the new
		// class find the override.
		NewClass->AddFunctionToFunctionMap(Function, Entry.Key);
	}
	// The bodies have been moved out, so a second Build adds only the overrides given after this
	// one.
	Overrides.Empty();
	return NewClass;
}

// FEditorPropertyEdit

namespace
{
	/** The properties along a path, outermost first; empty when a step is not editable or missing. */
	TArray<FProperty*> ResolveEditablePath(const UObject* Object, const FString& PropertyPath)
	{
		TArray<FProperty*> Chain;
		if (!Object)
		{
			return Chain;
		}
		TArray<FString> Names;
		// Empty segments are kept, so "A..B" or a trailing dot produces an empty name. That name
		// fails the lookup and makes the whole path fail.
		PropertyPath.ParseIntoArray(Names, TEXT("."), false);
		const UStruct* Scope = Object->GetClass();
		// Whether the object is a template decides which of the two disable-edit flags is checked.
		const bool bTemplate = Object->IsTemplate();
		for (const FString& Name : Names)
		{
			FProperty* Property = Scope ? Scope->FindPropertyByName(FName(Name)) : nullptr;
			if (!Property || !Property->HasAnyPropertyFlags(CPF_Edit) || Property->HasAnyPropertyFlags(CPF_EditConst) ||
				Property->HasAnyPropertyFlags(bTemplate ? CPF_DisableEditOnTemplate : CPF_DisableEditOnInstance))
			{
				// One failing step discards the whole chain, so callers only ever see a full path
				// or an empty one.
				return TArray<FProperty*>();
			}
			Chain.Add(Property);
			const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
			// Only a structure property opens a scope for the next name. For example, in "Count.X"
			// with Count an int, Scope becomes null and X fails.
			Scope = StructProperty ? StructProperty->Struct : nullptr;
		}
		return Chain;
	}

	void ClampToMetaData(const FProperty* Property, void* Value)
	{
		const FNumericProperty* Numeric = CastField<FNumericProperty>(Property);
		// Enum-backed numbers and non-numeric properties are left as imported.
		if (!Numeric || Numeric->IsEnum())
		{
			return;
		}
		// Integers pass through a double, so clamping applies to every numeric width the same way.
		double Current = Numeric->IsFloatingPoint() ? Numeric->GetFloatingPointPropertyValue(Value)
													: double(Numeric->GetSignedIntPropertyValue(Value));
		if (const FString* Min = Property->FindMetaData(FName(TEXT("ClampMin"))); Min && !Min->IsEmpty())
		{
			// For example, with ClampMin "0" and ClampMax "10", an imported 15 becomes 10 and -3
			// becomes 0.
			Current = std::max(Current, FCString::Atod(**Min));
		}
		if (const FString* Max = Property->FindMetaData(FName(TEXT("ClampMax"))); Max && !Max->IsEmpty())
		{
			Current = std::min(Current, FCString::Atod(**Max));
		}
		if (Numeric->IsFloatingPoint())
		{
			Numeric->SetFloatingPointPropertyValue(Value, Current);
		}
		else
		{
			// The conversion truncates toward zero. With ClampMax "2.5" on an int property, 3
			// becomes 2.5 and is stored as 2.
			Numeric->SetIntPropertyValue(Value, int64(Current));
		}
	}
}

bool FEditorPropertyEdit::IsEditable(const UObject* Object, const FString& PropertyPath)
{
	return ResolveEditablePath(Object, PropertyPath).Num() > 0;
}

bool FEditorPropertyEdit::SetPropertyValue(UObject* Object, const FString& PropertyPath, const FString& ValueText)
{
	const TArray<FProperty*> Chain = ResolveEditablePath(Object, PropertyPath);
	if (Chain.Num() == 0)
	{
		return false;
	}
	FProperty* Innermost = Chain.Last();
	void* Container = Object;
	// Each outer structure property moves Container to its value. For "Settings.Radius", Container
	// becomes the address of Settings inside Object, and Radius is then found within it.
	for (int32 Index = 0; Index + 1 < Chain.Num(); ++Index)
	{
		Container = Chain[Index]->ContainerPtrToValuePtr<void>(Container);
	}
	void* Value = Innermost->ContainerPtrToValuePtr<void>(Container);

	// Import into a scratch value first so a bad text leaves the object untouched.
	const int32 Alignment = std::max(Innermost->GetMinAlignment(), int32(__STDCPP_DEFAULT_NEW_ALIGNMENT__));
	void* Scratch = ::operator new(size_t(Innermost->GetSize()), std::align_val_t(size_t(Alignment)));
	// The scratch value is constructed before the import, as an import expects an initialized
	// value.
	Innermost->InitializeValue(Scratch);
	const bool bImported = ImportWholeText(Innermost, Scratch, ValueText);
	if (bImported)
	{
		ClampToMetaData(Innermost, Scratch);
		// PreEditChange runs only after a successful import, so text that fails sends no
		// notifications.
		Object->PreEditChange(Innermost);
		Innermost->CopyCompleteValue(Value, Scratch);
	}
	// The scratch value is destroyed on both paths; its contents have already been copied when the
	// import succeeded.
	Innermost->DestroyValue(Scratch);
	::operator delete(Scratch, std::align_val_t(size_t(Alignment)));
	if (!bImported)
	{
		return false;
	}
	FPropertyChangedEvent Event(Innermost, EPropertyChangeType::ValueSet);
	// The event's property is the innermost one, and its member property is the object's own
	// outermost member on the path.
	Event.SetActiveMemberProperty(Chain[0]);
	Object->PostEditChangeProperty(Event);
	return true;
}
