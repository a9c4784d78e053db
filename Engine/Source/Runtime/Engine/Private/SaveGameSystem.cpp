/*
 * Stores each save-game slot as a UTF-8 text file: a fixed header line, a line with the object's
 * class path, then one Name=Value line per saved property in the reflection system's exported text
 * form. Slot names are checked before any path is built, so every operation on a refused name
 * fails without touching disk. Writing walks the class's reflected properties and escapes each
 * value onto one line; reading checks the header, accepts only an in-memory, non-abstract
 * USaveGame subclass, creates a fresh object and imports each known property back, giving up on
 * the first bad line.
 */
#include "SaveGameSystem.h"

#include "EngineLogs.h"
#include "GameFramework/SaveGame.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <filesystem>
#include <system_error>

namespace UE::Engine::Private
{
namespace
{
const TCHAR* const FileHeader = TEXT("SaveGame 1");
const TCHAR* const ClassKey = TEXT("Class=");
constexpr int32 MaxSlotNameLength = 200;

// Refuses empty names, names over 200 characters, "." and "..", control characters, DEL and path
// separator or reserved characters, so the name stays one plain file name inside the SaveGames
// folder.
bool IsAcceptedSlotName(const FString& SlotName)
{
	if (SlotName.IsEmpty() || SlotName.Len() > MaxSlotNameLength || SlotName == TEXT(".") || SlotName == TEXT(".."))
	{
		return false;
	}
	const FString ForbiddenChars(TEXT("/\\:*?\"<>|"));
	for (const TCHAR Char : SlotName)
	{
		const uint32 Code = static_cast<uint32>(Char);
		int32 Unused = INDEX_NONE;
		if (Code < 0x20u || Code == 0x7Fu || ForbiddenChars.FindChar(Char, Unused))
		{
			return false;
		}
	}
	return true;
}

/** The save form of a property: everything reflected that is neither transient nor a delegate. */
bool IsSavedProperty(const FProperty* Property)
{
	return !Property->HasAnyPropertyFlags(CPF_Transient) && !Property->IsA<FDelegateProperty>() &&
		   !Property->IsA<FMulticastDelegateProperty>();
}

/** One value per line: backslashes and line breaks inside the exported text are escaped. */
FString EscapeLine(const FString& Text)
{
	FString Result;
	Result.Reserve(Text.Len());
	for (const TCHAR Char : Text)
	{
		// The backslash is doubled so a value holding a backslash then 'n' is written as
		// backslash, backslash, n, which UnescapeLine turns back into backslash and n rather than
		// a line break.
		if (Char == TEXT('\\'))
		{
			Result += TEXT("\\\\");
		}
		else if (Char == TEXT('\n'))
		{
			Result += TEXT("\\n");
		}
		else if (Char == TEXT('\r'))
		{
			Result += TEXT("\\r");
		}
		else
		{
			Result.AppendChar(Char);
		}
	}
	return Result;
}

// Inverse of EscapeLine; false for a trailing lone backslash or any escape other than backslash, n
// and r.
bool UnescapeLine(const FString& Text, FString& OutResult)
{
	OutResult.Reset();
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		const TCHAR Char = Text[Index];
		if (Char != TEXT('\\'))
		{
			OutResult.AppendChar(Char);
			continue;
		}
		if (++Index >= Text.Len())
		{
			return false;
		}
		switch (Text[Index])
		{
			case TEXT('\\'):
				OutResult.AppendChar(TEXT('\\'));
				break;
			case TEXT('n'):
				OutResult.AppendChar(TEXT('\n'));
				break;
			case TEXT('r'):
				OutResult.AppendChar(TEXT('\r'));
				break;
			default:
				return false;
		}
	}
	return true;
}

std::filesystem::path ToFileSystemPath(const FString& Path)
{
	const FTCHARToUTF8 Utf8(*Path);
	// Building the path from a char8_t string makes std::filesystem read the bytes as UTF-8 rather
	// than the native narrow encoding.
	return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(Utf8.Get()), Utf8.Length()));
}

// Logs why a file was rejected and returns null so readers can return the result directly.
USaveGame* Corrupt(const FString& Path, const TCHAR* Reason)
{
	UE_LOG(LogSaveGame, Warning, TEXT("Save game '%s' is not readable: %s"), *Path, Reason);
	return nullptr;
}
} // namespace

FString GetSaveGamePath(const FString& SlotName, int32 UserIndex)
{
	if (!IsAcceptedSlotName(SlotName))
	{
		UE_LOG(LogSaveGame, Warning, TEXT("Refused save game slot name '%s'"), *SlotName);
		return FString();
	}
	const FString FileName = SlotName + TEXT(".sav");
	// User 0 uses Saved/SaveGames/Slot.sav; any other index, negative included, adds a folder,
	// e.g. index 2 gives Saved/SaveGames/User2/Slot.sav.
	if (UserIndex == 0)
	{
		return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"), FileName);
	}
	return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"), FString::Printf(TEXT("User%d"), UserIndex),
						   FileName);
}

