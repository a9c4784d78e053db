/*
 * Tests GConfig reading Default*.ini files from the project's Config folder. The fixture points
 * FPaths at a fresh temporary project for each test and restores the previous folder afterwards.
 * WriteIni writes raw bytes so a test controls line endings and byte-order marks, and Get turns
 * GetString's bool-plus-out-parameter into an optional. The tests pin down ini parsing rules,
 * typed getters, which file each name selects, per-folder caching until UnloadFile, and in-memory
 * SetString overrides.
 */
#include "TemporaryDirectory.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Optional.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
/** A fresh project folder per test, whose Config/ the test fills; the previous project folder comes back after. */
class ConfigCacheIniTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Saved before the change so that TearDown can put it back.
		PreviousProjectDir = FPaths::ProjectDir();
		std::filesystem::create_directories(Project.Path() / "Config");
		FPaths::SetProjectDir(Project.Text());
	}
	void TearDown() override { FPaths::SetProjectDir(PreviousProjectDir); }

	void WriteIni(const char* Name, const std::string& Text)
	{
		// Binary mode writes "\r\n" and a lone "\r" exactly as given, so the parser sees every
		// kind of line end.
		std::ofstream(Project.Path() / "Config" / Name, std::ios::binary) << Text;
	}

	static TOptional<FString> Get(const TCHAR* Section, const TCHAR* Key, const FString& Filename = GEngineIni)
	{
		FString Value;
		// Value is used only when GetString succeeds; otherwise the optional is empty.
		return GConfig->GetString(Section, Key, Value, Filename) ? TOptional<FString>(Value) : TOptional<FString>();
	}

	FTemporaryDirectory Project;
	FString PreviousProjectDir;
};
} // namespace

TEST_F(ConfigCacheIniTest, IniLinesFollowTheEngineRules)
{
	// The text mixes CRLF, LF and bare CR line ends. It also has a key before any section and
	// reopens HTTP under a lower-case header.
	WriteIni("DefaultEngine.ini", "; a comment\r\n"
								  "Orphan=before any section\r\n"
								  "[HTTP]\r\n"
								  "HttpConnectionTimeout=30\r\n"
								  "  Spaced Key  =  spaced value  \r\n"
								  "Quoted=\"  keep spaces \"\r\n"
								  "Escaped=\"say \\\"hi\\\" \\\\ done\"\r\n"
								  "NoEqualsSign\r\n"
								  "Dup=first\n"
								  "Dup=second\n"
								  "Empty=\n"
								  "   ;Commented=1\n"
								  "+List=a\n"
								  "+List=b\n"
								  "+List=a\n"
								  "+Mixed=a\n"
								  "Mixed=c\n"
								  "Plain=a\n"
								  "+Plain=b\n"
								  "Url=http://host/?a=b\n"
								  "[Other]\r"
								  "HttpConnectionTimeout=99\r"
								  "[http]\n"
								  "Reopened=1\n");

	struct FCase
	{
		const TCHAR* Section;
		const TCHAR* Key;
		const TCHAR* Expected;
	};
	// Section and key names match case-insensitively, and "[http]" adds to HTTP. Unquoted values
	// are trimmed, while quoted ones keep their spaces and unescape \" and \\. The later Dup wins,
	// and only the first '=' splits, so Url keeps "?a=b". Lines without '=' or starting with ';'
	// are skipped, even after leading spaces, and the orphan key before any section is never
	// reachable. A single read of a "+" list gives its first entry, while a plain Mixed after
	// +Mixed wins.
	const FCase Cases[] = {
		{TEXT("HTTP"), TEXT("HttpConnectionTimeout"), TEXT("30")},
		{TEXT("Other"), TEXT("HttpConnectionTimeout"), TEXT("99")},
		{TEXT("http"), TEXT("HTTPCONNECTIONTIMEOUT"), TEXT("30")},
		{TEXT("HTTP"), TEXT("Spaced Key"), TEXT("spaced value")},
		{TEXT("HTTP"), TEXT("Quoted"), TEXT("  keep spaces ")},
		{TEXT("HTTP"), TEXT("Escaped"), TEXT("say \"hi\" \\ done")},
		{TEXT("HTTP"), TEXT("Dup"), TEXT("second")},
		{TEXT("HTTP"), TEXT("Empty"), TEXT("")},
		{TEXT("HTTP"), TEXT("List"), TEXT("a")},
		{TEXT("HTTP"), TEXT("Mixed"), TEXT("c")},
		{TEXT("HTTP"), TEXT("Url"), TEXT("http://host/?a=b")},
		{TEXT("HTTP"), TEXT("Reopened"), TEXT("1")},
		{TEXT("HTTP"), TEXT("NoEqualsSign"), nullptr},
		{TEXT("HTTP"), TEXT("Commented"), nullptr},
		{TEXT("HTTP"), TEXT(";Commented"), nullptr},
		{TEXT("HTTP"), TEXT("Orphan"), nullptr},
		{TEXT("HTTP"), TEXT("Missing"), nullptr},
		{TEXT("Missing"), TEXT("HttpConnectionTimeout"), nullptr},
	};
	for (const FCase& Case : Cases)
	{
		const TOptional<FString> Value = Get(Case.Section, Case.Key);
		const std::string Label = std::string(TCHAR_TO_UTF8(Case.Section)) + "." + TCHAR_TO_UTF8(Case.Key);
		ASSERT_EQ(Value.IsSet(), Case.Expected != nullptr) << Label;
		if (Case.Expected)
		{
			EXPECT_TRUE(Value->Equals(Case.Expected, ESearchCase::CaseSensitive))
				<< Label << " = \"" << TCHAR_TO_UTF8(**Value) << "\"";
		}
	}

	// The array starts with a stale entry to show that GetArray replaces it. The repeated
	// "+List=a" is kept once, giving 2, Plain=a followed by +Plain=b also gives 2, and a missing
	// key returns 0 and clears the array.
	TArray<FString> Values{TEXT("stale")};
	EXPECT_EQ(GConfig->GetArray(TEXT("HTTP"), TEXT("List"), Values, GEngineIni), 2);
	EXPECT_EQ(Values, (TArray<FString>{TEXT("a"), TEXT("b")}));
	EXPECT_EQ(GConfig->GetArray(TEXT("HTTP"), TEXT("Plain"), Values, GEngineIni), 2);
	EXPECT_EQ(GConfig->GetArray(TEXT("HTTP"), TEXT("Missing"), Values, GEngineIni), 0);
	EXPECT_TRUE(Values.IsEmpty());
}

