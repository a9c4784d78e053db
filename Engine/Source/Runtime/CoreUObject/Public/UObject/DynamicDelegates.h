/*
 * Turns member-function bindings written as AddDynamic(Obj, &UFoo::Bar) into bindings by name.
 * Each macro stringizes the function expression, STATIC_FUNCTION_FNAME trims it to the bare name,
 * and the __Internal_ methods null-check the object and pointer before the script-delegate base
 * receives only the object and that name. Apart from the null check, the method pointer never
 * reaches the base; it serves to fix the signature at compile time. The DECLARE_ macros wrap each
 * base in a named class whose Execute or Broadcast forwards its arguments to the generated wrapper
 * function.
 */
#pragma once

// Dynamic (reflected) delegates: DECLARE_DYNAMIC_DELEGATE_* and DECLARE_DYNAMIC_MULTICAST_DELEGATE_*.
// A binding is an object and the NAME of one of its reflected functions; a call copies the
// arguments into one parameter block (the generated "<Delegate>_DelegateWrapper") and runs the
// function through ProcessEvent.

#include "CoreMinimal.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ScriptDelegates.h"

#include <type_traits>

class UObject;

namespace UE::Delegates::Private
{
	/** "&UFoo::Bar" to "Bar": the function name that AddDynamic and its relatives bind. */
	COREUOBJECT_API FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName);
	/** Binding a function that is not a reflected function of the object is a checked failure. */
	COREUOBJECT_API void CheckDynamicBinding(const UObject* InObject, FName InFunctionName);
}

// This is a run-time call that builds the FName from the trimmed text at each bind, add, remove or
// query.
#define STATIC_FUNCTION_FNAME(str) UE::Delegates::Private::GetTrimmedMemberFunctionName(str)

/** A single-cast dynamic delegate whose signature takes ParamTypes. */
template <typename... ParamTypes>
class TBaseDynamicDelegate : public FScriptDelegate
{
public:
	// A bound method must return void and take exactly ParamTypes; any other signature fails to
	// compile at the bind macro.
	template <typename UserClass>
	using TMethodPtr = void (UserClass::*)(ParamTypes...);

	// std::type_identity_t keeps InMethodPtr out of template deduction, so UserClass comes from
	// the object alone, and a pointer to a base-class method still converts to
	// TMethodPtr<UserClass>.
	template <typename UserClass>
	void __Internal_BindDynamic(UserClass* InUserObject, std::type_identity_t<TMethodPtr<UserClass>> InMethodPtr, FName InFunctionName)
	{
		// Both must be non-null. Beyond this check the method pointer plays no part in the
		// binding.
		check(InUserObject != nullptr && InMethodPtr != nullptr);
		// This implicit conversion requires UserClass to derive from UObject.
		UObject* Object = InUserObject;
		// Validation runs before binding, so a name that is not a reflected function of the object
		// fails where it is bound.
		UE::Delegates::Private::CheckDynamicBinding(Object, InFunctionName);
		BindUFunction(Object, InFunctionName);
	}
};

/** A multicast dynamic delegate whose signature takes ParamTypes. */
template <typename... ParamTypes>
class TBaseDynamicMulticastDelegate : public FMulticastScriptDelegate
{
public:
	template <typename UserClass>
	using TMethodPtr = void (UserClass::*)(ParamTypes...);

	// MakeBinding builds and checks the binding before Add sees it.
	template <typename UserClass>
	void __Internal_AddDynamic(UserClass* InUserObject, std::type_identity_t<TMethodPtr<UserClass>> InMethodPtr, FName InFunctionName)
	{
		Add(MakeBinding(InUserObject, InMethodPtr, InFunctionName));
	}

	// Same path as AddDynamic, ending in AddUnique instead of Add.
	template <typename UserClass>
	void __Internal_AddUniqueDynamic(UserClass* InUserObject, std::type_identity_t<TMethodPtr<UserClass>> InMethodPtr, FName InFunctionName)
	{
		AddUnique(MakeBinding(InUserObject, InMethodPtr, InFunctionName));
	}

	template <typename UserClass>
	void __Internal_RemoveDynamic(UserClass* InUserObject, std::type_identity_t<TMethodPtr<UserClass>> InMethodPtr, FName InFunctionName)
	{
		// Removal does not run CheckDynamicBinding; only the object and the trimmed function name
		// reach Remove.
		check(InUserObject != nullptr && InMethodPtr != nullptr);
		Remove(static_cast<const UObject*>(InUserObject), InFunctionName);
	}

