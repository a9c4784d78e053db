/*
 * Golden and behaviour tests for the header tool. Generated files must match stored fixtures,
 * malformed headers must fail with their stored diagnostics, and repeated runs must rewrite only
 * changed outputs and delete stale ones. Engine modules must require a Category on Blueprint
 * functions, and bad command lines must print an error followed by the usage text. Inputs go
 * either through GenerateForHeaders with an options struct or through RunHeaderTool with argument
 * strings and an error stream, whose exit code is 0 on success and 1 on failure. Each test that
 * writes files gets its own scratch folder through FScratchDir.
 */
#include "HeaderTool.h"
#include "HeaderToolError.h"
#include "ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// Fixtures are found next to this source file through __FILE__, so the tests read them from the
// path the file was compiled from.
const fs::path FixtureDir = fs::path(__FILE__).parent_path() / "Fixtures";

std::string ReadText(const fs::path& Path)
{
	// Binary mode keeps line endings byte for byte, so a CRLF in a fixture counts as a difference
	// from the generated text.
	std::ifstream Stream(Path, std::ios::binary);
	std::ostringstream Buffer;
	Buffer << Stream.rdbuf();
	return Buffer.str();
}

void WriteText(const fs::path& Path, const std::string& Text)
{
	std::ofstream(Path, std::ios::binary) << Text;
}

// A scratch folder of its own for each test.
class FScratchDir
{
public:
	// The folder is named after the running test, so tests in the same process do not share or
	// overwrite each other's files.
	FScratchDir()
		: Scratch("HeaderToolTest_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))
	{
	}

	FScratchDirectory Scratch;
	// Members are initialized in declaration order, so Scratch exists before Path is bound to its
	// path.
	const fs::path& Path = Scratch.Path();
};
} // namespace

// The generated code of a small module, compared with the reviewed files in Fixtures/Expected. Set
// HEADERTOOL_UPDATE_GOLDEN=1 to rewrite them after an intended change, then review the difference.
TEST(HeaderToolGoldenTest, GeneratedCodeMatchesTheExpectedFiles)
{
	FHeaderToolOptions Options;
	Options.ModuleName = "Golden";
	Options.PackageName = "/Script/Golden";
	Options.IncludeRoots = {(FixtureDir / "Input").string()};
	Options.Headers = {(FixtureDir / "Input" / "GoldenTypes.h").string(),
					   (FixtureDir / "Input" / "GoldenListener.h").string()};
	const std::vector<FGeneratedFile> Files = GenerateForHeaders(Options);
	// Only the variable's presence is checked, so any value, even empty or 0, turns on update
	// mode.
	const bool bUpdate = std::getenv("HEADERTOOL_UPDATE_GOLDEN") != nullptr;

	std::set<std::string> Names;
	for (const FGeneratedFile& File : Files)
	{
		SCOPED_TRACE(File.FileName);
		const fs::path Expected = FixtureDir / "Expected" / (File.FileName + ".expected");
		// Collecting the names lets the final check catch both a missing output and an unexpected
		// extra one.
		Names.insert(Expected.filename().string());
		if (bUpdate)
		{
			// Writing before the checks below lets an update run pass and leaves the new files on
			// disk for review.
			WriteText(Expected, File.Content);
		}
		// ASSERT stops the test at the first missing expectation file instead of comparing against
		// an empty read.
		ASSERT_TRUE(fs::exists(Expected));
		EXPECT_EQ(File.Content, ReadText(Expected));
	}
	EXPECT_EQ(Names, (std::set<std::string>{"GoldenTypes.generated.h.expected", "GoldenTypes.gen.cpp.expected",
											"GoldenListener.generated.h.expected", "GoldenListener.gen.cpp.expected",
											"Golden.init.gen.cpp.expected"}));
}

