/*
 * Loads whole files into bytes or text and saves bytes or text to files using POSIX calls. A load
 * accepts only a regular file of at most int32 max bytes and reads it into one sized buffer. Text
 * loading picks UTF-16 or UTF-8 from a leading byte order mark. A save writes a uniquely named
 * temporary file beside the target, fsyncs it and renames it over the target, removing the
 * temporary if any step fails. SaveStringToFile first turns the string into the bytes of the
 * chosen encoding, then takes the same save path.
 */
#include "Misc/FileHelper.h"

#include "Containers/StringConv.h"
#include "HAL/FilesystemPath.h"
#include "Misc/AssertionMacros.h"
#include "Templates/UnrealTemplate.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

/** A file descriptor closed when it goes out of scope. */
class FScopedDescriptor
{
public:
	explicit FScopedDescriptor(int InDescriptor) : Descriptor(InDescriptor) {}
	~FScopedDescriptor() { Close(); }
	FScopedDescriptor(const FScopedDescriptor&) = delete;
	FScopedDescriptor& operator=(const FScopedDescriptor&) = delete;

	int Get() const { return Descriptor; }
	bool IsValid() const { return Descriptor >= 0; }

	/** Closes now; false when the kernel reports a failed write-back. */
	bool Close()
	{
		// Descriptor is reset before close, so a second Close or the destructor cannot close a
		// descriptor number that has since been reused.
		const int Closing = Descriptor;
		Descriptor = -1;
		return Closing < 0 || close(Closing) == 0;
	}

private:
	int Descriptor;
};

// A large read fills fresh memory once, front to back; in 2 MB pages that takes 512 times fewer first touches.
void AdviseLargePages(TArray<uint8>& Bytes)
{
	constexpr uintptr_t LargePage = uintptr_t(2) << 20;
	const uintptr_t Start = reinterpret_cast<uintptr_t>(Bytes.GetData());
	// First rounds the start up to a 2 MB boundary and Last rounds the reserved end down, so only
	// whole large pages inside the buffer are advised. For example, a 5 MB buffer starting 1 MB
	// past a boundary covers the 4 MB in between.
	const uintptr_t First = (Start + LargePage - 1) & ~(LargePage - 1);
	const uintptr_t Last = (Start + static_cast<uintptr_t>(Bytes.Max())) & ~(LargePage - 1);
	// Buffers with no allocation, or too small to hold one aligned large page, are left alone. The
	// madvise result is not checked, since the advice only affects speed.
	if (Start != 0 && Last > First)
	{
		madvise(reinterpret_cast<void*>(First), Last - First, MADV_HUGEPAGE);
	}
}

bool ReadAll(int Descriptor, uint8* Data, size_t Size)
{
	while (Size > 0)
	{
		// EINTR and short reads are retried. Reaching end of file before Size bytes counts as
		// failure.
		const ssize_t Read = read(Descriptor, Data, Size);
		if (Read < 0 && errno == EINTR)
		{
			continue;
		}
		if (Read <= 0)
		{
			return false;
		}
		Data += Read;
		Size -= static_cast<size_t>(Read);
	}
	return true;
}

bool WriteAll(int Descriptor, const uint8* Data, size_t Size)
{
	while (Size > 0)
	{
		// write may take fewer bytes than asked, so the loop carries on from where it stopped.
		const ssize_t Written = write(Descriptor, Data, Size);
		if (Written < 0 && errno == EINTR)
		{
			continue;
		}
		if (Written <= 0)
		{
			return false;
		}
		Data += Written;
		Size -= static_cast<size_t>(Written);
	}
	return true;
}

/** A name next to the target that no other writer in this or another process uses at the same time. */
fs::path TemporaryPathFor(const fs::path& Target)
{
	static std::atomic<uint64> Counter{0};
	fs::path Temporary = Target;
	// Adds the pid and a per-process counter. For example, data.bin becomes data.bin.tmp.4242.0,
	// then .1 for the next save in the same process.
	Temporary += ".tmp." + std::to_string(getpid()) + "." + std::to_string(Counter.fetch_add(1));
	return Temporary;
}

