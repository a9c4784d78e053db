// libFuzzer target: encoded image bytes into a texture through CreateTextureFromImageData.
#include "Engine/Texture2D.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"
#include "Utils/FileUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
// Decoding holds the pixels three times (decoded, mip 0, render resource); beyond this a single input would spend
// the fuzzer's memory limit on a size the decoders' own fuzzer already covers.
constexpr int64 MaxPixels = 4096 * 4096;

bool IsWithinMemoryBudget(const uint8_t* Data, size_t Size)
{
	IImageWrapperModule& Module = FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
	const EImageFormat Format = Module.DetectImageFormat(Data, static_cast<int64>(Size));
	if (Format == EImageFormat::Invalid)
	{
		return true;
	}
	const TSharedPtr<IImageWrapper> Wrapper = Module.CreateImageWrapper(Format);
	return !Wrapper.IsValid() || !Wrapper->SetCompressed(Data, static_cast<int64>(Size)) ||
		   Wrapper->GetWidth() * Wrapper->GetHeight() <= MaxPixels;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (!IsWithinMemoryBudget(Data, Size))
	{
		return 0;
	}
	TArray<uint8> ImageData;
	ImageData.Append(Data, static_cast<int32>(Size));
	UTexture2D* Texture = CreateTextureFromImageData(ImageData);
	if (Texture == nullptr)
	{
		return 0;
	}

	const FTexturePlatformData* PlatformData = Texture->GetPlatformData();
	const int64 Width = Texture->GetSizeX();
	const int64 Height = Texture->GetSizeY();
	if (Width < 1 || Height < 1 || Texture->GetPixelFormat() != PF_B8G8R8A8 || PlatformData->Mips.Num() != 1 ||
		PlatformData->Mips[0].BulkData.GetBulkDataSize() != Width * Height * 4 || Texture->GetResource() == nullptr)
	{
		std::abort();
	}
	// Nothing references the texture, so collecting frees it before the next input.
	CollectGarbage();
	return 0;
}
