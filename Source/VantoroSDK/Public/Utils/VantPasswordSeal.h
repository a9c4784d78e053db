#pragma once

#include "CoreMinimal.h"

/**
 * Seals the remembered password before it goes into a save game, which players copy, back up and attach to bug
 * reports: AES-256-GCM with a fresh nonce per seal and the slot name as associated data, under a key kept in a file
 * of its own beside the save games (owner-only, made on first use). A build with a platform keychain would keep
 * the key there instead.
 */
class VANTOROSDK_API FVantPasswordSeal
{
public:
	enum class EOpenResult : uint8
	{
		/** The value was sealed for this slot and opened. */
		Opened,
		/** The value carries no seal, as save games written before sealing hold it. */
		NotSealed,
		/** Sealed, but it does not open: another key, another slot, tampered or truncated. */
		Failed,
	};

	/** The sealed text of Password for the slot; false when no key can be had, and nothing should be stored. */
	static bool Seal(const FString& Password, const FString& SlotName, FString& OutSealed);

	/** Opens a stored value; OutPassword is set only when it opened. A missing key file opens nothing. */
	static EOpenResult Open(const FString& Stored, const FString& SlotName, FString& OutPassword);

	/** The key file under the project's saved folder. */
	static FString GetKeyFilePath();
};
