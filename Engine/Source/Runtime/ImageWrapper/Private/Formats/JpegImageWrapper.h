#pragma once

#include "ImageWrapperBase.h"

/** JPEG through libjpeg-turbo: baseline and progressive, colour and greyscale. */
class FJpegImageWrapper : public FImageWrapperBase
{
protected:
	virtual bool LoadHeader() override;
	virtual bool DecodeBGRA8(TArray<uint8>& OutPixels) override;
};
