/*
 * Builds encoded test inputs from FRgbaImage, which holds row-major RGBA bytes. The encoders turn
 * it into PNG through libpng, JPEG through libjpeg and WebP through libwebp, and into BMP by
 * writing the header and pixel bytes directly. Small helpers store 16- and 32-bit values in either
 * byte order, and WithPngSize and WithJpegSize use them to patch the dimensions of an encoded
 * file, so tests can give sizes that the pixel data does not match. Encoder failures print a
 * message and abort, so tests never receive a partial file.
 */
#include "ImageTestEncoders.h"

#include <webp/encode.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace ImageTest
{
namespace
{
void AppendBytes(TArray<uint8>& Out, const void* Data, size_t Size)
{
	Out.Append(static_cast<const uint8*>(Data), static_cast<int32>(Size));
}

void WritePngData(png_structp Png, png_bytep Data, png_size_t Size)
{
	// libpng passes back the pointer given to png_set_write_fn, which EncodePng sets to its output
	// array.
	AppendBytes(*static_cast<TArray<uint8>*>(png_get_io_ptr(Png)), Data, Size);
}

// Output goes straight into memory, so there is nothing to flush.
void FlushPngData(png_structp) {}

// Aborting means libpng's error path never returns or jumps back, so EncodePng needs no setjmp.
[[noreturn]] void OnPngWriteError(png_structp, png_const_charp Message)
{
	std::fprintf(stderr, "test PNG encoder: %s\n", Message);
	std::abort();
}

std::vector<uint8> PackRow(const FPngDescription& Description, int32 Y)
{
	// Packs one row of samples the way PNG stores them. 16-bit samples become two big-endian
	// bytes, and smaller depths put several samples in each byte, with the first sample in the
	// highest bits.
	std::vector<uint8> Row;
	uint32 BitBuffer = 0;
	int32 BitCount = 0;
	for (int32 X = 0; X < Description.Width; ++X)
	{
		for (const uint16 Sample : Description.SamplesAt(X, Y))
		{
			if (Description.BitDepth == 16)
			{
				Row.push_back(static_cast<uint8>(Sample >> 8));
				Row.push_back(static_cast<uint8>(Sample & 0xFF));
				continue;
			}
			// At depth 2, the samples 1, 2 and 3 leave the bits 011011 here, and the step after
			// the loop shifts them to 01101100.
			BitBuffer = (BitBuffer << Description.BitDepth) | Sample;
			BitCount += Description.BitDepth;
			if (BitCount == 8)
			{
				Row.push_back(static_cast<uint8>(BitBuffer));
				BitBuffer = 0;
				BitCount = 0;
			}
		}
	}
	// When a row's bits do not fill the last byte, they are left-aligned in it with zero padding.
	if (BitCount > 0)
	{
		Row.push_back(static_cast<uint8>(BitBuffer << (8 - BitCount)));
	}
	return Row;
}

struct FJpegDestination
{
	// Base must stay the first member, because libjpeg holds only a pointer to it and the
	// callbacks cast that pointer back to the whole struct.
	jpeg_destination_mgr Base;
	TArray<uint8>* Out;
	std::array<JOCTET, 4096> Buffer;
};

void InitJpegDestination(j_compress_ptr Info)
{
	FJpegDestination* Destination = reinterpret_cast<FJpegDestination*>(Info->dest);
	Destination->Base.next_output_byte = Destination->Buffer.data();
	// Hands libjpeg the whole 4096-byte buffer to fill. It is also called to reset the buffer
	// after each flush.
	Destination->Base.free_in_buffer = Destination->Buffer.size();
}

boolean EmptyJpegDestination(j_compress_ptr Info)
{
	FJpegDestination* Destination = reinterpret_cast<FJpegDestination*>(Info->dest);
	// libjpeg calls this only when the buffer is full, so all of it is appended, whatever
	// free_in_buffer says.
	AppendBytes(*Destination->Out, Destination->Buffer.data(), Destination->Buffer.size());
	InitJpegDestination(Info);
	return TRUE;
}

void TermJpegDestination(j_compress_ptr Info)
{
	FJpegDestination* Destination = reinterpret_cast<FJpegDestination*>(Info->dest);
	// At the end, only the used part of the buffer is appended: its size minus the bytes still
	// free.
	AppendBytes(*Destination->Out, Destination->Buffer.data(),
				Destination->Buffer.size() - Destination->Base.free_in_buffer);
}
} // namespace

FRgbaImage FRgbaImage::Make(int32 InWidth, int32 InHeight,
							const std::function<std::array<uint8, 4>(int32 X, int32 Y)>& PixelAt)
{
	FRgbaImage Image;
	Image.Width = InWidth;
	Image.Height = InHeight;
	// Pixels grow by four bytes per call, row by row, so At can find a pixel at (Y * Width + X) *
	// 4.
	Image.Pixels.reserve(static_cast<size_t>(InWidth) * InHeight * 4);
	for (int32 Y = 0; Y < InHeight; ++Y)
	{
		for (int32 X = 0; X < InWidth; ++X)
		{
			const std::array<uint8, 4> Pixel = PixelAt(X, Y);
			Image.Pixels.insert(Image.Pixels.end(), Pixel.begin(), Pixel.end());
		}
	}
	return Image;
}

FRgbaImage FRgbaImage::Gradient(int32 InWidth, int32 InHeight)
{
	return Make(InWidth, InHeight,
				[InWidth, InHeight](int32 X, int32 Y)
				{
					// Red runs from 0 at the left to 255 at the right, and green likewise from top
					// to bottom; a width of 5 gives red values of 0, 63, 127, 191 and 255. A
					// dimension of 1 yields 0 instead of dividing by zero.
					return std::array<uint8, 4>{static_cast<uint8>(InWidth > 1 ? X * 255 / (InWidth - 1) : 0),
												static_cast<uint8>(InHeight > 1 ? Y * 255 / (InHeight - 1) : 0), 96,
												static_cast<uint8>(255 - X * 3 - Y)};
				});
}

std::array<uint8, 4> FRgbaImage::At(int32 X, int32 Y) const
{
	const size_t Index = (static_cast<size_t>(Y) * Width + X) * 4;
	return {Pixels[Index], Pixels[Index + 1], Pixels[Index + 2], Pixels[Index + 3]};
}

TArray<uint8> EncodePng(const FPngDescription& Description)
{
	TArray<uint8> Out;
	// With this error handler, any libpng failure ends the process.
	png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngWriteError, nullptr);
	png_infop Info = png_create_info_struct(Png);
	png_set_write_fn(Png, &Out, WritePngData, FlushPngData);
	png_set_IHDR(Png, Info, static_cast<png_uint_32>(Description.Width), static_cast<png_uint_32>(Description.Height),
				 Description.BitDepth, Description.ColorType,
				 Description.bInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
				 PNG_FILTER_TYPE_DEFAULT);
	if (!Description.Palette.empty())
	{
		png_set_PLTE(Png, Info, Description.Palette.data(), static_cast<int>(Description.Palette.size()));
	}
	// Per-entry palette alpha takes precedence, and a single transparent colour is written only
	// when there is no palette alpha.
	if (!Description.PaletteAlpha.empty())
	{
		png_set_tRNS(Png, Info, Description.PaletteAlpha.data(), static_cast<int>(Description.PaletteAlpha.size()),
					 nullptr);
	}
	else if (Description.bHasTransparentColor)
	{
		png_set_tRNS(Png, Info, nullptr, 0, &Description.TransparentColor);
	}
	png_write_info(Png, Info);
	// All rows are packed before libpng sees them, because png_write_image takes a pointer to
	// every row at once and walks them once per pass when the image is interlaced.
	std::vector<std::vector<uint8>> Rows;
	std::vector<png_bytep> RowPointers;
	for (int32 Y = 0; Y < Description.Height; ++Y)
	{
		Rows.push_back(PackRow(Description, Y));
	}
	for (std::vector<uint8>& Row : Rows)
	{
		RowPointers.push_back(Row.data());
	}
	png_write_image(Png, RowPointers.data());
	png_write_end(Png, nullptr);
	png_destroy_write_struct(&Png, &Info);
	return Out;
}

