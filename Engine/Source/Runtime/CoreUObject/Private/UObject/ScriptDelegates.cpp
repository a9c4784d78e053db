/*
 * Implements dynamic delegates that call a reflected function by name on a weakly held object. A
 * single binding stores the object and the function name and looks the function up at call time,
 * so it can dispatch only to functions the reflection system knows. The multicast form keeps an
 * invocation list that Add and AddUnique compact first, dropping bindings with no name or no
 * remaining object. GetTrimmedMemberFunctionName reduces a member-function expression to the bare
 * name these bindings store.
 */
#include "UObject/ScriptDelegates.h"

#include "UObject/Class.h"
#include "UObject/DynamicDelegates.h"
#include "UObject/Object.h"

void FScriptDelegate::BindUFunction(UObject* InObject, const FName& InFunctionName)
{
	Object = InObject;
	FunctionName = InFunctionName;
}

// Bound only when three things hold: the object is still live, a name is set, and the object has a
// reflected function of that name. A binding to a missing function therefore reads as unbound.
bool FScriptDelegate::IsBound() const
{
	UObject* Target = Object.Get();
	return Target && !FunctionName.IsNone() && Target->FindFunction(FunctionName) != nullptr;
}

// A null InUserObject never matches, even against an entry whose object is gone.
bool FScriptDelegate::IsBoundToObject(const UObject* InUserObject) const
{
	return InUserObject && Object.Get(true) == InUserObject;
}

// An entry can be dropped once it has no function name or its object is gone.
bool FScriptDelegate::IsCompactable() const
{
	return FunctionName.IsNone() || !Object.Get(true);
}

void FScriptDelegate::Unbind()
{
	Object.Reset();
	FunctionName = FName();
}

FString FScriptDelegate::ToString() const
{
	const UObject* Target = Object.Get();
	return Target ? Target->GetPathName() + TEXT(".") + FunctionName.ToString() : FString(TEXT("(null)"));
}

// Looks the function up on every call and asserts that it exists; Parameters must hold that
// function's parameter block.
void FScriptDelegate::ProcessDelegateInternal(void* Parameters) const
{
	UObject* Target = Object.Get();
	checkf(Target && !FunctionName.IsNone(), TEXT("Called an unbound dynamic delegate"));
	Target->ProcessEvent(Target->FindFunctionChecked(FunctionName), Parameters);
}

bool FMulticastScriptDelegate::Contains(const FScriptDelegate& InDelegate) const
{
	return InvocationList.Contains(InDelegate);
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	for (const FScriptDelegate& Binding : InvocationList)
	{
		if (Binding.FunctionName == InFunctionName && Binding.IsBoundToObject(InObject))
		{
			return true;
		}
	}
	return false;
}

// Compacts before adding, so stale bindings are cleared lazily on each add rather than on removal.
void FMulticastScriptDelegate::Add(const FScriptDelegate& InDelegate)
{
	CompactInvocationList();
	InvocationList.Add(InDelegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& InDelegate)
{
	CompactInvocationList();
	InvocationList.AddUnique(InDelegate);
}

// TArray::Remove drops every equal entry, not just the first.
void FMulticastScriptDelegate::Remove(const FScriptDelegate& InDelegate)
{
	InvocationList.Remove(InDelegate);
}

void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	// Walks backward, so RemoveAt shifts only entries that were already checked.
	for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
	{
		if (InvocationList[Index].FunctionName == InFunctionName && InvocationList[Index].IsBoundToObject(InObject))
		{
			InvocationList.RemoveAt(Index);
		}
	}
}

void FMulticastScriptDelegate::RemoveAll(const UObject* InObject)
{
	for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
	{
		if (InvocationList[Index].IsBoundToObject(InObject))
		{
			InvocationList.RemoveAt(Index);
		}
	}
}

TArray<UObject*> FMulticastScriptDelegate::GetAllObjects() const
{
	TArray<UObject*> Objects;
	for (const FScriptDelegate& Binding : InvocationList)
	{
		if (UObject* Target = Binding.GetUObject())
		{
			Objects.Add(Target);
		}
	}
	return Objects;
}

FString FMulticastScriptDelegate::ToString() const
{
	FString Result(TEXT("("));
	for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
	{
		if (Index > 0)
		{
			Result += TEXT(",");
		}
		Result += InvocationList[Index].ToString();
	}
	return Result + TEXT(")");
}

void FMulticastScriptDelegate::ProcessMulticastDelegateInternal(void* Parameters) const
{
	// A copy, so listeners may bind and unbind while the broadcast runs.
	const TArray<FScriptDelegate> Listeners = InvocationList;
	for (const FScriptDelegate& Listener : Listeners)
	{
		// A listener whose object is gone is skipped, but a live object missing the function fails
		// FindFunctionChecked.
		if (UObject* Target = Listener.Object.Get())
		{
			Target->ProcessEvent(Target->FindFunctionChecked(Listener.FunctionName), Parameters);
		}
	}
}

void FMulticastScriptDelegate::CompactInvocationList()
{
	for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
	{
		if (InvocationList[Index].IsCompactable())
		{
			InvocationList.RemoveAt(Index);
		}
	}
}

namespace UE::Delegates::Private
{
	// Takes the text after the last "::", skips any leading '&' and spaces, and stops at a space,
	// ')' or the end. "&AFoo::OnHit" gives "OnHit", and "&OnHit" with no scope gives the same.
	FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName)
	{
		const TCHAR* Start = InMacroFunctionName;
		for (const TCHAR* It = InMacroFunctionName; *It; ++It)
		{
			if (It[0] == TEXT(':') && It[1] == TEXT(':'))
			{
				Start = It + 2;
			}
		}
		while (*Start == TEXT('&') || *Start == TEXT(' '))
		{
			++Start;
		}
		const TCHAR* End = Start;
		while (*End && *End != TEXT(' ') && *End != TEXT(')'))
		{
			++End;
		}
		return FName(FString(int32(End - Start), Start));
	}

	// Fails when the binding is made if the name is not a reflected function of the object's
	// class, rather than later when the delegate is called.
	void CheckDynamicBinding(const UObject* InObject, FName InFunctionName)
	{
		checkf(InObject->FindFunction(InFunctionName), TEXT("Unable to bind a delegate to %s: it is not a reflected function of %s"),
			*InFunctionName.ToString(), *InObject->GetClass()->GetName());
	}
}
