/*
 * Hands out a fresh decoder for each of four encoded formats and names a format from the signature
 * bytes that open an encoded buffer. DetectImageFormat's answer can be passed straight to
 * CreateImageWrapper, which returns null for any format without a decoder here.
 */
#include "IImageWrapperModule.h"

#include "Formats/BmpImageWrapper.h"
#include "Formats/JpegImageWrapper.h"
#include "Formats/PngImageWrapper.h"
#include "Formats/WebpImageWrapper.h"
#include "Modules/ModuleManager.h"

#include <cstring>

namespace
{
// True when Signature's bytes sit at Offset in Data. The length test runs first, so memcmp never
// reads past Size; with Offset 8 and a 4-byte tag, Data needs at least 12 bytes.
bool StartsWith(const uint8* Data, int64 Size, const void* Signature, int64 SignatureSize, int64 Offset = 0)
{
	return Size >= Offset + SignatureSize && std::memcmp(Data + Offset, Signature, SignatureSize) == 0;
}
} // namespace

class FImageWrapperModule : public IImageWrapperModule
{
public:
	virtual TSharedPtr<IImageWrapper> CreateImageWrapper(const EImageFormat InFormat) override
	{
		switch (InFormat)
		{
			case EImageFormat::PNG:
				return MakeShared<FPngImageWrapper>();
			case EImageFormat::JPEG:
				return MakeShared<FJpegImageWrapper>();
			case EImageFormat::BMP:
				return MakeShared<FBmpImageWrapper>();
			case EImageFormat::WebP:
				return MakeShared<FWebpImageWrapper>();
			// Formats such as TGA or EXR, and Invalid, have no decoder here.
			default:
				return nullptr;
		}
	}

	virtual EImageFormat DetectImageFormat(const void* InCompressedData, int64 InCompressedSize) override
	{
		static constexpr uint8 PngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
		static constexpr uint8 JpegSignature[] = {0xFF, 0xD8, 0xFF};
		static constexpr uint8 BmpSignature[] = {'B', 'M'};
		static constexpr uint8 RiffSignature[] = {'R', 'I', 'F', 'F'};
		static constexpr uint8 WebpSignature[] = {'W', 'E', 'B', 'P'};

		const uint8* Data = static_cast<const uint8*>(InCompressedData);
		if (Data == nullptr || InCompressedSize <= 0)
		{
			return EImageFormat::Invalid;
		}
		// The four signatures differ in their first byte, so the order of the checks does not
		// change the result.
		if (StartsWith(Data, InCompressedSize, PngSignature, sizeof(PngSignature)))
		{
			return EImageFormat::PNG;
		}
		if (StartsWith(Data, InCompressedSize, JpegSignature, sizeof(JpegSignature)))
		{
			return EImageFormat::JPEG;
		}
		// The four bytes between the two tags are the RIFF chunk size.
		if (StartsWith(Data, InCompressedSize, RiffSignature, sizeof(RiffSignature)) &&
			StartsWith(Data, InCompressedSize, WebpSignature, sizeof(WebpSignature), 8))
		{
			return EImageFormat::WebP;
		}
		if (StartsWith(Data, InCompressedSize, BmpSignature, sizeof(BmpSignature)))
		{
			return EImageFormat::BMP;
		}
		return EImageFormat::Invalid;
	}
};

IMPLEMENT_MODULE(FImageWrapperModule, ImageWrapper)