TArray<uint8> EncodePng(const FRgbaImage& Image, bool bInterlaced)
{
	FPngDescription Description;
	Description.Width = Image.Width;
	Description.Height = Image.Height;
	Description.bInterlaced = bInterlaced;
	// The lambda holds Image by reference and is only called inside the EncodePng call below,
	// while Image is still alive.
	Description.SamplesAt = [&Image](int32 X, int32 Y)
	{
		const std::array<uint8, 4> Pixel = Image.At(X, Y);
		// Every pixel yields four 8-bit samples: red, green, blue and alpha.
		return std::vector<uint16>(Pixel.begin(), Pixel.end());
	};
	return EncodePng(Description);
}

FJpegOptions FJpegOptions::Progressive()
{
	FJpegOptions Options;
	Options.bProgressive = true;
	return Options;
}

FJpegOptions FJpegOptions::Grayscale()
{
	FJpegOptions Options;
	Options.bGrayscale = true;
	return Options;
}

TArray<uint8> EncodeJpeg(const FRgbaImage& Image, const FJpegOptions& Options)
{
	TArray<uint8> Out;
	jpeg_compress_struct Info = {};
	jpeg_error_mgr Error = {};
	Info.err = jpeg_std_error(&Error);
	jpeg_create_compress(&Info);

	FJpegDestination Destination = {};
	Destination.Base.init_destination = InitJpegDestination;
	Destination.Base.empty_output_buffer = EmptyJpegDestination;
	Destination.Base.term_destination = TermJpegDestination;
	Destination.Out = &Out;
	Info.dest = &Destination.Base;

	Info.image_width = static_cast<JDIMENSION>(Image.Width);
	Info.image_height = static_cast<JDIMENSION>(Image.Height);
	// Grayscale uses one component, CMYK uses four, and anything else uses three.
	Info.input_components = Options.bGrayscale ? 1 : (Options.bCmyk ? 4 : 3);
	Info.in_color_space = Options.bGrayscale ? JCS_GRAYSCALE : (Options.bCmyk ? JCS_CMYK : JCS_RGB);
	// jpeg_set_defaults picks its settings from in_color_space, so the colour space must be set
	// before this call.
	jpeg_set_defaults(&Info);
	jpeg_set_quality(&Info, Options.Quality, TRUE);
	if (Options.bFullChroma)
	{
		// 1 by 1 sampling on every component stores chroma at full resolution instead of the
		// default subsampling.
		for (int Component = 0; Component < Info.num_components; ++Component)
		{
			Info.comp_info[Component].h_samp_factor = 1;
			Info.comp_info[Component].v_samp_factor = 1;
		}
	}
	// An explicit scan script takes priority over bProgressive. libjpeg reads it through the
	// pointer into Options.Scans during compression.
	if (!Options.Scans.empty())
	{
		Info.scan_info = Options.Scans.data();
		Info.num_scans = static_cast<int>(Options.Scans.size());
	}
	else if (Options.bProgressive)
	{
		jpeg_simple_progression(&Info);
	}
	jpeg_start_compress(&Info, TRUE);
	// One row buffer is reused for every scanline. jpeg_write_scanlines takes it in and advances
	// next_scanline, which ends the loop.
	std::vector<JSAMPLE> Row(static_cast<size_t>(Image.Width) * Info.input_components);
	while (Info.next_scanline < Info.image_height)
	{
		const int32 Y = static_cast<int32>(Info.next_scanline);
		for (int32 X = 0; X < Image.Width; ++X)
		{
			const std::array<uint8, 4> Pixel = Image.At(X, Y);
			JSAMPLE* Out3 = Row.data() + static_cast<size_t>(X) * Info.input_components;
			if (Options.bGrayscale)
			{
				// A grayscale JPEG takes only the red channel.
				Out3[0] = Pixel[0];
			}
			else
			{
				for (int Channel = 0; Channel < Info.input_components; ++Channel)
				{
					// With three components, alpha is dropped. With four, the R, G, B and A bytes
					// become the four CMYK values.
					Out3[Channel] = Pixel[Channel];
				}
			}
		}
		JSAMPROW RowPointer = Row.data();
		jpeg_write_scanlines(&Info, &RowPointer, 1);
	}
	jpeg_finish_compress(&Info);
	jpeg_destroy_compress(&Info);
	return Out;
}

