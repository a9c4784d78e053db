#pragma once

#include "CoreMinimal.h"
#include "IImageWrapper.h"
#include "Modules/ModuleInterface.h"

/** The image decoding module, loaded by the name "ImageWrapper". */
class IImageWrapperModule : public IModuleInterface
{
public:
	/** A new decoder for the format, or null when the module cannot decode that format. */
	virtual TSharedPtr<IImageWrapper> CreateImageWrapper(const EImageFormat InFormat) = 0;

	/** The format whose signature starts the bytes, or EImageFormat::Invalid. */
	virtual EImageFormat DetectImageFormat(const void* InCompressedData, int64 InCompressedSize) = 0;

	virtual ~IImageWrapperModule() = default;
};