TEST_F(ConfigCacheIniTest, TypedGettersReadTheTextAndLeaveMissingValuesAlone)
{
	WriteIni("DefaultGame.ini", "[Numbers]\n"
								"Int=42\nNegative= -7x\nWord=abc\nBig=5000000000\nFloat=2.5\nDouble=0.125\n"
								"[Bools]\n"
								"A=True\nB=true\nC=YES\nD=on\nE=False\nF=no\nG=OFF\nH=1\nI=0\nJ=2\nK=abc\n");

	int32 Int = 0;
	EXPECT_TRUE(GConfig->GetInt(TEXT("Numbers"), TEXT("Int"), Int, GGameIni));
	EXPECT_EQ(Int, 42);
	// " -7x" reads as -7 from its leading integer. "abc" reads as 0, yet GetInt still returns true
	// because the key exists.
	EXPECT_TRUE(GConfig->GetInt(TEXT("Numbers"), TEXT("Negative"), Int, GGameIni));
	EXPECT_EQ(Int, -7);
	EXPECT_TRUE(GConfig->GetInt(TEXT("Numbers"), TEXT("Word"), Int, GGameIni));
	EXPECT_EQ(Int, 0);
	int64 Big = 0;
	// 5000000000 exceeds int32, so it is read through GetInt64.
	EXPECT_TRUE(GConfig->GetInt64(TEXT("Numbers"), TEXT("Big"), Big, GGameIni));
	EXPECT_EQ(Big, 5000000000LL);
	float Float = 0.0f;
	EXPECT_TRUE(GConfig->GetFloat(TEXT("Numbers"), TEXT("Float"), Float, GGameIni));
	EXPECT_EQ(Float, 2.5f);
	double Double = 0.0;
	EXPECT_TRUE(GConfig->GetDouble(TEXT("Numbers"), TEXT("Double"), Double, GGameIni));
	EXPECT_EQ(Double, 0.125);

	struct FBoolCase
	{
		const TCHAR* Key;
		bool bExpected;
	};
	// True, true, YES, on, 1 and 2 all read as true; False, no, OFF, 0 and abc read as false.
	const FBoolCase BoolCases[] = {{TEXT("A"), true},  {TEXT("B"), true},  {TEXT("C"), true},  {TEXT("D"), true},
								   {TEXT("E"), false}, {TEXT("F"), false}, {TEXT("G"), false}, {TEXT("H"), true},
								   {TEXT("I"), false}, {TEXT("J"), true},  {TEXT("K"), false}};
	for (const FBoolCase& Case : BoolCases)
	{
		// Each variable starts at the opposite value, so a passing case shows that the read
		// actually wrote it.
		bool bValue = !Case.bExpected;
		EXPECT_TRUE(GConfig->GetBool(TEXT("Bools"), Case.Key, bValue, GGameIni)) << TCHAR_TO_UTF8(Case.Key);
		EXPECT_EQ(bValue, Case.bExpected) << TCHAR_TO_UTF8(Case.Key);
	}

	Int = 5;
	bool bFlag = true;
	FString Text(TEXT("kept"));
	EXPECT_FALSE(GConfig->GetInt(TEXT("Numbers"), TEXT("Missing"), Int, GGameIni));
	EXPECT_FALSE(GConfig->GetBool(TEXT("Numbers"), TEXT("Missing"), bFlag, GGameIni));
	// Int exists only in the game file. Asking the engine file for it fails and leaves Text
	// untouched.
	EXPECT_FALSE(GConfig->GetString(TEXT("Numbers"), TEXT("Int"), Text, GEngineIni));
	EXPECT_EQ(Int, 5);
	EXPECT_TRUE(bFlag);
	EXPECT_TRUE(Text.Equals(TEXT("kept"), ESearchCase::CaseSensitive));
}