bool WriteSaveGame(const USaveGame& SaveGame, const FString& SlotName, int32 UserIndex)
{
	const FString Path = GetSaveGamePath(SlotName, UserIndex);
	if (Path.IsEmpty())
	{
		return false;
	}
	USaveGame* Object = const_cast<USaveGame*>(&SaveGame);
	// The class path written here is what ReadSaveGame resolves with FindObject.
	FString Text = FString(FileHeader) + TEXT("\n") + ClassKey + Object->GetClass()->GetPathName() + TEXT("\n");
	// TFieldIterator also visits properties inherited from superclasses by default.
	for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
	{
		FProperty* Property = *It;
		if (!IsSavedProperty(Property))
		{
			continue;
		}
		FString Value;
		// PPF_Delimited is also used on import, so the exported text reads back the same way.
		Property->ExportTextItem_Direct(Value, Property->ContainerPtrToValuePtr<void>(Object), nullptr, Object,
										PPF_Delimited);
		Text += Property->GetName() + TEXT("=") + EscapeLine(Value) + TEXT("\n");
	}
	if (!FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
	{
		UE_LOG(LogSaveGame, Warning, TEXT("Could not write save game '%s'"), *Path);
		return false;
	}
	return true;
}

USaveGame* ReadSaveGame(const FString& SlotName, int32 UserIndex)
{
	const FString Path = GetSaveGamePath(SlotName, UserIndex);
	FString Text;
	if (Path.IsEmpty() || !FFileHelper::LoadFileToString(Text, *Path))
	{
		return nullptr;
	}
	TArray<FString> Lines;
	// Passing true drops empty lines, so blank lines anywhere in the file are ignored.
	Text.ParseIntoArrayLines(Lines, true);
	if (Lines.Num() < 2 || !Lines[0].Equals(FileHeader, ESearchCase::CaseSensitive) ||
		!Lines[1].StartsWith(ClassKey, ESearchCase::CaseSensitive))
	{
		return Corrupt(Path, TEXT("no save game header"));
	}

	const FString ClassPath = Lines[1].Mid(FCString::Strlen(ClassKey));
	// FindObject only finds a class already in memory; nothing is loaded for an unknown path.
	UClass* Class = FindObject<UClass>(nullptr, *ClassPath);
	// These checks keep a file from creating objects outside the USaveGame hierarchy.
	if (Class == nullptr || !Class->IsChildOf(USaveGame::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return Corrupt(Path, TEXT("its class is not a save game class"));
	}

	USaveGame* Object = NewObject<USaveGame>(GetTransientPackage(), Class);
	for (int32 LineIndex = 2; LineIndex < Lines.Num(); ++LineIndex)
	{
		int32 Separator = INDEX_NONE;
		FString Value;
		// The first '=' splits name from value, so values may themselves contain '='.
		if (!Lines[LineIndex].FindChar(TEXT('='), Separator) ||
			!UnescapeLine(Lines[LineIndex].Mid(Separator + 1), Value))
		{
			// The half-filled object is marked as garbage so it isn't kept alive.
			Object->MarkAsGarbage();
			return Corrupt(Path, TEXT("a malformed line"));
		}
		FProperty* Property = Class->FindPropertyByName(FName(Lines[LineIndex].Left(Separator)));
		// Unknown or unsaved names are skipped, so a file keeps loading after its class drops a
		// property.
		if (Property == nullptr || !IsSavedProperty(Property))
		{
			// A property the class no longer has.
			continue;
		}
		const TCHAR* Rest =
			Property->ImportText_Direct(*Value, Property->ContainerPtrToValuePtr<void>(Object), Object, PPF_Delimited);
		// Fails on text that didn't parse, or that leaves anything but whitespace after the value.
		if (Rest == nullptr || !FString(Rest).TrimStartAndEnd().IsEmpty())
		{
			Object->MarkAsGarbage();
			return Corrupt(Path, TEXT("a value that does not fit its property"));
		}
	}
	return Object;
}

bool DoesSaveGameExist(const FString& SlotName, int32 UserIndex)
{
	const FString Path = GetSaveGamePath(SlotName, UserIndex);
	return !Path.IsEmpty() && FPaths::FileExists(Path);
}

bool DeleteSaveGame(const FString& SlotName, int32 UserIndex)
{
	const FString Path = GetSaveGamePath(SlotName, UserIndex);
	if (Path.IsEmpty())
	{
		return false;
	}
	std::error_code Error;
	// The error_code overload reports failure through its result instead of throwing; a missing
	// file also gives false.
	return std::filesystem::remove(ToFileSystemPath(Path), Error);
}
} // namespace UE::Engine::Private
