#pragma once

// Blueprint simulation for tests: reflected calls by name, run-time subclasses whose Blueprint
// events have bodies, and property edits the way the editor makes them.

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/UnrealType.h"

#include <type_traits>

namespace UE::BlueprintTestKit::Private
{
	/** Whether a property can hold a value of the C++ type T, as far as its kind tells. */
	template <typename T>
	bool HoldsType(const FProperty* Property)
	{
		if (Property->ElementSize != int32(sizeof(T)))
		{
			return false;
		}
		if constexpr (std::is_same_v<T, bool>)
		{
			return CastField<FBoolProperty>(Property) != nullptr;
		}
		else if constexpr (std::is_same_v<T, int32>)
		{
			return CastField<FIntProperty>(Property) != nullptr;
		}
		else if constexpr (std::is_same_v<T, float>)
		{
			return CastField<FFloatProperty>(Property) != nullptr;
		}
		else if constexpr (std::is_same_v<T, double>)
		{
			return CastField<FDoubleProperty>(Property) != nullptr;
		}
		else if constexpr (std::is_same_v<T, FString>)
		{
			return CastField<FStrProperty>(Property) != nullptr;
		}
		else if constexpr (std::is_same_v<T, FName>)
		{
			return CastField<FNameProperty>(Property) != nullptr;
		}
		else if constexpr (std::is_same_v<T, FText>)
		{
			return CastField<FTextProperty>(Property) != nullptr;
		}
		else if constexpr (std::is_enum_v<T>)
		{
			return CastField<FEnumProperty>(Property) != nullptr || CastField<FByteProperty>(Property) != nullptr;
		}
		else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<UObject, std::remove_cv_t<std::remove_pointer_t<T>>>)
		{
			const FObjectProperty* ObjectProperty = CastField<FObjectProperty>(Property);
			return ObjectProperty && ObjectProperty->PropertyClass->IsChildOf(std::remove_cv_t<std::remove_pointer_t<T>>::StaticClass());
		}
		else if constexpr (requires { T::StaticStruct(); })
		{
			const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
			return StructProperty && StructProperty->Struct == T::StaticStruct();
		}
		else
		{
			return true;
		}
	}
}

/**
 * One reflected call, made the way a Blueprint node makes it: arguments by parameter name,
 * given as text (imported as the editor imports it) or as typed values; parameters left out take
 * their CPP_Default_<Name> metadata, else the type's default. Invoke runs ProcessEvent, so the
 * most derived implementation (a Blueprint override included) runs.
 */
class BLUEPRINTTESTKIT_API FBlueprintCall
{
public:
	/** The function must be a reflected function of the object's class; checked. */
	FBlueprintCall(UObject* InTarget, FName FunctionName);
	FBlueprintCall(const FBlueprintCall&) = delete;
	FBlueprintCall& operator=(const FBlueprintCall&) = delete;
	~FBlueprintCall();

	UFunction* GetFunction() const { return Function; }

	/** Sets an argument from text; false when there is no such parameter or the text is no value of its type. */
	bool SetArgumentText(FName ParameterName, const FString& Text);

	/** Sets an argument from a typed value; a missing parameter or a type that does not fit is a checked failure. */
	template <typename T>
	FBlueprintCall& Arg(FName ParameterName, const T& Value)
	{
		FProperty* Parameter = FindParameterChecked(ParameterName);
		checkf(UE::BlueprintTestKit::Private::HoldsType<T>(Parameter), TEXT("Parameter %s does not hold this type"),
			*ParameterName.ToString());
		*Parameter->ContainerPtrToValuePtr<T>(Parms) = Value;
		MarkSet(Parameter);
		return *this;
	}

	/** Fills the parameters not set from their defaults and calls the function. False when a default does not import. */
	bool Invoke();

	/** A parameter or the return value ("ReturnValue") after the call. */
	template <typename T>
	const T& Get(FName ParameterName = FName(TEXT("ReturnValue"))) const
	{
		FProperty* Parameter = FindParameterChecked(ParameterName);
		checkf(UE::BlueprintTestKit::Private::HoldsType<T>(Parameter), TEXT("Parameter %s does not hold this type"),
			*ParameterName.ToString());
		return *Parameter->ContainerPtrToValuePtr<T>(Parms);
	}

	/** A parameter or the return value as text. */
	FString GetText(FName ParameterName = FName(TEXT("ReturnValue"))) const;

private:
	FProperty* FindParameterChecked(FName ParameterName) const;
	void MarkSet(const FProperty* Parameter);

	UObject* Target;
	UFunction* Function;
	uint8* Parms = nullptr;
	TArray<const FProperty*> SetParameters;
};

/** The parameters of a Blueprint event body: read them by name, set the return value. */
class BLUEPRINTTESTKIT_API FBlueprintFrame
{
public:
	FBlueprintFrame(UFunction* InFunction, uint8* InParms)
		: Function(InFunction)
		, Parms(InParms)
	{
	}

	UFunction* GetFunction() const { return Function; }

	template <typename T>
	T& Param(FName ParameterName) const
	{
		FProperty* Parameter = FindParameterChecked(ParameterName);
		checkf(UE::BlueprintTestKit::Private::HoldsType<T>(Parameter), TEXT("Parameter %s does not hold this type"),
			*ParameterName.ToString());
		return *Parameter->ContainerPtrToValuePtr<T>(Parms);
	}

	template <typename T>
	void SetReturnValue(const T& Value) const
	{
		Param<T>(FName(TEXT("ReturnValue"))) = Value;
	}

private:
	FProperty* FindParameterChecked(FName ParameterName) const;

	UFunction* Function;
	uint8* Parms;
};

/** The body of a Blueprint event: the object it runs on and the call's parameters. */
using FBlueprintEventBody = TFunction<void(UObject* Self, const FBlueprintFrame& Frame)>;

/**
 * Defines a class at run time that derives from a reflected class, as a Blueprint does. Its
 * instances are made with NewObject and run the parent's native constructor; the events given a
 * body override the parent's (or an implemented interface's) Blueprint events.
 */
class BLUEPRINTTESTKIT_API FBlueprintClassBuilder
{
public:
	FBlueprintClassBuilder(UClass* InParentClass, FName InClassName);

	/** Also implements an interface the parent does not, in Blueprint only (no native side). */
	FBlueprintClassBuilder& Implements(UClass* InterfaceClass);
	/** Gives a body to a Blueprint event (BlueprintImplementableEvent or BlueprintNativeEvent); checked. */
	FBlueprintClassBuilder& Override(FName EventName, FBlueprintEventBody Body);
	/** Builds the class in the transient package; it lives until the process ends. */
	UClass* Build();

private:
	UClass* ParentClass;
	FName ClassName;
	TArray<UClass*> AddedInterfaces;
	TArray<TPair<FName, FBlueprintEventBody>> Overrides;
};

/** Property edits the way the details panel makes them. */
struct BLUEPRINTTESTKIT_API FEditorPropertyEdit
{
	/**
	 * Sets the property at PropertyPath ("Member" or "Member.Inner" through structures) of Object
	 * from text, like the details panel: only editable properties (Edit, not EditConst, allowed on
	 * a template or an instance as the property says); numbers are clamped to ClampMin and ClampMax;
	 * then PreEditChange and PostEditChangeProperty run with the innermost changed property and
	 * the object's member property. False, with nothing changed, when the edit is not possible.
	 */
	static bool SetPropertyValue(UObject* Object, const FString& PropertyPath, const FString& ValueText);

	/** Whether the details panel would let the property at PropertyPath be edited. */
	static bool IsEditable(const UObject* Object, const FString& PropertyPath);
};