	template <typename UserClass>
	bool __Internal_IsAlreadyBound(UserClass* InUserObject, std::type_identity_t<TMethodPtr<UserClass>> InMethodPtr, FName InFunctionName) const
	{
		// Like removal, the query goes by object and name only, so the method pointer does not
		// affect the answer.
		check(InUserObject != nullptr && InMethodPtr != nullptr);
		return Contains(static_cast<const UObject*>(InUserObject), InFunctionName);
	}

private:
	// Shared by both add paths so that they run the same null and reflection checks and produce a
	// standalone FScriptDelegate.
	template <typename UserClass>
	static FScriptDelegate MakeBinding(UserClass* InUserObject, TMethodPtr<UserClass> InMethodPtr, FName InFunctionName)
	{
		check(InUserObject != nullptr && InMethodPtr != nullptr);
		UObject* Object = InUserObject;
		UE::Delegates::Private::CheckDynamicBinding(Object, InFunctionName);
		// A fresh local binding, returned by value, is what the invocation list receives.
		FScriptDelegate Binding;
		Binding.BindUFunction(Object, InFunctionName);
		return Binding;
	}
};

// #FuncName stringizes the argument as written. For example, Delegate.BindDynamic(this,
// &UMyActor::OnHit) passes TEXT("&UMyActor::OnHit"), which is trimmed to OnHit. The expression
// must name the method directly so that the trimmed text matches the reflected function.
#define BindDynamic(UserObject, FuncName) __Internal_BindDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
// Invoked on a multicast delegate member, e.g. OnHit.AddDynamic(this, &UMyActor::HandleHit), since
// the expansion is a call to a member of that object.
#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define AddUniqueDynamic(UserObject, FuncName) \
	__Internal_AddUniqueDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
// Because these are function-like macros, every later IsAlreadyBound(...), BindDynamic(...) and
// the others expands this way. No other function can be called by these names after this header.
#define IsAlreadyBound(UserObject, FuncName) \
	__Internal_IsAlreadyBound(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))

// The parentheses of a FUNC_CONCAT(...) call keep its commas from splitting it, so a whole
// parameter list travels as one macro argument and expands back into the list where it is
// substituted.
#define FUNC_CONCAT(...) __VA_ARGS__

/** The delegate type; ExecFunction is the generated wrapper that fills the parameter block. */
#define FUNC_DECLARE_DYNAMIC_DELEGATE(DynamicDelegateName, ExecFunction, FuncParamList, FuncParamPassThru, ...) \
	class DynamicDelegateName : public TBaseDynamicDelegate<__VA_ARGS__> \
	{ \
	public: \
		void Execute(FuncParamList) const { ExecFunction(*this __VA_OPT__(, ) FuncParamPassThru); } \
		bool ExecuteIfBound(FuncParamList) const \
		{ \
			if (IsBound()) \
			{ \
				Execute(FuncParamPassThru); \
				return true; \
			} \
			return false; \
		} \
	}

// Broadcast passes the delegate itself as the wrapper's first argument. __VA_OPT__(, ) adds the
// comma only when parameter types are given, so it expands to ExecFunction(*this) with none and
// ExecFunction(*this, InA) with one. Unlike the single-cast class there is no ExecuteIfBound, and
// Broadcast returns nothing.
#define FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DynamicMulticastDelegateName, ExecFunction, FuncParamList, FuncParamPassThru, ...) \
	class DynamicMulticastDelegateName : public TBaseDynamicMulticastDelegate<__VA_ARGS__> \
	{ \
	public: \
		void Broadcast(FuncParamList) const { ExecFunction(*this __VA_OPT__(, ) FuncParamPassThru); } \
	}

// With no parameters both lists and the type pack are empty. The class then derives from
// TBaseDynamicDelegate<>, and Execute() calls DelegateName_DelegateWrapper(*this), a function this
// macro names but does not define.
#define DECLARE_DYNAMIC_DELEGATE(DelegateName) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, , )

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, , )

// For example, DECLARE_DYNAMIC_DELEGATE_OneParam(FOnScore, int32, Points) yields class FOnScore
// deriving from TBaseDynamicDelegate<int32>, with Execute(int32 InPoints) calling
// FOnScore_DelegateWrapper(*this, InPoints).
#define DECLARE_DYNAMIC_DELEGATE_OneParam(DelegateName, Param1Type, Param1Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name), \
		FUNC_CONCAT(In##Param1Name), Param1Type)

// Same expansion with Broadcast(int32 InPoints). A bound method then has to be void
// (UserClass::*)(int32) to pass AddDynamic.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type, Param1Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name), \
		FUNC_CONCAT(In##Param1Name), Param1Type)

// Types enter the pack in declaration order. For example, (FOnHit, AActor*, Other, float, Damage)
// gives TBaseDynamicDelegate<AActor*, float> and Execute(AActor* InOther, float InDamage); a
// method taking (float, AActor*) does not match TMethodPtr and fails to compile.
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name), Param1Type, Param2Type)

// The pack holds types alone, so two declarations that differ only in parameter names accept the
// same methods.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name), Param1Type, Param2Type)

// A type with a top-level comma, such as TMap<FName, int32>, would split into two macro arguments,
// so such a type has to be passed through a typedef.
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name), Param1Type, Param2Type, Param3Type)