namespace
{
std::vector<uint8> ToBgra(const FRgbaImage& Image)
{
	// libwebp's BGRA entry points expect blue first, so red and blue are swapped in a copy.
	std::vector<uint8> Bgra(Image.Pixels);
	for (size_t Index = 0; Index < Bgra.size(); Index += 4)
	{
		std::swap(Bgra[Index], Bgra[Index + 2]);
	}
	return Bgra;
}

TArray<uint8> TakeWebp(uint8_t* Data, size_t Size)
{
	// libwebp reports failure with a null buffer or a zero size.
	if (Data == nullptr || Size == 0)
	{
		std::fprintf(stderr, "test WebP encoder failed\n");
		std::abort();
	}
	TArray<uint8> Out;
	AppendBytes(Out, Data, Size);
	// The buffer was allocated by libwebp, so it is released with WebPFree once its bytes are
	// copied.
	WebPFree(Data);
	return Out;
}
} // namespace

TArray<uint8> EncodeWebpLossless(const FRgbaImage& Image)
{
	const std::vector<uint8> Bgra = ToBgra(Image);
	uint8_t* Data = nullptr;
	// The stride is Width * 4 because ToBgra keeps the rows packed at four bytes per pixel.
	const size_t Size = WebPEncodeLosslessBGRA(Bgra.data(), Image.Width, Image.Height, Image.Width * 4, &Data);
	return TakeWebp(Data, Size);
}

