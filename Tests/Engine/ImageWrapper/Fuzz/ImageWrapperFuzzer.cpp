// libFuzzer target: every decoder of the ImageWrapper module over arbitrary bytes.
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Modules/ModuleManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	IImageWrapperModule& Module = FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
	const EImageFormat Detected = Module.DetectImageFormat(Data, static_cast<int64>(Size));
	if (Detected != EImageFormat::Invalid && !Module.CreateImageWrapper(Detected).IsValid())
	{
		std::abort();
	}
	// Each decoder sees every input, not only the one the signature names, to reach their header checks too.
	for (const EImageFormat Format : {EImageFormat::PNG, EImageFormat::JPEG, EImageFormat::WebP, EImageFormat::BMP})
	{
		const TSharedPtr<IImageWrapper> Wrapper = Module.CreateImageWrapper(Format);
		if (!Wrapper->SetCompressed(Data, static_cast<int64>(Size)))
		{
			continue;
		}
		const int64 Width = Wrapper->GetWidth();
		const int64 Height = Wrapper->GetHeight();
		if (Width < 1 || Height < 1 || Width > 16384 || Height > 16384)
		{
			std::abort();
		}
		TArray<uint8> Raw;
		const bool bDecoded = Wrapper->GetRaw(ERGBFormat::BGRA, 8, Raw);
		if (bDecoded ? Raw.Num() != Width * Height * 4 : !Raw.IsEmpty())
		{
			std::abort();
		}
	}
	return 0;
}
