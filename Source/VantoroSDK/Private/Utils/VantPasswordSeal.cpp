#include "Utils/VantPasswordSeal.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/Base64.h"
#include "Misc/Paths.h"

THIRD_PARTY_INCLUDES_START
#include <openssl/evp.h>
#include <openssl/rand.h>
THIRD_PARTY_INCLUDES_END

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

namespace
{
// The version prefix of a sealed value; Base64 of nonce, ciphertext and tag follows it.
const TCHAR* const SealPrefix = TEXT("vsg1:");
constexpr int32 KeyBytes = 32;
constexpr int32 NonceBytes = 12;
constexpr int32 TagBytes = 16;

FString KeyDirectory()
{
	return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("VantoroSDK"));
}

using FCipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

/** Wipes the key from memory when it goes. */
struct FKey
{
	unsigned char Bytes[KeyBytes] = {};
	~FKey() { OPENSSL_cleanse(Bytes, sizeof(Bytes)); }
};

std::string NativePath(const FString& Path)
{
	return std::string(TCHAR_TO_UTF8(*Path));
}

bool ReadKey(const std::string& Path, FKey& OutKey)
{
	const int File = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
	if (File < 0)
	{
		return false;
	}
	unsigned char Extra = 0;
	const ssize_t Read = read(File, OutKey.Bytes, sizeof(OutKey.Bytes));
	const bool bWhole = Read == KeyBytes && read(File, &Extra, 1) == 0;
	close(File);
	return bWhole;
}

bool WriteAll(int File, const unsigned char* Bytes, size_t Count)
{
	while (Count > 0)
	{
		const ssize_t Written = write(File, Bytes, Count);
		if (Written < 0 && errno == EINTR)
		{
			continue;
		}
		if (Written <= 0)
		{
			return false;
		}
		Bytes += Written;
		Count -= static_cast<size_t>(Written);
	}
	return true;
}

/**
 * The key, made when there is none (or the file is not a key). The new key is written whole to an owner-only
 * temporary file first and then linked into place, so no reader ever sees part of a key, and when another game
 * made one meanwhile, that one wins.
 */
bool LoadOrCreateKey(FKey& OutKey)
{
	const FString KeyPath = FVantPasswordSeal::GetKeyFilePath();
	const std::string Path = NativePath(KeyPath);
	if (ReadKey(Path, OutKey))
	{
		return true;
	}
	FPlatformFileManager::Get().GetPlatformFile().CreateDirectoryTree(*KeyDirectory());

	FKey NewKey;
	unsigned char Suffix[8];
	if (RAND_bytes(NewKey.Bytes, KeyBytes) != 1 || RAND_bytes(Suffix, sizeof(Suffix)) != 1)
	{
		return false;
	}
	std::string TempPath = Path + ".tmp.";
	for (const unsigned char Byte : Suffix)
	{
		TempPath += "0123456789abcdef"[Byte >> 4];
		TempPath += "0123456789abcdef"[Byte & 15];
	}
	const int File = open(TempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
	if (File < 0)
	{
		return false;
	}
	const bool bWritten = WriteAll(File, NewKey.Bytes, KeyBytes) && fsync(File) == 0;
	const bool bClosed = close(File) == 0;
	if (bWritten && bClosed && link(TempPath.c_str(), Path.c_str()) != 0 && errno == EEXIST && !ReadKey(Path, OutKey))
	{
		// link() never replaces, so a key another game put there first is kept; a file that is no key is replaced.
		rename(TempPath.c_str(), Path.c_str());
	}
	unlink(TempPath.c_str());
	// Whatever key is in place now is the one every later seal and open uses.
	return ReadKey(Path, OutKey);
}

bool Crypt(bool bEncrypt, const FKey& Key, const unsigned char* Nonce, const std::string& AssociatedData,
		   const unsigned char* Input, int InputLength, unsigned char* Output, unsigned char* Tag)
{
	FCipherContext Context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
	int Length = 0;
	if (!Context ||
		EVP_CipherInit_ex(Context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, bEncrypt ? 1 : 0) != 1 ||
		EVP_CIPHER_CTX_ctrl(Context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceBytes, nullptr) != 1 ||
		EVP_CipherInit_ex(Context.get(), nullptr, nullptr, Key.Bytes, Nonce, bEncrypt ? 1 : 0) != 1 ||
		EVP_CipherUpdate(Context.get(), nullptr, &Length, reinterpret_cast<const unsigned char*>(AssociatedData.data()),
						 static_cast<int>(AssociatedData.size())) != 1 ||
		EVP_CipherUpdate(Context.get(), Output, &Length, Input, InputLength) != 1)
	{
		return false;
	}
	if (!bEncrypt && EVP_CIPHER_CTX_ctrl(Context.get(), EVP_CTRL_GCM_SET_TAG, TagBytes, Tag) != 1)
	{
		return false;
	}
	int FinalLength = 0;
	if (EVP_CipherFinal_ex(Context.get(), Output + Length, &FinalLength) != 1)
	{
		return false;
	}
	return !bEncrypt || EVP_CIPHER_CTX_ctrl(Context.get(), EVP_CTRL_GCM_GET_TAG, TagBytes, Tag) == 1;
}
} // namespace