TArray<uint8> EncodeWebpLossy(const FRgbaImage& Image, float Quality)
{
	const std::vector<uint8> Bgra = ToBgra(Image);
	uint8_t* Data = nullptr;
	const size_t Size = WebPEncodeBGRA(Bgra.data(), Image.Width, Image.Height, Image.Width * 4, Quality, &Data);
	return TakeWebp(Data, Size);
}

namespace
{
// Scales an 8-bit value into the bits of Mask. For 0x7C00 the shift is 10 and the field holds 0 to
// 31, so 200 becomes (200 * 31 + 127) / 255 = 24, stored as 24 << 10. A zero mask stores nothing.
uint32 PackChannel(uint8 Value, uint32 Mask)
{
	if (Mask == 0)
	{
		return 0;
	}
	int32 Shift = 0;
	// This loop needs a nonzero mask, which the check above guarantees.
	while (((Mask >> Shift) & 1) == 0)
	{
		++Shift;
	}
	const uint32 MaxValue = Mask >> Shift;
	return ((Value * MaxValue + 127) / 255) << Shift;
}
} // namespace

FBmpOptions FBmpOptions::BitFieldsV5()
{
	FBmpOptions Options;
	Options.HeaderSize = 124;
	Options.BitCount = 32;
	Options.bBitFields = true;
	return Options;
}

TArray<uint8> EncodeBmp(const FRgbaImage& Image, const FBmpOptions& Options)
{
	// A 40-byte info header has no room for masks, so they follow it as 12 more bytes. Larger
	// headers hold them inside, from offset 54.
	const bool bMasksAfterHeader = Options.bBitFields && Options.HeaderSize == 40;
	const uint32 PixelOffset = 14 + Options.HeaderSize + (bMasksAfterHeader ? 12 : 0);
	const int32 BytesPerPixel = Options.BitCount / 8;
	// Rows round up to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes and get a 16-byte
	// stride, while at 32 bits they take 20.
	const int32 Stride = (Image.Width * Options.BitCount + 31) / 32 * 4;
	const int32 LastRowSize = Options.bPadLastRow ? Stride : Image.Width * BytesPerPixel;
	// For a 5 by 3, 24-bit image with a 40-byte header, this gives 54 + 16 * 2 + 16 = 102 bytes,
	// or 101 when the last row is unpadded.
	const int32 FileSize = static_cast<int32>(PixelOffset) + Stride * (Image.Height - 1) + LastRowSize;

	TArray<uint8> Out;
	// Zeroing leaves the padding, the reserved fields and every header field not set below at 0.
	Out.SetNumZeroed(FileSize);
	Out[0] = 'B';
	Out[1] = 'M';
	StoreUInt32(Out, 2, static_cast<uint32>(FileSize));
	StoreUInt32(Out, 10, PixelOffset);
	StoreUInt32(Out, 14, Options.HeaderSize);
	StoreUInt32(Out, 18, static_cast<uint32>(Image.Width));
	// A negative height marks top-down row order.
	StoreUInt32(Out, 22, static_cast<uint32>(Options.bTopDown ? -Image.Height : Image.Height));
	StoreUInt16(Out, 26, 1);
	StoreUInt16(Out, 28, Options.BitCount);
	StoreUInt32(Out, 30, Options.bBitFields ? 3 : 0);
	// The image size field counts a full stride for every row, even when the last row is left
	// unpadded.
	StoreUInt32(Out, 34, static_cast<uint32>(Stride * Image.Height));
	StoreUInt32(Out, 38, 2835);
	StoreUInt32(Out, 42, 2835);
	if (Options.bBitFields)
	{
		// Headers of 56 bytes and up also carry an alpha mask. The 40-byte form gets three masks,
		// written directly after it.
		const int32 MaskCount = Options.HeaderSize >= 56 ? 4 : 3;
		for (int32 Mask = 0; Mask < MaskCount; ++Mask)
		{
			StoreUInt32(Out, 54 + Mask * 4, Options.Masks[Mask]);
		}
	}
	if (Options.HeaderSize >= 108)
	{
		// LCS_sRGB
		StoreUInt32(Out, 70, 0x73524742);
	}

	for (int32 Y = 0; Y < Image.Height; ++Y)
	{
		// Bottom-up files store the image's last row first.
		const int32 StoredRow = Options.bTopDown ? Y : Image.Height - 1 - Y;
		uint8* Row = Out.GetData() + PixelOffset + static_cast<size_t>(StoredRow) * Stride;
		for (int32 X = 0; X < Image.Width; ++X)
		{
			const std::array<uint8, 4> Pixel = Image.At(X, Y);
			uint8* Out4 = Row + static_cast<size_t>(X) * BytesPerPixel;
			if (Options.bBitFields)
			{
				// Packs all four channels through their masks and copies the 32-bit value as it
				// lies in memory.
				const uint32 Packed = PackChannel(Pixel[0], Options.Masks[0]) |
									  PackChannel(Pixel[1], Options.Masks[1]) |
									  PackChannel(Pixel[2], Options.Masks[2]) | PackChannel(Pixel[3], Options.Masks[3]);
				std::memcpy(Out4, &Packed, 4);
				continue;
			}
			// Uncompressed BMP pixels are stored as blue, green, red, and then alpha when there
			// are 32 bits.
			Out4[0] = Pixel[2];
			Out4[1] = Pixel[1];
			Out4[2] = Pixel[0];
			if (BytesPerPixel == 4)
			{
				Out4[3] = Pixel[3];
			}
		}
	}
	return Out;
}

