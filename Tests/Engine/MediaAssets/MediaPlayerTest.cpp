/*
 * Checks the media player, file media source and media texture against real files that the
 * MediaFilesTest fixture writes into a scratch folder. Each test writes bytes with Write and wraps
 * the path with SourceFor, then checks what OpenSource, IsPlaying and GetUrl report. The
 * parameterised suite runs container headers and non-video bytes through one test body. The path
 * test points FPaths' project folder into the scratch folder and puts it back at the end. The
 * texture test uses garbage collection and a weak pointer to check that binding a player to a
 * texture keeps the player alive.
 */
#include "FileMediaSource.h"
#include "MediaPlayer.h"
#include "MediaTexture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TextureResource.h"
#include "ScratchDirectory.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
/** A folder of its own under the system's temporary folder, removed with the fixture. */
class MediaFilesTest : public testing::Test
{
protected:
	// Scratch is declared before Folder, and members are initialised in declaration order, so
	// Folder's reference binds to a constructed object; swapping these two members would bind it
	// to one not yet built.
	FScratchDirectory Scratch{"MediaAssetsTests"};
	const std::filesystem::path& Folder = Scratch.Path();

	// Copies Bytes into a TArray and saves it under the scratch folder. A failed save is recorded
	// by EXPECT_TRUE, but the path is still returned, so the caller carries on with a file that
	// may be missing.
	FString Write(const std::string& Name, const std::vector<uint8>& Bytes) const
	{
		const FString Path = PathOf(Name);
		TArray<uint8> Data;
		for (uint8 Byte : Bytes)
		{
			Data.Add(Byte);
		}
		EXPECT_TRUE(FFileHelper::SaveArrayToFile(Data, *Path));
		return Path;
	}

	// Joins Name onto the scratch folder and converts the UTF-8 string to an FString. The file
	// need not exist, which the missing-file test relies on.
	FString PathOf(const std::string& Name) const { return FString(UTF8_TO_TCHAR((Folder / Name).string().c_str())); }

	// Builds a source that only holds the path. Nothing checks the file here, so every outcome is
	// left to OpenSource.
	UFileMediaSource* SourceFor(const FString& Path) const
	{
		UFileMediaSource* Source = NewObject<UFileMediaSource>();
		Source->FilePath = Path;
		return Source;
	}
};

std::vector<uint8> Bytes(const std::string& Text)
{
	return std::vector<uint8>(Text.begin(), Text.end());
}

// Takes Head by value so it can be extended and returned without touching the caller's vector.
std::vector<uint8> Concat(std::vector<uint8> Head, const std::vector<uint8>& Tail)
{
	Head.insert(Head.end(), Tail.begin(), Tail.end());
	return Head;
}

// The first box of an MP4 file: size 0x18, "ftyp", brand "isom", minor version, compatible brands.
const std::vector<uint8> Mp4Head =
	Concat({0x00, 0x00, 0x00, 0x18}, Bytes(std::string("ftypisom\0\0\x02\0isomiso2", 20)));
// Same layout as Mp4Head. The size 0x14 is 20: the 4 size bytes plus the 16-byte string. The
// explicit lengths passed to std::string keep the embedded zero bytes, which would otherwise end
// the literal.
const std::vector<uint8> MovHead = Concat({0x00, 0x00, 0x00, 0x14}, Bytes(std::string("ftypqt  \0\0\0\0qt  ", 16)));
// An EBML header as WebM and Matroska files start: the EBML ID, then a size and the DocType element.
const std::vector<uint8> WebmHead = Concat({0x1A, 0x45, 0xDF, 0xA3, 0x9F, 0x42, 0x86, 0x81, 0x01}, Bytes("webm"));

// One row of the parameterised open test: the file name written in the scratch folder, its bytes,
// and whether OpenSource should accept it.
struct FOpenCase
{
	const char* Name;
	std::vector<uint8> Contents;
	bool bOpens;
};

// Adds the parameter interface to the scratch-folder fixture, so each FOpenCase runs with a
// freshly built fixture.
class OpenSourceTest : public MediaFilesTest, public testing::WithParamInterface<FOpenCase>
{
};
} // namespace

TEST_P(OpenSourceTest, OpensOnlyKnownVideoContainers)
{
	const FOpenCase& Case = GetParam();
	const FString Path = Write(Case.Name, Case.Contents);
	UMediaPlayer* Player = NewObject<UMediaPlayer>();
	EXPECT_EQ(Player->OpenSource(SourceFor(Path)), Case.bOpens);
	EXPECT_EQ(Player->IsPlaying(), Case.bOpens) << "PlayOnOpen starts an opened video";
	EXPECT_EQ(Player->GetUrl(), Case.bOpens ? FString(TEXT("file://")) + Path : FString());
}

