#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** A 160-bit SHA-1 digest. */
class CORE_API FSHAHash
{
public:
	uint8 Hash[20] = {};

	/** The digest as 40 upper-case hexadecimal digits. */
	FString ToString() const;

	friend bool operator==(const FSHAHash& X, const FSHAHash& Y);
	friend bool operator!=(const FSHAHash& X, const FSHAHash& Y) { return !(X == Y); }
	friend CORE_API uint32 GetTypeHash(const FSHAHash& InHash);
};

/** SHA-1 (FIPS 180-4), computed by OpenSSL. */
class CORE_API FSHA1
{
public:
	/** Hashes DataSize bytes at Data into the 20 bytes at OutHash. */
	static void HashBuffer(const void* Data, uint64 DataSize, uint8* OutHash);
	static FSHAHash HashBuffer(const void* Data, uint64 DataSize);
};
