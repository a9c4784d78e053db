/*
 * Decodes compressed image bytes into a transient BGRA texture for two public entry points.
 * DecodeImageToTexture detects the format, decodes the data through the ImageWrapper module,
 * checks the decoded size and copies the pixels into the first mip. It reports which step failed,
 * so each caller logs the format and data failures in its own words. Decoding and texture-creation
 * failures are logged inside it. On failure it returns null.
 */
#include "Utils/FileUtils.h"

#include "Engine/Texture2D.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"

#include <cstring>
#include <limits>

namespace
{
/** Where decoding stopped, for the two steps each public function reports in its own words. */
enum class EImageDecodeFailure : uint8
{
	None,
	UnrecognizedFormat,
	ImageDataRefused,
	/** Decoding or texture creation failed, which both functions report alike; already logged. */
	Logged,
};

UTexture2D* DecodeImageToTexture(const TArray<uint8>& ImageData, EImageDecodeFailure& OutFailure)
{
	IImageWrapperModule& ImageWrapperModule =
		FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));

	const EImageFormat Format = ImageWrapperModule.DetectImageFormat(ImageData.GetData(), ImageData.Num());
	if (Format == EImageFormat::Invalid)
	{
		OutFailure = EImageDecodeFailure::UnrecognizedFormat;
		return nullptr;
	}

	const TSharedPtr<IImageWrapper> ImageWrapper = ImageWrapperModule.CreateImageWrapper(Format);
	if (!ImageWrapper.IsValid() || !ImageWrapper->SetCompressed(ImageData.GetData(), ImageData.Num()))
	{
		OutFailure = EImageDecodeFailure::ImageDataRefused;
		return nullptr;
	}

	TArray<uint8> RawData;
	const int64 Width = ImageWrapper->GetWidth();
	const int64 Height = ImageWrapper->GetHeight();
	// Keeping Width * 4 and Height each within int32 keeps their product within int64. The final
	// comparison then needs exactly Width * Height * 4 bytes, for example 20000 bytes for a 100 by
	// 50 image.
	constexpr int64 MaxCount = std::numeric_limits<int32>::max();
	// The copy below trusts the decoded size, so a decoder that delivers anything else counts as refusing.
	if (!ImageWrapper->GetRaw(ERGBFormat::BGRA, 8, RawData) || Width < 1 || Height < 1 || Width * 4 > MaxCount ||
		Height > MaxCount || Width * Height * 4 != static_cast<int64>(RawData.Num()))
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to decompress image data."));
		OutFailure = EImageDecodeFailure::Logged;
		return nullptr;
	}

	UTexture2D* Texture =
		UTexture2D::CreateTransient(static_cast<int32>(Width), static_cast<int32>(Height), PF_B8G8R8A8);
	if (Texture == nullptr)
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to create texture."));
		OutFailure = EImageDecodeFailure::Logged;
		return nullptr;
	}

	// The first mip of a texture made by CreateTransient is written directly. The byte count
	// checked above equals that mip's size in PF_B8G8R8A8.
	FByteBulkData& MipData = Texture->GetPlatformData()->Mips[0].BulkData;
	void* TextureData = MipData.Lock(LOCK_READ_WRITE);
	std::memcpy(TextureData, RawData.GetData(), static_cast<size_t>(RawData.Num()));
	MipData.Unlock();
	// After the mip has been unlocked, this pushes the new pixels to the texture's render
	// resource.
	Texture->UpdateResource();

	OutFailure = EImageDecodeFailure::None;
	return Texture;
}
} // namespace

UTexture2D* CreateTextureFromImageData(const TArray<uint8>& ImageData)
{
	EImageDecodeFailure Failure = EImageDecodeFailure::None;
	UTexture2D* Texture = DecodeImageToTexture(ImageData, Failure);
	// Only the first two failures are logged here. Logged has already been reported, and None
	// needs no message.
	switch (Failure)
	{
		case EImageDecodeFailure::UnrecognizedFormat:
			UE_LOG(LogTemp, Error, TEXT("Unrecognized image format."));
			break;
		case EImageDecodeFailure::ImageDataRefused:
			UE_LOG(LogTemp, Error, TEXT("Failed to set compressed data or invalid ImageWrapper."));
			break;
		case EImageDecodeFailure::None:
		case EImageDecodeFailure::Logged:
			break;
	}
	return Texture;
}

UTexture2D* LoadTextureFromDisk(const FString& FilePath)
{
	// The file's existence is checked first, so a missing file gets its own message instead of a
	// load failure.
	if (!FPaths::FileExists(FilePath))
	{
		UE_LOG(LogTemp, Error, TEXT("Texture file not found: %s"), *FilePath);
		return nullptr;
	}

	TArray<uint8> FileData;
	if (!FFileHelper::LoadFileToArray(FileData, *FilePath))
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to load file: %s"), *FilePath);
		return nullptr;
	}

	EImageDecodeFailure Failure = EImageDecodeFailure::None;
	UTexture2D* Texture = DecodeImageToTexture(FileData, Failure);
	// The same mapping as in CreateTextureFromImageData, with messages that name the file where it
	// helps.
	switch (Failure)
	{
		case EImageDecodeFailure::UnrecognizedFormat:
			UE_LOG(LogTemp, Error, TEXT("Unrecognized image format for file: %s"), *FilePath);
			break;
		case EImageDecodeFailure::ImageDataRefused:
			UE_LOG(LogTemp, Error, TEXT("Failed to set image data."));
			break;
		case EImageDecodeFailure::None:
		case EImageDecodeFailure::Logged:
			break;
	}
	return Texture;
}
