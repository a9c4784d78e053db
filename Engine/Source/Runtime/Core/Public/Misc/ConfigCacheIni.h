#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreGlobals.h"

/**
 * The project's configuration, read from its ini files. A configuration name such as GEngineIni ("Engine")
 * stands for ProjectConfigDir()/Default<Name>.ini; the file is read on the first query after the project folder
 * is set (a new project folder means new files) and kept. Sections and keys compare without case. Usable from
 * any thread.
 *
 * File format: "[Section]" starts a section; "Key=Value" sets the key, replacing every earlier value; "+Key=Value"
 * adds a value to the key's list unless the list holds it already; lines starting with ';' and lines without
 * '=' are skipped. Keys and values are trimmed; a value in double quotes loses them, and \" and \\ inside stand
 * for " and \.
 */
class CORE_API FConfigCacheIni
{
public:
	FConfigCacheIni();
	~FConfigCacheIni();
	FConfigCacheIni(const FConfigCacheIni&) = delete;
	FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;

	/** The key's first value; false, with Value untouched, when the section or key is missing. */
	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename) const;

	/** The value read as FCString::Atoi, Atoi64, Atof or Atod would; false, untouched, when missing. */
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename) const;
	bool GetInt64(const TCHAR* Section, const TCHAR* Key, int64& Value, const FString& Filename) const;
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename) const;
	bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename) const;

	/** "True", "Yes" and "On" are true, "False", "No" and "Off" false (any case); else the number is tested. */
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename) const;

	/** Every value of the key, in file order, replacing the array's content; returns their count. */
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Out, const FString& Filename) const;

	/**
	 * Sets the key to the one value, in memory only (nothing is written back to the file). The file is read
	 * first when it has not been yet; UnloadFile forgets the value with the rest.
	 */
	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);

	/** Forgets what was read of the configuration, so that the next query reads its file again. */
	void UnloadFile(const FString& Filename);

private:
	class FImpl;
	FImpl* Impl;
};
