/*
 * Shared helpers for the OBJ tests. They compare models and meshes bit for bit, read back the
 * section a mesh build produced, generate seeded random OBJ texts for the tests to feed both
 * parsers, convert UTF-8 text to FString, and keep model files in a temporary folder that is
 * removed at scope exit.
 */
#pragma once

#include "OBJReferenceParser.h"
#include "ProceduralMeshComponent.h"
#include "Utils/OBJLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace OBJTest
{
/** Equal bit for bit, element by element; names the first element that differs. */
template <typename ElementType>
testing::AssertionResult SameBits(const char* What, const TArray<ElementType>& Actual,
								  const TArray<ElementType>& Expected)
{
	if (Actual.Num() != Expected.Num())
	{
		// A length mismatch is reported before any element is compared.
		return testing::AssertionFailure() << What << ": " << Actual.Num() << " elements, expected " << Expected.Num();
	}
	for (int32 Index = 0; Index < Actual.Num(); ++Index)
	{
		// Compares raw bytes, so floats must match exactly, down to the sign of zero.
		if (std::memcmp(&Actual[Index], &Expected[Index], sizeof(ElementType)) != 0)
		{
			return testing::AssertionFailure() << What << ": element " << Index << " differs";
		}
	}
	return testing::AssertionSuccess();
}

inline void ExpectSameModel(const FOBJData& Actual, const FOBJData& Expected)
{
	EXPECT_TRUE(SameBits("Vertices", Actual.Vertices, Expected.Vertices));
	EXPECT_TRUE(SameBits("UVs", Actual.UVs, Expected.UVs));
	EXPECT_TRUE(SameBits("Normals", Actual.Normals, Expected.Normals));
	EXPECT_TRUE(SameBits("VertexIndices", Actual.VertexIndices, Expected.VertexIndices));
	EXPECT_TRUE(SameBits("UVIndices", Actual.UVIndices, Expected.UVIndices));
	EXPECT_TRUE(SameBits("NormalIndices", Actual.NormalIndices, Expected.NormalIndices));
}

/** The section 0 that CreateMeshFromOBJData built, as the arrays it was given. */
inline OBJReference::FMesh ReadSection(UProceduralMeshComponent* Mesh)
{
	OBJReference::FMesh Result;
	// Only section 0 is read; without one, an empty mesh is returned.
	const FProcMeshSection* Section = Mesh->GetProcMeshSection(0);
	if (Section == nullptr)
	{
		return Result;
	}
	for (const FProcMeshVertex& Vertex : Section->ProcVertexBuffer)
	{
		// SkippedTriangles stays 0 here, and ExpectSameMesh does not compare it.
		Result.Vertices.Add(Vertex.Position);
		Result.Normals.Add(Vertex.Normal);
		Result.UVs.Add(Vertex.UV0);
	}
	for (const uint32 Index : Section->ProcIndexBuffer)
	{
		Result.Triangles.Add(static_cast<int32>(Index));
	}
	return Result;
}

inline void ExpectSameMesh(const OBJReference::FMesh& Actual, const OBJReference::FMesh& Expected)
{
	EXPECT_TRUE(SameBits("mesh Vertices", Actual.Vertices, Expected.Vertices));
	EXPECT_TRUE(SameBits("mesh Triangles", Actual.Triangles, Expected.Triangles));
	EXPECT_TRUE(SameBits("mesh Normals", Actual.Normals, Expected.Normals));
	EXPECT_TRUE(SameBits("mesh UVs", Actual.UVs, Expected.UVs));
}

/**
 * A random OBJ text that walks the corners of the format: every keyword spelling, number forms the C library
 * reads in its own way (signs, blanks, hexadecimal, exponents, "inf", "nan", trailing text), face corners with
 * missing, empty, negative, zero and huge fields, tabs, runs of spaces, every line end, stray bytes.
 */
inline std::string GenerateModel(uint32 Seed, int32 Lines)
{
	// A std::mt19937 with a fixed seed gives the same text on every run.
	std::mt19937 Random(Seed);
	// Returns a value from 0 to Count - 1.
	auto Pick = [&Random](int32 Count) { return static_cast<int32>(Random() % static_cast<uint32>(Count)); };
	auto Number = [&]() -> std::string
	{
		static const char* const Odd[] = {"+1.5",  "0x1p-2", "-0X1A", "inf", "-nan", "nan(7)", "1e39", "-1e-50",
										  "\t2.5", "1.5abc", ".5",	  "5.",	 "-.e1", "+",	   "-",	   "1e",
										  "1e+",   "0x",	 "abc",	  "1,5", "\v-3", "1_0",	   "(1)",  "00x1"};
		switch (Pick(4))
		{
			case 0:
				// An integer from -1000 to 1000.
				return std::to_string(static_cast<int32>(Random() % 2001) - 1000);
			case 1:
			{
				char Text[64];
				// Random() / 2^32 lies in [0, 1), so the value falls in [-100, 100), written with
				// 0 to 11 decimals.
				std::snprintf(Text, sizeof(Text), "%.*f", Pick(12),
							  (static_cast<double>(Random()) / 4294967296.0 - 0.5) * 200.0);
				return Text;
			}
			case 2:
			{
				char Text[64];
				// Exponent form with 0 to 19 digits, over [-1e6, 1e6).
				std::snprintf(Text, sizeof(Text), "%.*e", Pick(20),
							  (static_cast<double>(Random()) / 4294967296.0 - 0.5) * 2e6);
				return Text;
			}
			default:
				return Odd[Pick(static_cast<int32>(std::size(Odd)))];
		}
	};
	auto Index = [&]() -> std::string
	{
		static const char* const Odd[] = {"0", "", "-0", "+2", "\t1", "99999999999", "-99999999999", "x", "3abc", "-"};
		switch (Pick(3))
		{
			case 0:
				// 1 to 12, or -1 to -12 in the next case, against the generated positions.
				return std::to_string(Pick(12) + 1);
			case 1:
				return std::to_string(-(Pick(12) + 1));
			default:
				return Odd[Pick(static_cast<int32>(std::size(Odd)))];
		}
	};
	// Usually one space, and 2 to 4 spaces one time in five.
	auto Space = [&]() { return std::string(Pick(5) == 0 ? 2 + Pick(3) : 1, ' '); };
	// Repeated entries make those keywords come up more often.
	static const char* const Keywords[] = {"v",	 "v",  "v",	 "V",  "vt", "vt", "VT",  "Vt",
										   "vn", "vn", "vN", "f",  "f",	 "f",  "F",	  "#",
										   "o",	 "g",  "s",	 "vp", "l",	 "fo", "v\t", "\xEF\xBB\xBFv"};
	static const char* const LineEnds[] = {"\n", "\n", "\r\n", "\r", "\n\n", "\r\r\n"};

	std::string Text;
	for (int32 Line = 0; Line < Lines; ++Line)
	{
		if (Pick(8) == 0)
		{
			Text += Space();
		}
		const std::string Keyword = Keywords[Pick(static_cast<int32>(std::size(Keywords)))];
		Text += Keyword;
		// Only the exact "f" and "F" get index tokens; every other keyword gets numbers.
		const bool bFace = Keyword == "f" || Keyword == "F";
		const int32 Tokens = Pick(6);
		for (int32 Token = 0; Token < Tokens; ++Token)
		{
			Text += Pick(20) == 0 ? "\t" : Space();
			if (bFace)
			{
				Text += Index();
				// A Fields value of 0 or 1 leaves a bare index. 2 to 4 adds slash fields, each of
				// them empty one time in four.
				const int32 Fields = Pick(5);
				for (int32 Field = 1; Field < Fields; ++Field)
				{
					Text += '/';
					Text += Pick(4) == 0 ? std::string() : Index();
				}
			}
			else
			{
				Text += Number();
			}
			if (Pick(40) == 0)
			{
				// Appends one of two non-ASCII byte sequences after a token, one time in forty.
				Text += Pick(2) == 0 ? "\xC3\xA9" : "\xFF";
			}
		}
		if (Pick(6) == 0)
		{
			Text += Space();
		}
		Text += LineEnds[Pick(static_cast<int32>(std::size(LineEnds)))];
	}
	return Text;
}

inline FString FromUtf8(const std::string& Text)
{
	// The length is passed, so the conversion does not depend on a terminator.
	const FUTF8ToTCHAR Converted(Text.data(), static_cast<int32>(Text.size()));
	return FString(Converted.Length(), Converted.Get());
}
} // namespace OBJTest

