/*
 * Computes SHA-1 digests through OpenSSL's EVP interface and gives FSHAHash an uppercase hex form,
 * byte-wise equality and a hash taken from its leading bytes.
 */
#include "Misc/SecureHash.h"

#include "Misc/AssertionMacros.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>

FString FSHAHash::ToString() const
{
	static constexpr char Digits[] = "0123456789ABCDEF";
	FString Result;
	// Two hex digits per digest byte, high nibble first.
	Result.Reserve(2 * sizeof(Hash));
	for (const uint8 Byte : Hash)
	{
		Result.AppendChar(static_cast<TCHAR>(Digits[Byte >> 4]));
		Result.AppendChar(static_cast<TCHAR>(Digits[Byte & 0xF]));
	}
	return Result;
}

bool operator==(const FSHAHash& X, const FSHAHash& Y)
{
	return std::memcmp(X.Hash, Y.Hash, sizeof(X.Hash)) == 0;
}

uint32 GetTypeHash(const FSHAHash& InHash)
{
	// The digest is uniformly distributed already; any four of its bytes make a good hash.
	uint32 Result;
	// The four bytes are read in host byte order, so the value differs between little- and
	// big-endian machines.
	std::memcpy(&Result, InHash.Hash, sizeof(Result));
	return Result;
}

void FSHA1::HashBuffer(const void* Data, uint64 DataSize, uint8* OutHash)
{
	check(OutHash != nullptr && (Data != nullptr || DataSize == 0));
	const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
	unsigned int Length = 0;
	// Short-circuits at the first failing step; Length is set only by the final step and must
	// equal the digest size.
	const bool bHashed = Context && EVP_DigestInit_ex(Context.get(), EVP_sha1(), nullptr) == 1 &&
						 EVP_DigestUpdate(Context.get(), Data, static_cast<size_t>(DataSize)) == 1 &&
						 EVP_DigestFinal_ex(Context.get(), OutHash, &Length) == 1;
	checkf(bHashed && Length == sizeof(FSHAHash::Hash), TEXT("OpenSSL failed to compute SHA-1"));
}

FSHAHash FSHA1::HashBuffer(const void* Data, uint64 DataSize)
{
	FSHAHash Result;
	HashBuffer(Data, DataSize, Result.Hash);
	return Result;
}
