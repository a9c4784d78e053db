/*
 * Encrypts a password with AES-256-GCM under a 32-byte key kept in a file in the project's Saved
 * folder, and binds the slot name in as associated data, so a sealed value opens only under the
 * slot name it was sealed with. Seal loads the key, or creates it when none is there, draws a
 * fresh 12-byte nonce, and returns the prefix followed by Base64 of nonce, ciphertext and 16-byte
 * tag. Open only reads the key and never creates it. Key bytes, and the plaintext after opening,
 * are wiped with OPENSSL_cleanse before their memory is released.
 */
#include "Utils/VantPasswordSeal.h"

#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/Base64.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Utils/VantOwnerOnlyFile.h"

THIRD_PARTY_INCLUDES_START
#include <openssl/evp.h>
#include <openssl/rand.h>
THIRD_PARTY_INCLUDES_END

#include <memory>
#include <string>

namespace
{
// The version prefix of a sealed value; Base64 of nonce, ciphertext and tag follows it.
const TCHAR* const SealPrefix = TEXT("vsg1:");
// AES-256 needs a 32-byte key; ReadKey rejects a key file of any other length.
constexpr int32 KeyBytes = 32;
// A 12-byte nonce is set explicitly through EVP_CTRL_GCM_SET_IVLEN in Crypt.
constexpr int32 NonceBytes = 12;
constexpr int32 TagBytes = 16;

FString KeyDirectory()
{
	return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("VantoroSDK"));
}

using FCipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

/** Bytes wiped from memory when they go. */
struct FSealBytes
{
	TArray<uint8> Bytes;
	// Wipes only the bytes the array holds now, so a key must not be copied out into another array
	// that outlives it.
	~FSealBytes() { OPENSSL_cleanse(Bytes.GetData(), Bytes.Num()); }
};

/** The key file's bytes, when the file holds exactly one key. */
bool ReadKey(FSealBytes& OutKey)
{
	// The old contents are wiped before Reset, because Reset may keep the allocation with the key
	// still in it.
	OPENSSL_cleanse(OutKey.Bytes.GetData(), OutKey.Bytes.Num());
	OutKey.Bytes.Reset();
	const FString Path = FPaths::ConvertRelativePathToFull(FVantPasswordSeal::GetKeyFilePath());
	// A file that loads but is not exactly 32 bytes counts as no key. This lets LoadOrCreateKey
	// replace it.
	return FFileHelper::LoadFileToArray(OutKey.Bytes, *Path) && OutKey.Bytes.Num() == KeyBytes;
}

/**
 * The key, made when there is none (or the file is not a key). A new key is written owner-only and appears whole
 * or not at all; when another game made one meanwhile, that one wins.
 */
bool LoadOrCreateKey(FSealBytes& OutKey)
{
	// Taking an existing key first keeps earlier sealed values openable.
	if (ReadKey(OutKey))
	{
		return true;
	}
	// The folder must exist before the temporary file is created beside the target.
	FPlatformFileManager::Get().GetPlatformFile().CreateDirectoryTree(
		*FPaths::ConvertRelativePathToFull(KeyDirectory()));

	FSealBytes NewKey;
	NewKey.Bytes.SetNumZeroed(KeyBytes);
	if (RAND_bytes(NewKey.Bytes.GetData(), KeyBytes) != 1)
	{
		return false;
	}
	const FString Path = FVantPasswordSeal::GetKeyFilePath();
	// Keep makes a key that another process placed first win. The read that follows then checks
	// that what stands at the path is a 32-byte key.
	if (VantOwnerOnlyFile::Write(Path, NewKey.Bytes, VantOwnerOnlyFile::EExisting::Keep) && !ReadKey(OutKey))
	{
		// What was kept is no key: it is replaced.
		VantOwnerOnlyFile::Write(Path, NewKey.Bytes, VantOwnerOnlyFile::EExisting::Replace);
	}
	// Whatever key is in place now is the one every later seal and open uses.
	return ReadKey(OutKey);
}

// Runs both directions. GCM writes exactly InputLength bytes, so Output needs that room. The
// associated data goes in with a null output buffer. On decrypt the tag must be set before Final,
// and Final fails when the tag, key, nonce or slot name does not match. On encrypt the tag can
// only be read after Final.
bool Crypt(bool bEncrypt, const FSealBytes& Key, const unsigned char* Nonce, const std::string& AssociatedData,
		   const unsigned char* Input, int InputLength, unsigned char* Output, unsigned char* Tag)
{
	FCipherContext Context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
	int Length = 0;
	if (!Context ||
		EVP_CipherInit_ex(Context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, bEncrypt ? 1 : 0) != 1 ||
		EVP_CIPHER_CTX_ctrl(Context.get(), EVP_CTRL_GCM_SET_IVLEN, NonceBytes, nullptr) != 1 ||
		EVP_CipherInit_ex(Context.get(), nullptr, nullptr, Key.Bytes.GetData(), Nonce, bEncrypt ? 1 : 0) != 1 ||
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
	FSealBytes Key;
	if (!LoadOrCreateKey(Key))
	{
		return false;
	}
	const FTCHARToUTF8 Plain(*Password);
	const std::string AssociatedData(TCHAR_TO_UTF8(*SlotName));
	TArray<uint8> Sealed;
	// The layout is nonce, ciphertext, tag. For example, a 3-byte UTF-8 password gives 12 + 3 + 16
	// = 31 bytes.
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
	// Any value without the prefix is reported as NotSealed rather than Failed, so the caller can
	// treat it as clear text.
	if (!Stored.StartsWith(SealPrefix, ESearchCase::CaseSensitive))
	{
		return EOpenResult::NotSealed;
	}
	TArray<uint8> Sealed;
	FSealBytes Key;
	if (!FBase64::Decode(Stored.RightChop(FCString::Strlen(SealPrefix)), Sealed) ||
		Sealed.Num() < NonceBytes + TagBytes || !ReadKey(Key))
	{
		return EOpenResult::Failed;
	}
	// For example, 31 decoded bytes give 31 - 12 - 16 = 3 ciphertext bytes.
	const int32 CipherLength = Sealed.Num() - NonceBytes - TagBytes;
	const std::string AssociatedData(TCHAR_TO_UTF8(*SlotName));
	TArray<uint8> Plain;
	// The extra byte stays zero and ends the UTF-8 string for UTF8_TO_TCHAR.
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
