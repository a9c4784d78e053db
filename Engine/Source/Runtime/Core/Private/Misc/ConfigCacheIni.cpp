/*
 * Reads INI-style settings from the project's Default<Name>.ini files into a cache guarded by one
 * mutex. FImpl parses each file on its first query into sections of keys, and each key holds an
 * ordered list of values. GetString and the typed getters take the first value and convert it,
 * while GetArray returns all of them. SetString changes only the cached copy, and UnloadFile drops
 * cached copies so the next query reads the file again.
 */
#include "Misc/ConfigCacheIni.h"

#include "Containers/Map.h"
#include "Misc/CString.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <mutex>

FString GEngineIni(TEXT("Engine"));
FString GGameIni(TEXT("Game"));

namespace
{
/** Key to values, in file order. */
using FConfigSection = TMap<FString, TArray<FString>>;
using FConfigFile = TMap<FString, FConfigSection>;

// Strips one pair of surrounding double quotes and undoes backslash escapes of a quote or a
// backslash; other backslashes stay. For example, "a\"b" becomes a"b, and a value without
// surrounding quotes is returned unchanged.
FString Unquote(const FString& Value)
{
	if (Value.Len() < 2 || Value[0] != TEXT('"') || Value[Value.Len() - 1] != TEXT('"'))
	{
		return Value;
	}
	FString Result;
	for (int32 Index = 1; Index < Value.Len() - 1; ++Index)
	{
		const bool bEscape = Value[Index] == TEXT('\\') && Index + 1 < Value.Len() - 1 &&
							 (Value[Index + 1] == TEXT('"') || Value[Index + 1] == TEXT('\\'));
		// An escape skips its backslash by pre-incrementing Index. A backslash just before the
		// closing quote has nothing to escape and is kept.
		Result.AppendChar(Value[bEscape ? ++Index : Index]);
	}
	return Result;
}

// Drops blank lines, lines starting with ';', lines before any section header, lines without '=',
// and lines with an empty key.
FConfigFile Parse(const FString& Text)
{
	FConfigFile File;
	FConfigSection* Section = nullptr;
	TArray<FString> Lines;
	Text.ParseIntoArrayLines(Lines);
	for (const FString& RawLine : Lines)
	{
		const FString Line = RawLine.TrimStartAndEnd();
		if (Line.IsEmpty() || Line[0] == TEXT(';'))
		{
			continue;
		}
		if (Line[0] == TEXT('[') && Line[Line.Len() - 1] == TEXT(']'))
		{
			// FindOrAdd merges a section header that appears twice into one section.
			Section = &File.FindOrAdd(Line.Mid(1, Line.Len() - 2));
			continue;
		}
		int32 Equals = INDEX_NONE;
		if (!Section || !Line.FindChar(TEXT('='), Equals))
		{
			continue;
		}
		// A '+' line appends its value unless the same text, compared case-sensitively, is already
		// there; a plain line replaces every earlier value. For example, A=1, +A=2, +A=1 gives [1,
		// 2], and a later A=3 gives [3].
		const bool bAdd = Line[0] == TEXT('+');
		// Equals counts the leading '+' as well, so the key length subtracts it.
		const FString Key = Line.Mid(bAdd ? 1 : 0, Equals - (bAdd ? 1 : 0)).TrimStartAndEnd();
		const FString Value = Unquote(Line.RightChop(Equals + 1).TrimStartAndEnd());
		if (Key.IsEmpty())
		{
			continue;
		}
		TArray<FString>& Values = Section->FindOrAdd(Key);
		if (!bAdd)
		{
			Values.Reset();
			Values.Add(Value);
		}
		else if (!Values.ContainsByPredicate([&Value](const FString& Existing)
											 { return Existing.Equals(Value, ESearchCase::CaseSensitive); }))
		{
			Values.Add(Value);
		}
	}
	return File;
}

bool ToBool(const FString& Text)
{
	// The words are matched case-insensitively. Anything else is read as an integer, so "2" is
	// true and "maybe" gives 0 and is false.
	for (const TCHAR* True : {TEXT("True"), TEXT("Yes"), TEXT("On")})
	{
		if (FCString::Stricmp(*Text, True) == 0)
		{
			return true;
		}
	}
	for (const TCHAR* False : {TEXT("False"), TEXT("No"), TEXT("Off")})
	{
		if (FCString::Stricmp(*Text, False) == 0)
		{
			return false;
		}
	}
	return FCString::Atoi(*Text) != 0;
}
} // namespace