// Each name is pasted after In, so a parameter named InValue appears as InInValue in Broadcast's
// parameter list.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name), Param1Type, Param2Type, Param3Type)

// Each type is used verbatim both in Execute and in the pack. A const FString& parameter is
// therefore taken by reference, and the bound method must also take const FString&.
#define DECLARE_DYNAMIC_DELEGATE_FourParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name, Param4Type In##Param4Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name, In##Param4Name), Param1Type, Param2Type, Param3Type, Param4Type)

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name, Param4Type In##Param4Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name, In##Param4Name), Param1Type, Param2Type, Param3Type, Param4Type)

// Every arity takes the name plus one type and name per parameter: here 1 + 2 × 5 = 11 arguments.
// A missing one is a preprocessing error.
#define DECLARE_DYNAMIC_DELEGATE_FiveParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name, Param4Type In##Param4Name, Param5Type In##Param5Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name, In##Param4Name, In##Param5Name), Param1Type, Param2Type, Param3Type, Param4Type, Param5Type)

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name, Param4Type In##Param4Name, Param5Type In##Param5Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name, In##Param4Name, In##Param5Name), Param1Type, Param2Type, Param3Type, Param4Type, Param5Type)

// For six parameters that is 13 arguments, and the wrapper call receives seven: *this, then
// InParam1Name through InParam6Name.
#define DECLARE_DYNAMIC_DELEGATE_SixParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name, Param4Type In##Param4Name, Param5Type In##Param5Name, Param6Type In##Param6Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name, In##Param4Name, In##Param5Name, In##Param6Name), Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, Param6Type)

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name, Param4Type In##Param4Name, Param5Type In##Param5Name, Param6Type In##Param6Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name, In##Param4Name, In##Param5Name, In##Param6Name), Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, Param6Type)

// ExecuteIfBound returns false without calling the wrapper when IsBound is false, and Execute
// calls it unconditionally.
#define DECLARE_DYNAMIC_DELEGATE_SevenParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name, Param4Type In##Param4Name, Param5Type In##Param5Name, Param6Type In##Param6Name, Param7Type In##Param7Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name, In##Param4Name, In##Param5Name, In##Param6Name, In##Param7Name), Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, Param6Type, Param7Type)

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SevenParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name, Param4Type In##Param4Name, Param5Type In##Param5Name, Param6Type In##Param6Name, Param7Type In##Param7Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name, In##Param4Name, In##Param5Name, In##Param6Name, In##Param7Name), Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, Param6Type, Param7Type)

#define DECLARE_DYNAMIC_DELEGATE_EightParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name, Param4Type In##Param4Name, Param5Type In##Param5Name, Param6Type In##Param6Name, Param7Type In##Param7Name, Param8Type In##Param8Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name, In##Param4Name, In##Param5Name, In##Param6Name, In##Param7Name, In##Param8Name), Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, Param6Type, Param7Type, Param8Type)

// Broadcast makes no IsBound check before calling the wrapper.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_EightParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name, Param4Type In##Param4Name, Param5Type In##Param5Name, Param6Type In##Param6Name, Param7Type In##Param7Name, Param8Type In##Param8Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name, In##Param4Name, In##Param5Name, In##Param6Name, In##Param7Name, In##Param8Name), Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, Param6Type, Param7Type, Param8Type)

// NineParams is the last arity this header defines, with 19 macro arguments and a nine-type pack.
#define DECLARE_DYNAMIC_DELEGATE_NineParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name, Param9Type, Param9Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name, Param4Type In##Param4Name, Param5Type In##Param5Name, Param6Type In##Param6Name, Param7Type In##Param7Name, Param8Type In##Param8Name, Param9Type In##Param9Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name, In##Param4Name, In##Param5Name, In##Param6Name, In##Param7Name, In##Param8Name, In##Param9Name), Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, Param6Type, Param7Type, Param8Type, Param9Type)

// Broadcast with nine arguments expands to DelegateName_DelegateWrapper(*this, InParam1Name, …,
// InParam9Name).
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_NineParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name, Param3Type, Param3Name, Param4Type, Param4Name, Param5Type, Param5Name, Param6Type, Param6Name, Param7Type, Param7Name, Param8Type, Param8Name, Param9Type, Param9Name) \
	BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE) \
	FUNC_DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName, DelegateName##_DelegateWrapper, FUNC_CONCAT(Param1Type In##Param1Name, Param2Type In##Param2Name, Param3Type In##Param3Name, Param4Type In##Param4Name, Param5Type In##Param5Name, Param6Type In##Param6Name, Param7Type In##Param7Name, Param8Type In##Param8Name, Param9Type In##Param9Name), \
		FUNC_CONCAT(In##Param1Name, In##Param2Name, In##Param3Name, In##Param4Name, In##Param5Name, In##Param6Name, In##Param7Name, In##Param8Name, In##Param9Name), Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, Param6Type, Param7Type, Param8Type, Param9Type)
