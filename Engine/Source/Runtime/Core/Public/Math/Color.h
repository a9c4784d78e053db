#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"

/**
 * An 8-bit colour, normally sRGB. The bytes lie in memory as B, G, R, A, as in the engine, so that four of them
 * read as one little-endian ARGB word. A default-constructed colour is transparent black.
 */
struct FColor
{
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	static CORE_API const FColor White;
	static CORE_API const FColor Black;
	static CORE_API const FColor Transparent;
	static CORE_API const FColor Red;
	static CORE_API const FColor Green;
	static CORE_API const FColor Blue;
	static CORE_API const FColor Yellow;
	static CORE_API const FColor Cyan;
	static CORE_API const FColor Magenta;

	constexpr FColor() = default;
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}

	[[nodiscard]] constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	[[nodiscard]] constexpr bool operator!=(const FColor& C) const { return !(*this == C); }
};

static_assert(sizeof(FColor) == 4, "FColor is four packed bytes");

/** A colour in linear space with float channels; values outside [0, 1] are allowed. Default: unset. */
struct FLinearColor
{
	float R = UE::Math::Private::UnsetComponent<float>;
	float G = UE::Math::Private::UnsetComponent<float>;
	float B = UE::Math::Private::UnsetComponent<float>;
	float A = UE::Math::Private::UnsetComponent<float>;

	static CORE_API const FLinearColor White;
	static CORE_API const FLinearColor Gray;
	static CORE_API const FLinearColor Black;
	static CORE_API const FLinearColor Transparent;
	static CORE_API const FLinearColor Red;
	static CORE_API const FLinearColor Green;
	static CORE_API const FLinearColor Blue;
	static CORE_API const FLinearColor Yellow;

	constexpr FLinearColor() = default;
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}

	[[nodiscard]] constexpr bool operator==(const FLinearColor& C) const
	{
		return R == C.R && G == C.G && B == C.B && A == C.A;
	}
	[[nodiscard]] constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }

	/**
	 * Quantises to 8 bits: each channel clamped to [0, 1], then, when bSRGB, R, G and B encoded with the sRGB
	 * transfer curve (alpha stays linear), then scaled by 255.999 and floored.
	 */
	[[nodiscard]] CORE_API FColor ToFColor(bool bSRGB) const;
};
