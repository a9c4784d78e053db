#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** Flags of a console variable; the top byte tells who set its value last. */
enum EConsoleVariableFlags
{
	ECVF_FlagMask = 0x0000ffff,
	ECVF_Default = 0x0,

	ECVF_SetByMask = 0xff000000,
	/** The default given at registration. */
	ECVF_SetByConstructor = 0x00000000,
	/** Code calling Set without naming a setter. */
	ECVF_SetByCode = 0x09000000,
	/** The console; outranks code. */
	ECVF_SetByConsole = 0x0A000000,
};

class IConsoleVariable;

/** Something registered with the console manager under a name. */
class CORE_API IConsoleObject
{
public:
	virtual ~IConsoleObject() = default;

	virtual const TCHAR* GetHelp() const = 0;
	virtual EConsoleVariableFlags GetFlags() const = 0;
	virtual IConsoleVariable* AsVariable() { return nullptr; }
};

/** A named value that code reads and the console or code sets. Reading and setting are safe from any thread. */
class CORE_API IConsoleVariable : public IConsoleObject
{
public:
	/**
	 * Sets the value from text (an integer variable reads it like FCString::Atoi). A setter that ranks below the
	 * one that set the value last is ignored: constructor < code < console.
	 */
	virtual void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;

	virtual int32 GetInt() const = 0;
	virtual float GetFloat() const = 0;
	virtual FString GetString() const = 0;

	void Set(int32 InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*FString::FromInt(InValue), SetBy); }

	IConsoleVariable* AsVariable() override { return this; }
};

/** The registry of console variables. Names compare without case. Usable from any thread. */
class CORE_API IConsoleManager
{
public:
	static IConsoleManager& Get();

	/**
	 * Registers an integer variable. Registering a name that is already taken is a failed ensure and returns
	 * the variable registered first, unchanged; it then stays until every registration of it is undone.
	 */
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help,
													  uint32 Flags = ECVF_Default) = 0;

	/** Undoes one registration; the last one removes and deletes the object, and pointers to it go stale. */
	virtual void UnregisterConsoleObject(IConsoleObject* ConsoleObject) = 0;

	/** The registered variable of that name, or null. */
	virtual IConsoleVariable* FindConsoleVariable(const TCHAR* Name) const = 0;

protected:
	virtual ~IConsoleManager() = default;
};

/** A console object registered for as long as this object lives, typically a static of its module. */
class CORE_API FAutoConsoleObject
{
protected:
	explicit FAutoConsoleObject(IConsoleObject* InTarget);
	~FAutoConsoleObject();
	FAutoConsoleObject(const FAutoConsoleObject&) = delete;
	FAutoConsoleObject& operator=(const FAutoConsoleObject&) = delete;

	IConsoleVariable* AsVariable() const { return Target->AsVariable(); }

private:
	IConsoleObject* Target;
};

template <typename T> class TAutoConsoleVariable;

/** An integer console variable registered by its constructor and unregistered by its destructor. */
template <> class TAutoConsoleVariable<int32> : private FAutoConsoleObject
{
public:
	TAutoConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags))
	{
	}

	/** The value; to be read on the game thread (a checked failure elsewhere). */
	CORE_API int32 GetValueOnGameThread() const;

	int32 GetValueOnAnyThread(bool = false) const { return AsVariable()->GetInt(); }

	IConsoleVariable& operator*() { return *AsVariable(); }
	const IConsoleVariable& operator*() const { return *AsVariable(); }
	IConsoleVariable* operator->() { return AsVariable(); }
	const IConsoleVariable* operator->() const { return AsVariable(); }
	IConsoleVariable* AsVariable() { return FAutoConsoleObject::AsVariable(); }
	const IConsoleVariable* AsVariable() const { return FAutoConsoleObject::AsVariable(); }
};
