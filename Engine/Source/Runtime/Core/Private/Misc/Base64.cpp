/*
 * Encodes and decodes standard Base64 with OpenSSL's block functions; a check stops any other
 * mode. Encoding feeds the input in chunks made of whole 3-byte groups, so only the last chunk can
 * carry '=' padding and the pieces join into one valid text. Decoding requires a length that is a
 * multiple of four, with every character before the padding in the alphabet. It then decodes the
 * whole text in one call and trims the padding bytes.
 */
#include "Misc/Base64.h"

#include "Containers/StringConv.h"
#include "Misc/AssertionMacros.h"

#include <openssl/evp.h>

#include <algorithm>

namespace
{
// OpenSSL takes int lengths; larger inputs are encoded in chunks of whole 3-byte groups.
constexpr uint32 MaxEncodeChunk = 3u << 24;

bool IsAlphabetChar(TCHAR Char)
{
	return (Char >= 'A' && Char <= 'Z') || (Char >= 'a' && Char <= 'z') || (Char >= '0' && Char <= '9') ||
		   Char == '+' || Char == '/';
}
} // namespace

FString FBase64::Encode(const uint8* Source, uint32 Length, EBase64Mode Mode)
{
	check(Mode == EBase64Mode::Standard && (Source != nullptr || Length == 0));
	FString Result;
	if (Length == 0)
	{
		return Result;
	}
	TArray<ANSICHAR> Chunk;
	// EVP_EncodeBlock writes 4 characters per started 3-byte group plus a terminating NUL, hence
	// the extra group and extra byte. The buffer is sized once for the largest chunk and reused.
	Chunk.SetNumUninitialized(static_cast<int32>(4 * (std::min(Length, MaxEncodeChunk) / 3 + 1) + 1));
	// The exact output size is 4 characters per started group of 3, so 5 bytes give 8 characters.
	// uint64 keeps Length + 2 from wrapping.
	Result.Reserve(static_cast<int32>(4 * ((static_cast<uint64>(Length) + 2) / 3)));
	for (uint32 Offset = 0; Offset < Length; Offset += MaxEncodeChunk)
	{
		const uint32 ChunkLength = std::min(Length - Offset, MaxEncodeChunk);
		const int32 Written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(Chunk.GetData()), Source + Offset,
											  static_cast<int>(ChunkLength));
		for (int32 Index = 0; Index < Written; ++Index)
		{
			Result.AppendChar(static_cast<TCHAR>(Chunk[Index]));
		}
	}
	return Result;
}

FString FBase64::Encode(const TArray<uint8>& Source, EBase64Mode Mode)
{
	return Encode(Source.GetData(), static_cast<uint32>(Source.Num()), Mode);
}

FString FBase64::Encode(const FString& Source, EBase64Mode Mode)
{
	const FTCHARToUTF8 Utf8(*Source, Source.Len());
	// The string is encoded as its UTF-8 bytes, with no terminator.
	return Encode(reinterpret_cast<const uint8*>(Utf8.Get()), static_cast<uint32>(Utf8.Length()), Mode);
}

bool FBase64::Decode(const FString& Source, TArray<uint8>& OutDest, EBase64Mode Mode)
{
	check(Mode == EBase64Mode::Standard);
	OutDest.Reset();
	const int32 Length = Source.Len();
	if (Length % 4 != 0)
	{
		return false;
	}
	int32 Padding = 0;
	if (Length > 0 && Source[Length - 1] == '=')
	{
		// Length is a non-zero multiple of four here, so Length - 2 is in range. An '=' anywhere
		// else fails the alphabet check below.
		Padding = Source[Length - 2] == '=' ? 2 : 1;
	}
	TArray<ANSICHAR> Encoded;
	Encoded.Reserve(Length);
	for (int32 Index = 0; Index < Length - Padding; ++Index)
	{
		if (!IsAlphabetChar(Source[Index]))
		{
			return false;
		}
		Encoded.Add(static_cast<ANSICHAR>(Source[Index]));
	}
	for (int32 Index = 0; Index < Padding; ++Index)
	{
		Encoded.Add('=');
	}
	if (Length == 0)
	{
		return true;
	}

	// EVP_DecodeBlock counts the padding as zero bytes; the real length drops one byte per '='.
	OutDest.SetNumUninitialized(Length / 4 * 3);
	const int32 Decoded =
		EVP_DecodeBlock(OutDest.GetData(), reinterpret_cast<const unsigned char*>(Encoded.GetData()), Length);
	// EVP_DecodeBlock returns 3 bytes per 4 characters, padding included, or a negative value on
	// bad input. For example, 8 characters ending in one '=' decode to 6 bytes, which are then cut
	// to 5.
	if (Decoded != Length / 4 * 3)
	{
		OutDest.Reset();
		return false;
	}
	OutDest.SetNum(Decoded - Padding);
	return true;
}