// The rejected rows are plain text, an empty file, an ftyp box cut off after 7 bytes, "ftyp" at
// offset 0 instead of after the 4-byte size, and HTML under an .mp4 name. Together they show that
// the extension alone does not make a file open.
INSTANTIATE_TEST_SUITE_P(Files, OpenSourceTest,
						 testing::Values(FOpenCase{"ad.mp4", Mp4Head, true}, FOpenCase{"ad.mov", MovHead, true},
										 FOpenCase{"ad.webm", WebmHead, true},
										 FOpenCase{"ad.txt", Bytes("just some text, not a video"), false},
										 FOpenCase{"empty.mp4", {}, false},
										 FOpenCase{"short.mp4", {0x00, 0x00, 0x00, 0x18, 'f', 't', 'y'}, false},
										 FOpenCase{"shifted.mp4", Bytes("ftypisom0000"), false},
										 FOpenCase{"html.mp4", Bytes("<html><body>not a video</body></html>"), false}),
						 [](const testing::TestParamInfo<FOpenCase>& Info)
						 {
							 // gtest accepts only letters, digits and underscores in parameter
							 // names, so "ad.mp4" becomes "ad_mp4".
							 std::string Name = Info.param.Name;
							 for (char& Character : Name)
							 {
								 Character = Character == '.' ? '_' : Character;
							 }
							 return Name;
						 });

TEST_F(MediaFilesTest, MissingFileOrSourceDoesNotOpen)
{
	UMediaPlayer* Player = NewObject<UMediaPlayer>();
	// Three cases must each fail: a path that was never written, an empty path, and no source at
	// all. The player then has no media and no URL.
	EXPECT_FALSE(Player->OpenSource(SourceFor(PathOf("missing.mp4"))));
	EXPECT_FALSE(Player->OpenSource(SourceFor(FString())));
	EXPECT_FALSE(Player->OpenSource(nullptr));
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_TRUE(Player->GetUrl().IsEmpty());
}

// A source that does not open leaves the player with the media it had.
TEST_F(MediaFilesTest, FailedOpenKeepsTheCurrentMedia)
{
	// The video is opened first so that the failed second open has current media to keep. ASSERT
	// stops the test if that first open fails, since the later checks would mean nothing.
	const FString Video = Write("ad.mp4", Mp4Head);
	const FString Text = Write("ad.txt", Bytes("text"));
	UMediaPlayer* Player = NewObject<UMediaPlayer>();
	ASSERT_TRUE(Player->OpenSource(SourceFor(Video)));
	EXPECT_FALSE(Player->OpenSource(SourceFor(Text)));
	EXPECT_TRUE(Player->IsPlaying());
	EXPECT_EQ(Player->GetUrl(), FString(TEXT("file://")) + Video);
}

TEST_F(MediaFilesTest, PlayCloseAndLooping)
{
	const FString Video = Write("ad.webm", WebmHead);
	UMediaPlayer* Player = NewObject<UMediaPlayer>();
	EXPECT_FALSE(Player->Play()) << "nothing open";
	// SetLooping reports false while nothing is open, yet IsLooping reads true afterwards and
	// still reads true once media is opened.
	EXPECT_FALSE(Player->SetLooping(true)) << "no media takes the setting yet";
	EXPECT_TRUE(Player->IsLooping());

	// With PlayOnOpen off, opening must not start playback, so Play is what starts it.
	Player->PlayOnOpen = false;
	ASSERT_TRUE(Player->OpenSource(SourceFor(Video)));
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_TRUE(Player->IsLooping());
	EXPECT_TRUE(Player->Play());
	EXPECT_TRUE(Player->IsPlaying());
	EXPECT_TRUE(Player->SetLooping(false));
	EXPECT_FALSE(Player->IsLooping());

	// Close stops playback and clears the URL.
	Player->Close();
	EXPECT_FALSE(Player->IsPlaying());
	EXPECT_TRUE(Player->GetUrl().IsEmpty());
}

