#include "VantKeptEngagementFiles.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Templates/UniquePtr.h"
#include "Utils/VantOwnerOnlyFile.h"
#include "VantKeptEngagementJson.h"

namespace
{
const TCHAR* const KeptExtension = TEXT(".json");
const TCHAR* const TakenOverSuffix = TEXT(".taken.json");
/** Set aside: names no game claims, kept for whoever wants to look. */
const TCHAR* const UnreadableExtension = TEXT(".unreadable");
const TCHAR* const TooLargeExtension = TEXT(".toolarge");
constexpr int32 GuidDigits = 32;

FString SavedVantoroDirectory()
{
	return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("VantoroSDK")));
}

FString KeptDirectory()
{
	return FPaths::Combine(SavedVantoroDirectory(), TEXT("PendingEngagement"));
}

/** The one file in which versions before per-instance files kept every record; it has no owner. */
FString SingleFileOfOlderVersions()
{
	return FPaths::Combine(SavedVantoroDirectory(), TEXT("PendingEngagement.json"));
}

/** Owners marked live in this process. Never destroyed: answers may still arrive while the process exits. */
TSet<FString>& LiveOwners()
{
	static TSet<FString>* Owners = new TSet<FString>();
	return *Owners;
}

bool IsHexRun(const FString& Text, int32 Start, int32 Count)
{
	for (int32 Index = Start; Index < Start + Count; ++Index)
	{
		if (!FChar::IsHexDigit(Text[Index]))
		{
			return false;
		}
	}
	return true;
}

/** The process id of an owner name ("<pid>-<32 hex digits>"); 0 for a name that is no owner's. */
uint32 ProcessOf(const FString& Owner)
{
	int32 Dash = INDEX_NONE;
	if (!Owner.FindChar(TEXT('-'), Dash) || Dash == 0 || Dash > 10 || Owner.Len() != Dash + 1 + GuidDigits ||
		!IsHexRun(Owner, Dash + 1, GuidDigits))
	{
		return 0;
	}
	uint64 Process = 0;
	for (int32 Index = 0; Index < Dash; ++Index)
	{
		if (!FChar::IsDigit(Owner[Index]))
		{
			return 0;
		}
		Process = Process * 10 + static_cast<uint64>(Owner[Index] - TEXT('0'));
	}
	return Process <= 0xFFFFFFFFull ? static_cast<uint32>(Process) : 0;
}

bool HasEnded(const FString& Owner, uint32 Process)
{
	if (Process == FPlatformProcess::GetCurrentProcessId())
	{
		// Either an ended game instance of this process or a process before it that had the same id.
		return !LiveOwners().Contains(Owner);
	}
	return !FPlatformProcess::IsApplicationRunning(Process);
}

/**
 * The kept file a leftover of an unfinished replace belongs to ("<file>.<GUID><suffix>"); empty for a name that is no
 * such leftover.
 */
FString LeftoverOf(const FString& Name)
{
	for (const TCHAR* Suffix : {VantOwnerOnlyFile::TemporarySuffix(), VantOwnerOnlyFile::SetAsideSuffix()})
	{
		const int32 Tail = FCString::Strlen(Suffix) + GuidDigits + 1;
		if (Name.Len() > Tail && Name.EndsWith(Suffix, ESearchCase::CaseSensitive) &&
			Name[Name.Len() - Tail] == TEXT('.') && IsHexRun(Name, Name.Len() - Tail + 1, GuidDigits))
		{
			const FString Kept = Name.LeftChop(Tail);
			return Kept.EndsWith(KeptExtension, ESearchCase::CaseSensitive) ? Kept : FString();
		}
	}
	return FString();
}

class FEntryNames : public IPlatformFile::FDirectoryVisitor
{
public:
	TArray<FString> Names;

	bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
	{
		const FString Path(FilenameOrDirectory);
		int32 Slash = INDEX_NONE;
		if (!bIsDirectory && Path.FindLastChar(TEXT('/'), Slash))
		{
			Names.Add(Path.RightChop(Slash + 1));
		}
		return true;
	}
};

/**
 * The files an ended owner left for one kept file: the file itself, and what unfinished replaces left beside it (the
 * new version, whole or cut short, and the old one set aside while the new one was moved in).
 */
struct FEndedFile
{
	FString Name;
	bool bPresent = false;
	/** Temporaries first: one that is whole is newer than the copy set aside for the same replace. */
	TArray<FString> Leftovers;
};