FString FVantPasswordSeal::GetKeyFilePath()
{
	return FPaths::Combine(KeyDirectory(), TEXT("SaveGame.key"));
}

bool FVantPasswordSeal::Seal(const FString& Password, const FString& SlotName, FString& OutSealed)
{
	FKey Key;
	if (!LoadOrCreateKey(Key))
	{
		return false;
	}
	const FTCHARToUTF8 Plain(*Password);
	const std::string AssociatedData(TCHAR_TO_UTF8(*SlotName));
	TArray<uint8> Sealed;
	Sealed.SetNumZeroed(NonceBytes + Plain.Length() + TagBytes);
	unsigned char* const Nonce = Sealed.GetData();
	unsigned char* const Cipher = Nonce + NonceBytes;
	unsigned char* const Tag = Cipher + Plain.Length();
	if (RAND_bytes(Nonce, NonceBytes) != 1 ||
		!Crypt(true, Key, Nonce, AssociatedData, reinterpret_cast<const unsigned char*>(Plain.Get()), Plain.Length(),
			   Cipher, Tag))
	{
		return false;
	}
	OutSealed = FString(SealPrefix) + FBase64::Encode(Sealed);
	return true;
}

FVantPasswordSeal::EOpenResult FVantPasswordSeal::Open(const FString& Stored, const FString& SlotName,
													   FString& OutPassword)
{
	if (!Stored.StartsWith(SealPrefix, ESearchCase::CaseSensitive))
	{
		return EOpenResult::NotSealed;
	}
	TArray<uint8> Sealed;
	FKey Key;
	if (!FBase64::Decode(Stored.RightChop(FCString::Strlen(SealPrefix)), Sealed) ||
		Sealed.Num() < NonceBytes + TagBytes || !ReadKey(NativePath(GetKeyFilePath()), Key))
	{
		return EOpenResult::Failed;
	}
	const int32 CipherLength = Sealed.Num() - NonceBytes - TagBytes;
	const std::string AssociatedData(TCHAR_TO_UTF8(*SlotName));
	TArray<uint8> Plain;
	Plain.SetNumZeroed(CipherLength + 1);
	unsigned char* const Nonce = Sealed.GetData();
	if (!Crypt(false, Key, Nonce, AssociatedData, Nonce + NonceBytes, CipherLength, Plain.GetData(),
			   Nonce + NonceBytes + CipherLength))
	{
		OPENSSL_cleanse(Plain.GetData(), Plain.Num());
		return EOpenResult::Failed;
	}
	OutPassword = FString(UTF8_TO_TCHAR(reinterpret_cast<const char*>(Plain.GetData())));
	OPENSSL_cleanse(Plain.GetData(), Plain.Num());
	return EOpenResult::Opened;
}