// FilePath is used as written: "./" is the content folder, other relative paths start at the project folder.
// SetFilePath stores a file of the content folder as "./<path>" and any other as a full path.
TEST_F(MediaFilesTest, FilePathsResolveAgainstTheProject)
{
	// The project folder is global state. It is saved here and restored at the end, and the test
	// uses only EXPECT checks so that nothing returns before the restore.
	const FString OldProjectDir = FPaths::ProjectDir();
	FPaths::SetProjectDir(PathOf("Project"));
	std::filesystem::create_directories(Folder / "Project" / "Content" / "Movies");
	const FString Video = Write("Project/Content/Movies/ad.mp4", Mp4Head);

	UFileMediaSource* Source = NewObject<UFileMediaSource>();
	// Resolved against the content folder, this gives Project/Content/Movies/ad.mp4, which is
	// where Video was written.
	Source->FilePath = TEXT("./Movies/ad.mp4");
	EXPECT_EQ(Source->GetFullPath(), Video);
	EXPECT_EQ(Source->GetUrl(), FString(TEXT("file://")) + Video);
	EXPECT_TRUE(Source->Validate());

	// With no leading "./", this resolves from the project folder, and the ".." collapses to reach
	// the same file.
	Source->FilePath = TEXT("Content/Movies/../Movies/ad.mp4");
	EXPECT_EQ(Source->GetFullPath(), Video);

	Source->SetFilePath(Video);
	EXPECT_EQ(Source->FilePath, TEXT("./Movies/ad.mp4"));
	// A relative argument is also taken from the project folder, and because it lands in the
	// content folder it is stored in the "./" form.
	Source->SetFilePath(TEXT("Content/Movies/ad.mp4"));
	EXPECT_EQ(Source->FilePath, TEXT("./Movies/ad.mp4"));
	// This path is outside the content folder, so it is stored unchanged as a full path.
	Source->SetFilePath(PathOf("elsewhere.mp4"));
	EXPECT_EQ(Source->FilePath, PathOf("elsewhere.mp4"));
	Source->SetFilePath(TEXT("./Kept/as/written.mp4"));
	EXPECT_EQ(Source->FilePath, TEXT("./Kept/as/written.mp4"));
	// An empty path gives an empty URL and fails Validate.
	Source->SetFilePath(FString());
	EXPECT_TRUE(Source->FilePath.IsEmpty());
	EXPECT_TRUE(Source->GetUrl().IsEmpty());
	EXPECT_FALSE(Source->Validate());

	FPaths::SetProjectDir(OldProjectDir);
}

// The texture keeps its player referenced, and its resource (without decoded frames) is one pixel of ClearColor.
TEST(MediaTextureTest, BindsAPlayerAndBuildsAResource)
{
	// The texture is rooted so that collection keeps it. The player is referenced only through the
	// texture, and the weak pointer shows whether a collection freed it.
	UMediaPlayer* Player = NewObject<UMediaPlayer>();
	UMediaTexture* Texture = NewObject<UMediaTexture>();
	Texture->AddToRoot();
	TWeakObjectPtr<UMediaPlayer> WeakPlayer(Player);
	Texture->SetMediaPlayer(Player);
	EXPECT_EQ(Texture->GetMediaPlayer(), Player);
	// No resource exists until UpdateResource is called.
	EXPECT_EQ(Texture->GetResource(), nullptr);

	Texture->ClearColor = FLinearColor(0.f, 0.f, 1.f, 1.f);
	Texture->UpdateResource();
	// The static_cast assumes a render-target resource so that ReadPixels can be called.
	// ClearColor (0, 0, 1, 1) reads back as FColor(0, 0, 255, 255).
	const FTextureRenderTargetResource* Resource = static_cast<FTextureRenderTargetResource*>(Texture->GetResource());
	ASSERT_NE(Resource, nullptr);
	TArray<FColor> Pixels;
	ASSERT_TRUE(Resource->ReadPixels(Pixels));
	ASSERT_EQ(Pixels.Num(), 1);
	EXPECT_TRUE(Pixels[0] == FColor(0, 0, 255, 255));
	// With no frames, the surface width reports 0 even though the resource holds one pixel.
	EXPECT_EQ(Texture->GetSurfaceWidth(), 0.f);

	// The first collection must keep the player because the rooted texture still references it.
	// After unbinding, the second collection frees it.
	CollectGarbage(RF_NoFlags);
	EXPECT_TRUE(WeakPlayer.IsValid());
	Texture->SetMediaPlayer(nullptr);
	CollectGarbage(RF_NoFlags);
	EXPECT_FALSE(WeakPlayer.IsValid());
	// Unrooting lets a later collection free the texture.
	Texture->RemoveFromRoot();
}