// Each header in Fixtures/Errors fails the run with the diagnostic in its .expected file.
TEST(HeaderToolGoldenTest, MalformedHeadersFailWithTheirDiagnostic)
{
	FScratchDir Output;
	size_t Count = 0;
	for (const fs::directory_entry& Entry : fs::directory_iterator(FixtureDir / "Errors"))
	{
		if (Entry.path().extension() != ".h")
		{
			continue;
		}
		SCOPED_TRACE(Entry.path().filename().string());
		++Count;
		std::ostringstream Errors;
		const int ExitCode = RunHeaderTool({"--module", "Broken", "--package", "/Script/Broken", "--output",
											Output.Path.string(), Entry.path().string()},
										   Errors);
		EXPECT_EQ(ExitCode, 1);
		// The tool reports the header's full path, while each .expected file starts at the file
		// name, so the fixture folder and a slash are put in front.
		const std::string Expected =
			(FixtureDir / "Errors").string() + "/" + ReadText(Entry.path().string() + ".expected");
		EXPECT_EQ(Errors.str(), Expected);
	}
	// The count guards against a fixture folder that is empty or short of headers, which would
	// otherwise let the loop pass while checking nothing.
	EXPECT_EQ(Count, 6u);
}

TEST(HeaderToolGoldenTest, RunWritesOnlyChangedFilesAndRemovesStaleOnes)
{
	FScratchDir Scratch;
	const fs::path Output = Scratch.Path / "Generated";
	const fs::path First = Scratch.Path / "First.h";
	const fs::path Second = Scratch.Path / "Second.h";
	WriteText(First, "#include \"First.generated.h\"\nUENUM() enum class EFirst : uint8 { A };\n");
	WriteText(Second, "#include \"Second.generated.h\"\nUENUM() enum class ESecond : uint8 { B };\n");
	// Every run uses the same output folder and include root, so the outputs of earlier runs are
	// there for the next run to compare with or delete.
	auto Run = [&](std::vector<std::string> Headers)
	{
		std::vector<std::string> Args = {"--module", "Sample",		  "--package",		"/Script/Sample",
										 "--output", Output.string(), "--include-root", Scratch.Path.string()};
		Args.insert(Args.end(), Headers.begin(), Headers.end());
		std::ostringstream Errors;
		EXPECT_EQ(RunHeaderTool(Args, Errors), 0) << Errors.str();
	};
	Run({First.string(), Second.string()});
	for (const char* Name :
		 {"First.generated.h", "First.gen.cpp", "Second.generated.h", "Second.gen.cpp", "Sample.init.gen.cpp"})
	{
		EXPECT_TRUE(fs::exists(Output / Name)) << Name;
	}
	// The generated source includes its header by the path relative to the include root, which
	// here is just the file name.
	EXPECT_NE(ReadText(Output / "First.gen.cpp").find("#include \"First.h\""), std::string::npos);
	// A file the tool did not generate, used to show that stale-file removal leaves it alone.
	WriteText(Output / "Notes.txt", "kept");

	// Time stamps from the past show which files the next run touches.
	const auto Past = fs::last_write_time(Output / "Second.gen.cpp") - std::chrono::hours(1);
	for (const fs::directory_entry& Entry : fs::directory_iterator(Output))
	{
		fs::last_write_time(Entry.path(), Past);
	}
	// Adding display-name metadata changes First.gen.cpp but, as the check below expects, leaves
	// the macros in First.generated.h the same.
	WriteText(
		First,
		"#include \"First.generated.h\"\nUENUM() enum class EFirst : uint8 { A UMETA(DisplayName = \"Alpha\") };\n");
	Run({First.string(), Second.string()});
	// Only a changed file gets a new time stamp. Every other output still reading Past shows that
	// the tool compares content and skips writing identical files, the module init file included.
	EXPECT_NE(fs::last_write_time(Output / "First.gen.cpp"), Past);
	EXPECT_EQ(fs::last_write_time(Output / "First.generated.h"), Past) << "its macros did not change";
	EXPECT_EQ(fs::last_write_time(Output / "Second.gen.cpp"), Past);
	EXPECT_EQ(fs::last_write_time(Output / "Second.generated.h"), Past);
	EXPECT_EQ(fs::last_write_time(Output / "Sample.init.gen.cpp"), Past);

	// Leaving Second.h out of the header list makes its two outputs stale, and this run must
	// delete them.
	Run({First.string()});
	EXPECT_FALSE(fs::exists(Output / "Second.gen.cpp"));
	EXPECT_FALSE(fs::exists(Output / "Second.generated.h"));
	EXPECT_TRUE(fs::exists(Output / "First.gen.cpp"));
	EXPECT_TRUE(fs::exists(Output / "Notes.txt"));
}

