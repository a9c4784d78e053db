#pragma once

#include "ImageWrapperBase.h"

/** Windows bitmaps, read by stb_image built for BMP alone: whatever its BMP reader takes, up to MaxDimension. */
class FBmpImageWrapper : public FImageWrapperBase
{
protected:
	virtual bool LoadHeader() override;
	virtual bool DecodeBGRA8(TArray<uint8>& OutPixels) override;
};
