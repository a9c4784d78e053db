/*
 * Defines the named color constants and converts linear float color to 8-bit color. ToFColor
 * clamps each channel to [0, 1] and may apply the sRGB curve to red, green and blue, never to
 * alpha. It then quantizes every channel to a byte.
 */
#include "Math/Color.h"

#include "Math/UnrealMathUtility.h"

#include <cmath>

const FColor FColor::White(255, 255, 255);
const FColor FColor::Black(0, 0, 0);
const FColor FColor::Transparent(0, 0, 0, 0);
const FColor FColor::Red(255, 0, 0);
const FColor FColor::Green(0, 255, 0);
const FColor FColor::Blue(0, 0, 255);
const FColor FColor::Yellow(255, 255, 0);
const FColor FColor::Cyan(0, 255, 255);
const FColor FColor::Magenta(255, 0, 255);

const FLinearColor FLinearColor::White(1.0f, 1.0f, 1.0f);
const FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
const FLinearColor FLinearColor::Black(0.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Transparent(0.0f, 0.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Red(1.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Green(0.0f, 1.0f, 0.0f);
const FLinearColor FLinearColor::Blue(0.0f, 0.0f, 1.0f);
const FLinearColor FLinearColor::Yellow(1.0f, 1.0f, 0.0f);

namespace
{
float LinearToSRGB(float Linear)
{
	return Linear <= 0.0031308f ? Linear * 12.92f : 1.055f * std::pow(Linear, 1.0f / 2.4f) - 0.055f;
}

uint8 Quantize(float Unit)
{
	// 256 would turn 1.0 into 256; 255.999 keeps it at 255 and gives each byte a near-equal share of [0, 1].
	return static_cast<uint8>(FMath::FloorToInt(Unit * 255.999f));
}
} // namespace

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	// Clamping first keeps the pow input non-negative and the result within a byte. For example,
	// 1.5 gives 255 and -0.2 gives 0.
	float FloatR = FMath::Clamp(R, 0.0f, 1.0f);
	float FloatG = FMath::Clamp(G, 0.0f, 1.0f);
	float FloatB = FMath::Clamp(B, 0.0f, 1.0f);
	const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);
	if (bSRGB)
	{
		FloatR = LinearToSRGB(FloatR);
		FloatG = LinearToSRGB(FloatG);
		FloatB = LinearToSRGB(FloatB);
	}
	return FColor(Quantize(FloatR), Quantize(FloatG), Quantize(FloatB), Quantize(FloatA));
}
