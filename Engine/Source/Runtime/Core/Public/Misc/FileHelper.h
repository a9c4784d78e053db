#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

/** Reading and writing whole files. */
struct CORE_API FFileHelper
{
	/** How SaveStringToFile encodes text. */
	enum class EEncodingOptions
	{
		/** One byte per character when every character is ASCII; otherwise UTF-16 little-endian with a BOM. */
		AutoDetect,
		/** One byte per character; characters outside ASCII become '?'. */
		ForceAnsi,
		/** UTF-16 little-endian with the BOM FF FE. */
		ForceUnicode,
		/** UTF-8 with the BOM EF BB BF. */
		ForceUTF8,
		ForceUTF8WithoutBOM,
	};

	/** Reads the whole file; false when it cannot be opened or read (a directory, a missing file). */
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename);

	/**
	 * Reads the whole file as text: UTF-16 little- or big-endian after their BOM, UTF-8 after its BOM or without
	 * one. Invalid UTF-8 becomes U+FFFD; an odd last byte of UTF-16 is dropped. Result is untouched on failure.
	 */
	static bool LoadFileToString(FString& Result, const TCHAR* Filename);

	/**
	 * Replaces the file with the bytes, creating missing parent folders. The bytes go to a temporary file in the
	 * same folder that is flushed to disk and then renamed over the target, so the file is never seen half
	 * written; on failure the target keeps its old content.
	 */
	static bool SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename);

	/** Encodes the text as told and saves it like SaveArrayToFile. */
	static bool SaveStringToFile(const FString& String, const TCHAR* Filename,
								 EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect);
};