void StoreUInt16(TArray<uint8>& Bytes, int32 Offset, uint16 Value)
{
	// Least significant byte first, as in BMP fields.
	Bytes[Offset] = static_cast<uint8>(Value);
	Bytes[Offset + 1] = static_cast<uint8>(Value >> 8);
}

void StoreUInt32(TArray<uint8>& Bytes, int32 Offset, uint32 Value)
{
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Bytes[Offset + Index] = static_cast<uint8>(Value >> (Index * 8));
	}
}

void StoreUInt16BigEndian(TArray<uint8>& Bytes, int32 Offset, uint16 Value)
{
	// Most significant byte first, as in PNG and JPEG fields.
	Bytes[Offset] = static_cast<uint8>(Value >> 8);
	Bytes[Offset + 1] = static_cast<uint8>(Value);
}

void StoreUInt32BigEndian(TArray<uint8>& Bytes, int32 Offset, uint32 Value)
{
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Bytes[Offset + Index] = static_cast<uint8>(Value >> ((3 - Index) * 8));
	}
}

// Returns the first offset where Pattern occurs, or INDEX_NONE if it never does. An empty pattern
// matches at offset 0.
int32 FindBytes(const TArray<uint8>& Bytes, std::initializer_list<uint8> Pattern)
{
	const int32 PatternSize = static_cast<int32>(Pattern.size());
	for (int32 Offset = 0; Offset + PatternSize <= Bytes.Num(); ++Offset)
	{
		if (std::memcmp(Bytes.GetData() + Offset, Pattern.begin(), Pattern.size()) == 0)
		{
			return Offset;
		}
	}
	return INDEX_NONE;
}

TArray<uint8> WithPngSize(TArray<uint8> Png, uint32 Width, uint32 Height)
{
	// Signature (8), then IHDR: length (4), type (4), width, height, five one-byte fields, CRC over type and data.
	StoreUInt32BigEndian(Png, 16, Width);
	StoreUInt32BigEndian(Png, 20, Height);
	// The CRC covers the 4-byte type and the 13 data bytes, 17 bytes from offset 12, and is stored
	// right after them at offset 29.
	const uint32 Crc = static_cast<uint32>(crc32(0, Png.GetData() + 12, 17));
	StoreUInt32BigEndian(Png, 29, Crc);
	return Png;
}

TArray<uint8> WithJpegSize(TArray<uint8> Jpeg, uint16 Width, uint16 Height)
{
	// Segments after SOI: marker (2), length (2, counting itself), data. The frame header's data starts with the
	// precision (1), then the height (2) and the width (2).
	int32 Offset = 2;
	// The walk stops at the end of the data or at a byte other than 0xFF. Getting there without
	// finding a frame header aborts.
	while (Offset + 4 <= Jpeg.Num() && Jpeg[Offset] == 0xFF)
	{
		const uint8 Marker = Jpeg[Offset + 1];
		// Markers C0 to C2 are the baseline, extended sequential and progressive frame headers.
		if (Marker >= 0xC0 && Marker <= 0xC2)
		{
			StoreUInt16BigEndian(Jpeg, Offset + 5, Height);
			StoreUInt16BigEndian(Jpeg, Offset + 7, Width);
			return Jpeg;
		}
		// The length counts its own two bytes, so the next marker starts at Offset + 2 + length.
		Offset += 2 + ((Jpeg[Offset + 2] << 8) | Jpeg[Offset + 3]);
	}
	std::fprintf(stderr, "test JPEG has no frame header\n");
	std::abort();
}
} // namespace ImageTest
