#pragma once

#include "ImageWrapperBase.h"

/** PNG through libpng: every bit depth and colour type, interlaced or not. */
class FPngImageWrapper : public FImageWrapperBase
{
protected:
	virtual bool LoadHeader() override;
	virtual bool DecodeBGRA8(TArray<uint8>& OutPixels) override;
};
