#pragma once

#include "ImageWrapperBase.h"

/** WebP through libwebp: lossy and lossless still images, with or without alpha. */
class FWebpImageWrapper : public FImageWrapperBase
{
protected:
	virtual bool LoadHeader() override;
	virtual bool DecodeBGRA8(TArray<uint8>& OutPixels) override;
};
