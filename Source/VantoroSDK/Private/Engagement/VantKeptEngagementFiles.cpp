#include "VantKeptEngagementFiles.h"

#include "API/EngagementJson.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformProcess.h"
#include "JsonObjectConverter.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "Utils/VantOwnerOnlyFile.h"

namespace
{
const TCHAR* const KeptExtension = TEXT(".json");
/** What the owner-only writer leaves beside a file when the process ends mid-write. */
const TCHAR* const TemporaryExtension = TEXT(".tmp");
const TCHAR* const SetAsideExtension = TEXT(".unreadable");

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

/** The process id of an owner name ("<pid>-<32 hex digits>"); 0 for a name that is no owner's. */
uint32 ProcessOf(const FString& Owner)
{
	int32 Dash = INDEX_NONE;
	if (!Owner.FindChar(TEXT('-'), Dash) || Dash == 0 || Dash > 10 || Owner.Len() != Dash + 33)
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
	for (int32 Index = Dash + 1; Index < Owner.Len(); ++Index)
	{
		if (!FChar::IsHexDigit(Owner[Index]))
		{
			return 0;
		}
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

FString ClaimedPath(const FString& Owner)
{
	static uint32 Claims = 0;
	return FPaths::Combine(KeptDirectory(), FString::Printf(TEXT("%s.%u%s"), *Owner, ++Claims, KeptExtension));
}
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

TArray<FString> VantKeptEngagementFiles::ClaimEnded(const FString& Owner)
{
	TArray<FString> Claimed;
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const FString Directory = KeptDirectory();
	FEntryNames Entries;
	PlatformFile.IterateDirectory(*Directory, Entries);
	for (const FString& Name : Entries.Names)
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
		const FString Path = FPaths::Combine(Directory, Name);
		if (Name.EndsWith(TemporaryExtension, ESearchCase::CaseSensitive))
		{
			PlatformFile.DeleteFile(*Path);
			continue;
		}
		if (!Name.EndsWith(KeptExtension, ESearchCase::CaseSensitive))
		{
			continue;
		}
		// The rename is the claim: of two instances that found the file, only one moves it.
		const FString Target = ClaimedPath(Owner);
		if (PlatformFile.MoveFile(*Target, *Path))
		{
			Claimed.Add(Target);
		}
	}

	const FString OlderFile = SingleFileOfOlderVersions();
	if (PlatformFile.FileExists(*OlderFile) && PlatformFile.CreateDirectoryTree(*Directory))
	{
		const FString Target = ClaimedPath(Owner);
		if (PlatformFile.MoveFile(*Target, *OlderFile))
		{
			Claimed.Add(Target);
		}
	}
	return Claimed;
}

bool VantKeptEngagementFiles::Read(const FString& Path, FTrackEngagementBatchInput& OutRecords)
{
	FString Text;
	TSharedPtr<FJsonObject> Object;
	OutRecords = FTrackEngagementBatchInput();
	if (!FFileHelper::LoadFileToString(Text, *Path) ||
		!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) || !Object.IsValid() ||
		!FJsonObjectConverter::JsonObjectToUStruct(Object.ToSharedRef(), &OutRecords))
	{
		UE_LOG(LogTemp, Error, TEXT("The engagement records kept by an earlier session cannot be read: %s"), *Path);
		return false;
	}
	return true;
}

bool VantKeptEngagementFiles::Write(const FString& Path, const FTrackEngagementBatchInput& Records)
{
	if (Records.adEngagements.IsEmpty() && Records.brandedObjectEngagements.IsEmpty())
	{
		Delete(Path);
		return true;
	}
	FString Text;
	const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Text);
	FJsonSerializer::Serialize(MakeEngagementBatchObject(Records), Writer);
	const FTCHARToUTF8 Utf8(*Text);
	TArray<uint8> Bytes;
	Bytes.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
	FPlatformFileManager::Get().GetPlatformFile().CreateDirectoryTree(*KeptDirectory());
	if (!VantOwnerOnlyFile::Write(Path, Bytes, VantOwnerOnlyFile::EExisting::Replace))
	{
		UE_LOG(LogTemp, Error, TEXT("Engagement records not kept for the next session: %s cannot be written"), *Path);
		return false;
	}
	return true;
}

void VantKeptEngagementFiles::SetAside(const FString& Path)
{
	FPlatformFileManager::Get().GetPlatformFile().MoveFile(*(Path + SetAsideExtension), *Path);
}

void VantKeptEngagementFiles::Delete(const FString& Path)
{
	FPlatformFileManager::Get().GetPlatformFile().DeleteFile(*Path);
}