TEST_F(ConfigCacheIniTest, EachNameReadsItsOwnFileInAnyEncoding)
{
	// The engine file starts with a UTF-8 byte-order mark, which must not become part of the first
	// section name.
	WriteIni("DefaultEngine.ini", "\xEF\xBB\xBF[S]\nFrom=Engine\n");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("[S]\r\nFrom=Game \u00E9\r\n"),
											  *FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultGame.ini")),
											  FFileHelper::EEncodingOptions::ForceUnicode));
	WriteIni("DefaultInput.ini", "[S]\nFrom=Input\n");

	EXPECT_TRUE(Get(TEXT("S"), TEXT("From"), GEngineIni)->Equals(TEXT("Engine"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Get(TEXT("S"), TEXT("From"), GGameIni)->Equals(TEXT("Game \u00E9"), ESearchCase::CaseSensitive));
	// A bare name such as "Input" selects DefaultInput.ini. "Scalability" has no file, so its
	// lookup finds nothing.
	EXPECT_TRUE(Get(TEXT("S"), TEXT("From"), TEXT("Input"))->Equals(TEXT("Input"), ESearchCase::CaseSensitive));
	EXPECT_FALSE(Get(TEXT("S"), TEXT("From"), TEXT("Scalability")).IsSet());
}

TEST_F(ConfigCacheIniTest, FilesAreReadOncePerProjectFolderUntilUnloaded)
{
	WriteIni("DefaultEngine.ini", "[S]\nKey=first\n");
	EXPECT_TRUE(Get(TEXT("S"), TEXT("Key"))->Equals(TEXT("first"), ESearchCase::CaseSensitive));

	WriteIni("DefaultEngine.ini", "[S]\nKey=second\n");
	// The rewrite is not seen because the engine file is already cached. Unloading the game file
	// leaves that cache alone, and only unloading the engine file makes the next read pick up
	// "second".
	EXPECT_TRUE(Get(TEXT("S"), TEXT("Key"))->Equals(TEXT("first"), ESearchCase::CaseSensitive));
	GConfig->UnloadFile(GGameIni);
	EXPECT_TRUE(Get(TEXT("S"), TEXT("Key"))->Equals(TEXT("first"), ESearchCase::CaseSensitive));
	GConfig->UnloadFile(GEngineIni);
	EXPECT_TRUE(Get(TEXT("S"), TEXT("Key"))->Equals(TEXT("second"), ESearchCase::CaseSensitive));

	FTemporaryDirectory OtherProject;
	std::filesystem::create_directories(OtherProject.Path() / "Config");
	std::ofstream(OtherProject.Path() / "Config/DefaultEngine.ini") << "[S]\nKey=other project\n";
	// Switching the project folder makes reads use that folder's files. Switching back gives
	// "second" again.
	FPaths::SetProjectDir(OtherProject.Text());
	EXPECT_TRUE(Get(TEXT("S"), TEXT("Key"))->Equals(TEXT("other project"), ESearchCase::CaseSensitive));
	FPaths::SetProjectDir(Project.Text());
	EXPECT_TRUE(Get(TEXT("S"), TEXT("Key"))->Equals(TEXT("second"), ESearchCase::CaseSensitive));
}

TEST_F(ConfigCacheIniTest, SetStringOverridesInMemoryBesideTheFileUntilUnloaded)
{
	WriteIni("DefaultGame.ini", "[S]\nKept=file\n+List=a\n+List=b\n");

	// Setting a key that came from a "+" list replaces the whole list with one value. The new
	// section exists only for the game file.
	GConfig->SetString(TEXT("S"), TEXT("List"), TEXT("only"), GGameIni);
	GConfig->SetString(TEXT("New Section"), TEXT("Key"), TEXT("set"), GGameIni);

	TArray<FString> List;
	// Section and key match case-insensitively here too.
	EXPECT_EQ(GConfig->GetArray(TEXT("s"), TEXT("LIST"), List, GGameIni), 1);
	EXPECT_TRUE(List[0].Equals(TEXT("only"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Get(TEXT("S"), TEXT("Kept"), GGameIni)->Equals(TEXT("file"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Get(TEXT("New Section"), TEXT("Key"), GGameIni)->Equals(TEXT("set"), ESearchCase::CaseSensitive));
	EXPECT_FALSE(Get(TEXT("New Section"), TEXT("Key"), GEngineIni).IsSet());

	FString OnDisk;
	ASSERT_TRUE(
		FFileHelper::LoadFileToString(OnDisk, *FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultGame.ini"))));
	// SetString changes memory only; the file on disk keeps its original list.
	EXPECT_FALSE(OnDisk.Contains(TEXT("only")));
	GConfig->UnloadFile(GGameIni);
	// Unloading drops the in-memory changes, and the next read restores the two-entry list from
	// the file.
	EXPECT_FALSE(Get(TEXT("New Section"), TEXT("Key"), GGameIni).IsSet());
	EXPECT_EQ(GConfig->GetArray(TEXT("S"), TEXT("List"), List, GGameIni), 2);
}