class FConfigCacheIni::FImpl
{
public:
	/** Copies the values of the key; false when it is missing. The file is read first on its first query. */
	bool Find(const TCHAR* Section, const TCHAR* Key, const FString& Filename, TArray<FString>& OutValues)
	{
		std::lock_guard Lock(Mutex);
		// Load runs under the same lock, so each path is parsed and inserted only once even with
		// concurrent callers.
		const FConfigFile* File = &Load(Filename);
		const FConfigSection* FoundSection = File->Find(FString(Section));
		const TArray<FString>* FoundValues = FoundSection ? FoundSection->Find(FString(Key)) : nullptr;
		if (!FoundValues || FoundValues->IsEmpty())
		{
			return false;
		}
		OutValues = *FoundValues;
		return true;
	}

	void Set(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
	{
		std::lock_guard Lock(Mutex);
		// Loads the file first, so setting a key in a file not yet read keeps the file's other
		// keys. The change lives only in memory.
		TArray<FString>& Values = Load(Filename).FindOrAdd(FString(Section)).FindOrAdd(FString(Key));
		Values.Reset();
		Values.Add(FString(Value));
	}

	void Unload(const FString& Filename)
	{
		// Matches by suffix so that the copies cached for every project folder are dropped. For
		// example, "Engine" matches any cached path ending in /DefaultEngine.ini.
		const FString Suffix = FString(TEXT("/Default")) + Filename + TEXT(".ini");
		std::lock_guard Lock(Mutex);
		// Paths are collected first, because removing entries from Files while iterating it would
		// break the loop.
		TArray<FString> Unloaded;
		for (const auto& Pair : Files)
		{
			if (Pair.Key.EndsWith(Suffix))
			{
				Unloaded.Add(Pair.Key);
			}
		}
		for (const FString& Path : Unloaded)
		{
			Files.Remove(Path);
		}
	}

private:
	/** The parsed file of the configuration in the current project folder, read on first use; Mutex is held. */
	FConfigFile& Load(const FString& Filename)
	{
		const FString Path = FPaths::ProjectConfigDir() + TEXT("Default") + Filename + TEXT(".ini");
		if (FConfigFile* File = Files.Find(Path))
		{
			return *File;
		}
		FString Text;
		// A file that can't be read is cached as empty, so later queries don't retry until
		// UnloadFile drops it.
		return Files.Add(Path, FFileHelper::LoadFileToString(Text, *Path) ? Parse(Text) : FConfigFile());
	}

	std::mutex Mutex;
	/** Parsed files by path, so that each project folder has its own. */
	TMap<FString, FConfigFile> Files;
};

namespace
{
/** Never deleted, so that code running during the process's exit can still read the configuration. */
FConfigCacheIni* const ConfigCache = new FConfigCacheIni;
} // namespace

FConfigCacheIni* GConfig = ConfigCache;

FConfigCacheIni::FConfigCacheIni() : Impl(new FImpl) {}

FConfigCacheIni::~FConfigCacheIni()
{
	delete Impl;
}

bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename) const
{
	TArray<FString> Values;
	if (!Impl->Find(Section, Key, Filename, Values))
	{
		return false;
	}
	// Scalar getters use only the first value; any extra '+' values are ignored.
	Value = Values[0];
	return true;
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename) const
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FCString::Atoi(*Text);
	return true;
}

bool FConfigCacheIni::GetInt64(const TCHAR* Section, const TCHAR* Key, int64& Value, const FString& Filename) const
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FCString::Atoi64(*Text);
	return true;
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename) const
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FCString::Atof(*Text);
	return true;
}

bool FConfigCacheIni::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename) const
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FCString::Atod(*Text);
	return true;
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename) const
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = ToBool(Text);
	return true;
}

int32 FConfigCacheIni::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Out,
								const FString& Filename) const
{
	// Out is cleared first because Find leaves it untouched on a miss, so a missing key returns 0
	// with an empty array.
	Out.Reset();
	Impl->Find(Section, Key, Filename, Out);
	return Out.Num();
}

void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	Impl->Set(Section, Key, Value, Filename);
}

void FConfigCacheIni::UnloadFile(const FString& Filename)
{
	Impl->Unload(Filename);
}
