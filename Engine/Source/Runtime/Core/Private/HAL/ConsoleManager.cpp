/*
 * Keeps integer console variables in a map keyed by name, guarded by the manager's Mutex.
 * Registering an existing name raises an ensure and returns the same variable with its
 * registration count raised. UnregisterConsoleObject lowers that count and deletes the variable at
 * zero, so each registration needs one unregistration. Each variable guards Set with its own mutex
 * and keeps the value atomic, so reads take no lock; FAutoConsoleObject unregisters its target
 * when destroyed.
 */
#include "HAL/IConsoleManager.h"

#include "Containers/Map.h"
#include "CoreGlobals.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CString.h"
#include "Templates/UniquePtr.h"

#include <atomic>
#include <mutex>

namespace
{
class FConsoleVariableInt final : public IConsoleVariable
{
public:
	FConsoleVariableInt(int32 DefaultValue, const TCHAR* InHelp, EConsoleVariableFlags InFlags)
		: Help(InHelp ? InHelp : TEXT("")), Flags(static_cast<uint32>(InFlags) & ECVF_FlagMask), Value(DefaultValue)
	{
	}

	const TCHAR* GetHelp() const override { return *Help; }
	EConsoleVariableFlags GetFlags() const override { return static_cast<EConsoleVariableFlags>(Flags); }

	void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy) override
	{
		const uint32 NewSetBy = static_cast<uint32>(SetBy) & ECVF_SetByMask;
		std::lock_guard Lock(SetMutex);
		// A set from a numerically lower SetBy than the last accepted one is ignored; an equal or
		// higher one wins.
		if (NewSetBy < LastSetBy)
		{
			return;
		}
		LastSetBy = NewSetBy;
		Value.store(FCString::Atoi(InValue ? InValue : TEXT("")), std::memory_order_release);
	}

	// The acquire load pairs with the release store in Set.
	int32 GetInt() const override { return Value.load(std::memory_order_acquire); }
	float GetFloat() const override { return static_cast<float>(GetInt()); }
	FString GetString() const override { return FString::FromInt(GetInt()); }

	/** Registrations not yet undone; guarded by the manager's lock. */
	int32 Registrations = 1;

private:
	const FString Help;
	const uint32 Flags;
	std::atomic<int32> Value;
	std::mutex SetMutex;
	uint32 LastSetBy = ECVF_SetByConstructor;
};

class FConsoleManager final : public IConsoleManager
{
public:
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help,
											  uint32 Flags) override
	{
		check(Name != nullptr && *Name != TEXT('\0'));
		std::lock_guard Lock(Mutex);
		if (TUniquePtr<FConsoleVariableInt>* Existing = Variables.Find(FString(Name)))
		{
			ensureMsgf(false, TEXT("Console variable '%s' is already registered"), Name);
			++(*Existing)->Registrations;
			return Existing->Get();
		}
		TUniquePtr<FConsoleVariableInt>& Added =
			Variables.Add(FString(Name), MakeUnique<FConsoleVariableInt>(DefaultValue, Help,
																		 static_cast<EConsoleVariableFlags>(Flags)));
		return Added.Get();
	}

	void UnregisterConsoleObject(IConsoleObject* ConsoleObject) override
	{
		std::lock_guard Lock(Mutex);
		// The variable is found by a linear scan over pointers; an object that is not registered
		// is ignored.
		for (auto& Pair : Variables)
		{
			if (Pair.Value.Get() == ConsoleObject)
			{
				if (--Pair.Value->Registrations == 0)
				{
					// The key is copied before Remove destroys the pair, and the loop returns at
					// once because removal disturbs the iteration.
					const FString Name = Pair.Key;
					Variables.Remove(Name);
				}
				return;
			}
		}
	}

	IConsoleVariable* FindConsoleVariable(const TCHAR* Name) const override
	{
		std::lock_guard Lock(Mutex);
		// A null name is looked up as the empty string.
		const TUniquePtr<FConsoleVariableInt>* Found = Variables.Find(FString(Name ? Name : TEXT("")));
		return Found ? Found->Get() : nullptr;
	}

private:
	mutable std::mutex Mutex;
	TMap<FString, TUniquePtr<FConsoleVariableInt>> Variables;
};
} // namespace

IConsoleManager& IConsoleManager::Get()
{
	// Never destroyed: module statics unregister their variables during the process's exit.
	static FConsoleManager* const Manager = new FConsoleManager;
	return *Manager;
}

FAutoConsoleObject::FAutoConsoleObject(IConsoleObject* InTarget) : Target(InTarget)
{
	check(Target != nullptr);
}

FAutoConsoleObject::~FAutoConsoleObject()
{
	IConsoleManager::Get().UnregisterConsoleObject(Target);
}

int32 TAutoConsoleVariable<int32>::GetValueOnGameThread() const
{
	// The read itself takes no lock, but the call asserts it runs on the game thread.
	check(IsInGameThread());
	return AsVariable()->GetInt();
}