namespace OBJTest
{
/** A folder of its own for the test's model files, removed with them at scope exit. */
class FModelFolder
{
public:
	FModelFolder()
	{
		// mkdtemp replaces the trailing X characters in place, which needs the writable buffer
		// that data() gives.
		std::string Template = (std::filesystem::temp_directory_path() / "VantoroOBJTest.XXXXXX").string();
		if (mkdtemp(Template.data()) == nullptr)
		{
			// The test is marked failed but carries on, with Root left as the unreplaced template.
			ADD_FAILURE() << "mkdtemp failed for " << Template;
		}
		Root = Template;
	}
	~FModelFolder()
	{
		std::error_code Error;
		// The error_code overload keeps the destructor from throwing.
		std::filesystem::remove_all(Root, Error);
	}
	// Not copyable, so only one object ever removes the folder.
	FModelFolder(const FModelFolder&) = delete;
	FModelFolder& operator=(const FModelFolder&) = delete;

	/** Writes the bytes under Name and returns the file's path. */
	FString Write(const std::string& Name, const std::string& Bytes) const
	{
		// Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
		// statement, before the path is returned for reading.
		std::ofstream(Root / Name, std::ios::binary) << Bytes;
		return PathOf(Name);
	}
	// Converts the joined path to an FString for the engine's file calls.
	FString PathOf(const std::string& Name) const { return FromUtf8((Root / Name).string()); }

private:
	std::filesystem::path Root;
};
} // namespace OBJTest