// An engine module, or a plug-in installed with the engine, must give every function that Blueprints can call or
// implement a Category; other modules need not.
TEST(HeaderToolGoldenTest, EngineModulesNeedACategoryOnBlueprintFunctions)
{
	FScratchDir Scratch;
	const fs::path Header = Scratch.Path / "Actions.h";
	auto Run = [&](const std::string& Specifiers, bool bEngineModule, std::string& OutErrors)
	{
		WriteText(Header, "#pragma once\n#include \"Actions.generated.h\"\nUCLASS()\nclass UActions : public UObject\n{\n"
						  "\tGENERATED_BODY()\n\n\tUFUNCTION(" +
							  Specifiers + ")\n\tvoid Run();\n};\n");
		std::vector<std::string> Args = {"--module",		 "Actions", "--package", "/Script/Actions",
										 "--output",		 (Scratch.Path / "Generated").string(),
										 "--include-root", Scratch.Path.string(),  Header.string()};
		if (bEngineModule)
		{
			Args.insert(Args.begin(), "--engine-module");
		}
		std::ostringstream Errors;
		const int ExitCode = RunHeaderTool(Args, Errors);
		OutErrors = Errors.str();
		return ExitCode;
	};
	struct FCase
	{
		std::string Specifiers;
		bool bNeedsCategory;
	};
	const FCase Cases[] = {
		{"BlueprintCallable", true},
		{"BlueprintPure", true},
		{"BlueprintImplementableEvent", true},
		{"BlueprintNativeEvent", true},
		{"BlueprintCallable, Category = \"Actions\"", false},
		{"BlueprintImplementableEvent, Category = \"Actions\"", false},
		{"", false},
	};
	// Each case first runs as an ordinary module, which must succeed whatever the specifiers. It
	// then runs as an engine module, where only the cases marked bNeedsCategory must fail.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Specifiers);
		std::string Errors;
		EXPECT_EQ(Run(Case.Specifiers, false, Errors), 0) << Errors;
		const int ExitCode = Run(Case.Specifiers, true, Errors);
		if (Case.bNeedsCategory)
		{
			EXPECT_EQ(ExitCode, 1);
			EXPECT_EQ(Errors, Header.string() + ":9: error: An explicit Category specifier is required for Blueprint "
												"accessible functions in an Engine module ('Run')\n");
		}
		else
		{
			EXPECT_EQ(ExitCode, 0) << Errors;
		}
	}
}

TEST(HeaderToolGoldenTest, CommandLineMistakesPrintUsage)
{
	FScratchDir Scratch;
	const fs::path List = Scratch.Path / "Headers.txt";
	// The list mixes a CRLF ending and a blank line. The expectation below shows that the CR is
	// dropped, the blank line is skipped and listed headers come before C.h, which is given after
	// the list.
	WriteText(List, "A.h\r\n\nB.h\n");
	const FHeaderToolOptions Options = ParseCommandLine({"--module", "M", "--package", "/Script/M", "--output", "Out",
														 "--include-root", "R", "@" + List.string(), "C.h"});
	EXPECT_EQ(Options.Headers, (std::vector<std::string>{"A.h", "B.h", "C.h"}));
	EXPECT_EQ(Options.IncludeRoots, std::vector<std::string>{"R"});

	const std::vector<std::pair<std::vector<std::string>, std::string>> Cases = {
		{{"--module", "M", "--output", "Out"}, "HeaderTool: error: --module, --package and --output are required\n"},
		{{"--module", "M", "--package", "/Script/N", "--output", "Out"},
		 "HeaderTool: error: the package of module M must be /Script/M\n"},
		{{"--module"}, "HeaderTool: error: --module needs a value\n"},
		{{"--verbose"}, "HeaderTool: error: unknown option --verbose\n"},
	};
	for (const auto& [Args, Expected] : Cases)
	{
		std::ostringstream Errors;
		EXPECT_EQ(RunHeaderTool(Args, Errors), 1);
		// Only the start of the output must match the error line, since the usage text follows it.
		EXPECT_EQ(Errors.str().substr(0, Expected.size()), Expected);
		EXPECT_NE(Errors.str().find("usage: HeaderTool --module"), std::string::npos);
	}

	std::ostringstream Errors;
	const std::string Missing = (Scratch.Path / "Missing.h").string();
	EXPECT_EQ(
		RunHeaderTool({"--module", "M", "--package", "/Script/M", "--output", Scratch.Path.string(), Missing}, Errors),
		1);
	EXPECT_EQ(Errors.str(), Missing + ":1: error: cannot read the header\n");
}
