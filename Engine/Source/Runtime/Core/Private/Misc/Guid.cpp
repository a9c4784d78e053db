/*
 * Creates random GUIDs from OpenSSL bytes, prints them as 32 uppercase hex digits and hashes them
 * by combining their four words pairwise.
 */
#include "Misc/Guid.h"

#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"

#include <openssl/rand.h>

FGuid FGuid::NewGuid()
{
	FGuid Result;
	// Draws 16 fresh bytes until IsValid accepts the result; a failed RAND_bytes stops at the
	// check.
	do
	{
		uint32 Words[4];
		const int Status = RAND_bytes(reinterpret_cast<unsigned char*>(Words), sizeof(Words));
		checkf(Status == 1, TEXT("OpenSSL has no random bytes"));
		Result = FGuid(Words[0], Words[1], Words[2], Words[3]);
	} while (!Result.IsValid());
	return Result;
}

// Digits is the only form there is.
FString FGuid::ToString(EGuidFormats) const
{
	return FString::Printf(TEXT("%08X%08X%08X%08X"), A, B, C, D);
}

uint32 GetTypeHash(const FGuid& Guid)
{
	return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D));
}