TArray<FEndedFile> FilesOfEndedOwners(const FString& Owner, const TArray<FString>& Names)
{
	TArray<FEndedFile> Files;
	TMap<FString, int32> IndexOf;
	for (const FString& Name : Names)
	{
		int32 Dot = INDEX_NONE;
		if (!Name.FindChar(TEXT('.'), Dot))
		{
			continue;
		}
		const FString FileOwner = Name.Left(Dot);
		const uint32 Process = ProcessOf(FileOwner);
		if (Process == 0 || FileOwner == Owner || !HasEnded(FileOwner, Process))
		{
			continue;
		}
		const FString Leftover = LeftoverOf(Name);
		const FString Kept = Leftover.IsEmpty() ? Name : Leftover;
		if (!Kept.EndsWith(KeptExtension, ESearchCase::CaseSensitive))
		{
			continue;
		}
		const int32* Found = IndexOf.Find(Kept);
		const int32 Index = Found ? *Found : Files.Add(FEndedFile{Kept, false, {}});
		IndexOf.Add(Kept, Index);
		if (Leftover.IsEmpty())
		{
			Files[Index].bPresent = true;
		}
		else
		{
			Files[Index].Leftovers.Add(Name);
		}
	}
	for (FEndedFile& File : Files)
	{
		File.Leftovers.Sort(
			[](const FString& A, const FString& B)
			{
				const TCHAR* const Temporary = VantOwnerOnlyFile::TemporarySuffix();
				return A.EndsWith(Temporary, ESearchCase::CaseSensitive) && !B.EndsWith(Temporary, ESearchCase::CaseSensitive);
			});
	}
	return Files;
}

enum class ETake : uint8
{
	Taken,
	/** Another instance took it first, it is no regular file, or it is left for a later start. */
	Left,
	/** Claimed, but its text is no kept records: set aside. */
	NotRecords,
};

/** Claims one file and reads it, as TakeOverEnded describes. */
class FTakeOver
{
public:
	FTakeOver(const FString& InOwner, int64 InLimitBytes) : Owner(InOwner), LimitBytes(InLimitBytes) {}

	ETake Take(const FString& Path)
	{
		// A FIFO or a device would block the open; a link may lead anywhere.
		if (PlatformFile.IsSymlink(*Path) == ESymlinkResult::Symlink || !PlatformFile.FileExists(*Path))
		{
			return ETake::Left;
		}
		const int64 Size = PlatformFile.FileSize(*Path);
		if (Size > LimitBytes)
		{
			return SetAsideTooLarge(Path, Size);
		}
		if (Size < 0 || (TakenBytes > 0 && TakenBytes + Size > LimitBytes))
		{
			// Left for a later start, which has room for it.
			return ETake::Left;
		}
		const FString Claimed = ClaimedPath();
		if (!PlatformFile.MoveFile(*Claimed, *Path))
		{
			return ETake::Left;
		}
		bMovedAny = true;

		FTrackEngagementBatchInput Records;
		VantKeptEngagementJson::ERead Read = VantKeptEngagementJson::ERead::Failed;
		int64 ReadBytes = -1;
		{
			// Closed before it is set aside: an open file cannot be renamed everywhere.
			const TUniquePtr<IFileHandle> File(PlatformFile.OpenRead(*Claimed));
			ReadBytes = File ? File->Size() : -1;
			if (File && ReadBytes <= LimitBytes)
			{
				Read = VantKeptEngagementJson::Read(*File, Records);
			}
		}
		if (ReadBytes > LimitBytes)
		{
			return SetAsideTooLarge(Claimed, ReadBytes);
		}
		if (Read == VantKeptEngagementJson::ERead::Failed)
		{
			UE_LOG(LogTemp, Warning,
				   TEXT("Engagement records kept by an earlier session cannot be read now, tried again at a later "
						"start: %s"),
				   *Claimed);
			return ETake::Left;
		}
		if (Read == VantKeptEngagementJson::ERead::NotRecords)
		{
			UE_LOG(LogTemp, Error, TEXT("The engagement records kept by an earlier session cannot be read: %s"),
				   *Claimed);
			SetAside(Claimed, UnreadableExtension);
			return ETake::NotRecords;
		}
		TakenBytes += ReadBytes;
		Result.Records.adEngagements.Append(MoveTemp(Records.adEngagements));
		Result.Records.brandedObjectEngagements.Append(MoveTemp(Records.brandedObjectEngagements));
		Result.Files.Add(Claimed);
		return ETake::Taken;
	}

	/** Superseded by a whole copy of the same file: removed with the files taken, once their records are kept. */
	void Supersede(const FString& Path) { Result.Files.Add(Path); }

	VantKeptEngagementFiles::FTakenOver Finish()
	{
		if (bMovedAny)
		{
			VantOwnerOnlyFile::FlushFolder(KeptDirectory());
		}
		return MoveTemp(Result);
	}

private:
	FString ClaimedPath()
	{
		static uint32 Claims = 0;
		return FPaths::Combine(KeptDirectory(), FString::Printf(TEXT("%s.%u%s"), *Owner, ++Claims, KeptExtension));
	}