bool SaveBytes(const uint8* Data, size_t Size, const TCHAR* Filename)
{
	const fs::path Target = UE::Core::Private::ToFilesystemPath(Filename);
	std::error_code Error;
	if (Target.has_parent_path())
	{
		// Errors are not checked here; a missing folder shows up as the failed open below.
		fs::create_directories(Target.parent_path(), Error);
	}

	const fs::path Temporary = TemporaryPathFor(Target);
	// O_EXCL refuses an existing file, so a leftover temporary with the same name fails the save
	// instead of being shared.
	FScopedDescriptor File(open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
	if (!File.IsValid())
	{
		return false;
	}
	// fsync puts the data on disk before the new name points at it. Close is checked because close
	// can report a delayed write error.
	const bool bWritten = WriteAll(File.Get(), Data, Size) && fsync(File.Get()) == 0 && File.Close();
	if (!bWritten || rename(Temporary.c_str(), Target.c_str()) != 0)
	{
		// Removes the temporary on any failure and leaves the target untouched.
		unlink(Temporary.c_str());
		return false;
	}
	return true;
}

void AppendUtf16(FString& Result, const uint8* Bytes, size_t Size, bool bBigEndian)
{
	TArray<TCHAR>& Chars = Result.GetCharArray();
	Chars.Reserve(static_cast<int32>(Size / 2 + 1));
	// An odd trailing byte is dropped, and a NUL is added after the last character.
	for (size_t Index = 0; Index + 1 < Size; Index += 2)
	{
		const uint8 First = Bytes[Index];
		const uint8 Second = Bytes[Index + 1];
		Chars.Add(static_cast<TCHAR>(bBigEndian ? (First << 8) | Second : (Second << 8) | First));
	}
	Chars.Add(TEXT('\0'));
}
} // namespace

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename)
{
	const fs::path Path = UE::Core::Private::ToFilesystemPath(Filename);
	FScopedDescriptor File(open(Path.c_str(), O_RDONLY | O_CLOEXEC));
	struct stat Status;
	// Rejects directories and other special files, and files larger than int32 max bytes, because
	// the TArray count here is int32.
	if (!File.IsValid() || fstat(File.Get(), &Status) != 0 || !S_ISREG(Status.st_mode) ||
		Status.st_size > std::numeric_limits<int32>::max())
	{
		return false;
	}
	TArray<uint8> Bytes;
	// Reserving before AdviseLargePages makes the advice cover the final allocation, which
	// SetNumUninitialized then uses without zeroing.
	Bytes.Reserve(static_cast<int32>(Status.st_size));
	AdviseLargePages(Bytes);
	Bytes.SetNumUninitialized(static_cast<int32>(Status.st_size));
	if (!ReadAll(File.Get(), Bytes.GetData(), static_cast<size_t>(Bytes.Num())))
	{
		return false;
	}
	// Result is assigned only on success, so a failed read leaves the caller's array as it was.
	Result = MoveTemp(Bytes);
	return true;
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename)
{
	TArray<uint8> Bytes;
	if (!LoadFileToArray(Bytes, Filename))
	{
		return false;
	}
	const uint8* Data = Bytes.GetData();
	const size_t Size = static_cast<size_t>(Bytes.Num());

	FString Text;
	// FF FE marks little-endian UTF-16 and FE FF marks big-endian; either mark is skipped.
	if (Size >= 2 && Data[0] == 0xFF && Data[1] == 0xFE)
	{
		AppendUtf16(Text, Data + 2, Size - 2, false);
	}
	else if (Size >= 2 && Data[0] == 0xFE && Data[1] == 0xFF)
	{
		AppendUtf16(Text, Data + 2, Size - 2, true);
	}
	else
	{
		// Without a UTF-16 mark the bytes are read as UTF-8, skipping an EF BB BF mark when
		// present.
		const size_t Skip = Size >= 3 && Data[0] == 0xEF && Data[1] == 0xBB && Data[2] == 0xBF ? 3 : 0;
		const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(Data + Skip), static_cast<int32>(Size - Skip));
		Text = FString(Converted.Length(), Converted.Get());
	}
	Result = MoveTemp(Text);
	return true;
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename)
{
	return SaveBytes(Array.GetData(), static_cast<size_t>(Array.Num()), Filename);
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions)
{
	if (EncodingOptions == EEncodingOptions::AutoDetect)
	{
		// AutoDetect writes plain 7-bit text when every character fits, and otherwise marked
		// little-endian UTF-16.
		bool bPureAnsi = true;
		for (const TCHAR Char : String)
		{
			bPureAnsi = bPureAnsi && Char <= 0x7F;
		}
		EncodingOptions = bPureAnsi ? EEncodingOptions::ForceAnsi : EEncodingOptions::ForceUnicode;
	}

	std::string Bytes;
	switch (EncodingOptions)
	{
		case EEncodingOptions::ForceAnsi:
			for (const TCHAR Char : String)
			{
				// Under ForceAnsi, characters above 0x7F become '?'.
				Bytes.push_back(Char <= 0x7F ? static_cast<char>(Char) : '?');
			}
			break;
		case EEncodingOptions::ForceUnicode:
			Bytes = "\xFF\xFE";
			for (const TCHAR Char : String)
			{
				// Low byte first, to match the FF FE mark. Bits 8 to 15 form the second byte.
				Bytes.push_back(static_cast<char>(Char & 0xFF));
				Bytes.push_back(static_cast<char>(Char >> 8));
			}
			break;
		case EEncodingOptions::ForceUTF8:
		case EEncodingOptions::ForceUTF8WithoutBOM:
		{
			if (EncodingOptions == EEncodingOptions::ForceUTF8)
			{
				Bytes = "\xEF\xBB\xBF";
			}
			const FTCHARToUTF8 Utf8(*String, String.Len());
			Bytes.append(Utf8.Get(), static_cast<size_t>(Utf8.Length()));
			break;
		}
		case EEncodingOptions::AutoDetect:
			// AutoDetect has already been replaced above, so this branch is not reached.
			checkNoEntry();
	}
	return SaveBytes(reinterpret_cast<const uint8*>(Bytes.data()), Bytes.size(), Filename);
}