	ETake SetAsideTooLarge(const FString& Path, int64 Size)
	{
		SetAside(Path, TooLargeExtension);
		UE_LOG(LogTemp, Warning,
			   TEXT("Engagement records kept by an earlier session not read: %s holds %lld bytes, more than "
					"KeptEngagementLimitMiB"),
			   *Path, static_cast<long long>(Size));
		return ETake::Left;
	}

	void SetAside(const FString& Path, const TCHAR* Extension)
	{
		bMovedAny |= PlatformFile.MoveFile(*(Path + Extension), *Path);
	}

	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const FString Owner;
	const int64 LimitBytes;
	VantKeptEngagementFiles::FTakenOver Result;
	int64 TakenBytes = 0;
	bool bMovedAny = false;
};
} // namespace

FString VantKeptEngagementFiles::NewOwner()
{
	return FString::Printf(TEXT("%u-%s"), FPlatformProcess::GetCurrentProcessId(),
						   *FGuid::NewGuid().ToString(EGuidFormats::Digits));
}

void VantKeptEngagementFiles::MarkLive(const FString& Owner)
{
	LiveOwners().Add(Owner);
}

void VantKeptEngagementFiles::MarkEnded(const FString& Owner)
{
	LiveOwners().Remove(Owner);
}

FString VantKeptEngagementFiles::OwnFilePath(const FString& Owner)
{
	return FPaths::Combine(KeptDirectory(), Owner + KeptExtension);
}

FString VantKeptEngagementFiles::TakenOverFilePath(const FString& Owner)
{
	return FPaths::Combine(KeptDirectory(), Owner + TakenOverSuffix);
}

VantKeptEngagementFiles::FTakenOver VantKeptEngagementFiles::TakeOverEnded(const FString& Owner, int64 LimitBytes)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const FString Directory = KeptDirectory();
	FTakeOver TakeOver(Owner, LimitBytes);

	const FString OlderFile = SingleFileOfOlderVersions();
	if (PlatformFile.FileExists(*OlderFile) && PlatformFile.CreateDirectoryTree(*Directory) &&
		TakeOver.Take(OlderFile) != ETake::Left)
	{
		VantOwnerOnlyFile::FlushFolder(SavedVantoroDirectory());
	}

	FEntryNames Entries;
	PlatformFile.IterateDirectory(*Directory, Entries);
	Entries.Names.Sort();
	for (const FEndedFile& File : FilesOfEndedOwners(Owner, Entries.Names))
	{
		const auto PathOf = [&Directory](const FString& Name) { return FPaths::Combine(Directory, Name); };
		// The file itself is whole, as a replace moves only a whole file in. Each version of a kept file holds no
		// record the one before did not, so what a replace left beside it adds nothing to it; without the file (or
		// with one that holds no records), the first whole one of those holds the records.
		const ETake FileTaken = File.bPresent ? TakeOver.Take(PathOf(File.Name)) : ETake::NotRecords;
		if (FileTaken == ETake::Left)
		{
			continue;
		}
		bool bTaken = FileTaken == ETake::Taken;
		for (const FString& Leftover : File.Leftovers)
		{
			if (bTaken)
			{
				TakeOver.Supersede(PathOf(Leftover));
			}
			else
			{
				bTaken = TakeOver.Take(PathOf(Leftover)) == ETake::Taken;
			}
		}
	}
	return TakeOver.Finish();
}

bool VantKeptEngagementFiles::Write(const FString& Path, const FTrackEngagementBatchInput& Records,
									int64 ExpectedSize)
{
	if (Records.adEngagements.IsEmpty() && Records.brandedObjectEngagements.IsEmpty())
	{
		Delete({Path});
		return true;
	}
	FPlatformFileManager::Get().GetPlatformFile().CreateDirectoryTree(*KeptDirectory());
	if (!VantOwnerOnlyFile::Write(Path, VantKeptEngagementJson::Write(Records, ExpectedSize),
								  VantOwnerOnlyFile::EExisting::Replace))
	{
		UE_LOG(LogTemp, Error, TEXT("Engagement records not kept for the next session: %s cannot be written"), *Path);
		return false;
	}
	return true;
}

void VantKeptEngagementFiles::Delete(const TArray<FString>& Paths)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	bool bDeletedAny = false;
	for (const FString& Path : Paths)
	{
		bDeletedAny |= PlatformFile.DeleteFile(*Path);
	}
	if (bDeletedAny)
	{
		VantOwnerOnlyFile::FlushFolder(KeptDirectory());
	}
}
