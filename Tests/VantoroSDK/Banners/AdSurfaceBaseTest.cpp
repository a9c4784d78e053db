/*
 * Exercises an ad surface actor and its base class inside a hosted world. The checks cover which
 * world types count as runtime, the widget component's settings, how BeginPlay shows the widget
 * and binds browser events, how HTML and URL ads reach the browser, row lookups in a data table,
 * logging on property edits, and video playback. The fixture builds its members in declaration
 * order: the fake service first, then a project folder whose config points the production endpoint
 * at that service, then the game-world host, the scene and the log capture. AdBaseVideoTest adds a
 * temporary folder for each test's video files.
 */
#include "API/TransportTestSupport.h"
#include "BannerTestSupport.h"

#include "Actors/AdBase.h"
#include "Actors/AdSurfaceBase.h"
#include "EngineHost.h"
#include "HostScene.h"
#include "FileMediaSource.h"
#include "MediaPlayer.h"
#include "MediaTexture.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceCapture.h"
#include "UObject/UObjectIterator.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace BannerTest;

namespace
{
/** Reaches the protected world test without an instance. */
struct FAdBaseAccess : AAdBase
{
	using AAdBase::IsRuntime;
};

/** A game world with one ad surface whose widget holds a web browser (or not), in play. */
class AdSurfaceBaseTest : public ::testing::Test
{
protected:
	// Sets the widget class and the row choice inside SpawnActor's callback. A null RowName
	// becomes the empty FName, which the getters test expects to resolve to no row.
	AAdSurfaceBase* SpawnSurface(UClass* WidgetClass, UDataTable* Table = nullptr, const TCHAR* RowName = nullptr)
	{
		return Scene.SpawnActor<AAdSurfaceBase>(FTransform::Identity,
												[&](AAdSurfaceBase& Surface)
												{
													Surface.WidgetComponent->SetWidgetClass(WidgetClass);
													Surface.AdData.DataTable = Table;
													Surface.AdData.RowName = RowName ? FName(RowName) : FName();
												});
	}

	// The game instance asks its service for the advertisement configuration: a local one, which has none.
	FFakeAdService Service;
	// Declared after Service because members initialise in order and the config text needs the
	// service's endpoint.
	TransportTest::FProjectScope Project{"[VantoroSDK]\nProductionEndpoint=" + Service.GetEndpoint() + "\n"};
	FEngineHost Host{EWorldType::Game};
	FHostScene Scene{Host};
	FOutputDeviceCapture Log;
};

// Counts LogTemp lines at exactly Verbosity whose message starts with Prefix. An empty Prefix
// matches every message, which is how the tests count all warnings or all errors.
int32 CountLines(const FOutputDeviceCapture& Log, ELogVerbosity::Type Verbosity, const FString& Prefix)
{
	int32 Count = 0;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		// The bool adds 0 or 1.
		Count +=
			Line.Category == FName(TEXT("LogTemp")) && Line.Verbosity == Verbosity && Line.Message.StartsWith(Prefix);
	}
	return Count;
}
} // namespace

TEST(AdBaseWorldTest, OnlyGameAndPlayInEditorWorldsAreRuntime)
{
	// A null world is never runtime.
	EXPECT_FALSE(FAdBaseAccess::IsRuntime(nullptr));
	const struct
	{
		EWorldType::Type Type;
		bool bRuntime;
	} Cases[] = {
		{EWorldType::Game, true},			{EWorldType::PIE, true},		  {EWorldType::Editor, false},
		{EWorldType::EditorPreview, false}, {EWorldType::GamePreview, false}, {EWorldType::GameRPC, false},
		{EWorldType::Inactive, false},		{EWorldType::None, false},
	};
	for (const auto& Case : Cases)
	{
		// Each case sets only WorldType on a fresh world, so the result depends on the type alone;
		// only Game and PIE give true.
		UWorld* World = NewObject<UWorld>();
		World->WorldType = Case.Type;
		EXPECT_EQ(FAdBaseAccess::IsRuntime(World), Case.bRuntime) << "world type " << int(Case.Type);
	}
}

// The widget component is practically invisible, ticks off screen too, and redraws every two seconds by itself.
TEST_F(AdSurfaceBaseTest, WidgetComponentSettings)
{
	AAdSurfaceBase* Surface = SpawnSurface(GetAdBrowserWidgetClass());
	UWidgetComponent* Widget = Surface->WidgetComponent;
	ASSERT_NE(Widget, nullptr);
	EXPECT_EQ(Widget->GetFName(), FName(TEXT("WidgetComponent")));
	// The expected value is 0.0001 rounded to float and then widened, so it compares equal to a
	// scale that was set from a float.
	EXPECT_EQ(Widget->GetRelativeScale3D(), FVector(static_cast<double>(0.0001f)));
	EXPECT_TRUE(Widget->GetTickWhenOffscreen());
	EXPECT_EQ(Widget->GetRedrawTime(), 2.0f);
	EXPECT_FALSE(Widget->GetManuallyRedraw());
	// The setter calls are checked in order: tick mode Enabled, off-screen ticking, a redraw time
	// of "2.0", then manual redraw.
	const TArray<FWidgetComponentCall>& Calls = Widget->GetRecordedCalls();
	ASSERT_GE(Calls.Num(), 4);
	EXPECT_EQ(Calls[0], (FWidgetComponentCall{FName(TEXT("SetTickMode")), TEXT("Enabled")}));
	EXPECT_EQ(Calls[1].Function, FName(TEXT("SetTickWhenOffscreen")));
	EXPECT_EQ(Calls[2], (FWidgetComponentCall{FName(TEXT("SetRedrawTime")), TEXT("2.0")}));
	EXPECT_EQ(Calls[3].Function, FName(TEXT("SetManuallyRedraw")));
	EXPECT_TRUE(Surface->PrimaryActorTick.bCanEverTick);
}

TEST_F(AdSurfaceBaseTest, BeginPlayShowsTheWindowWithOrWithoutABrowser)
{
	AAdSurfaceBase* WithBrowser = SpawnSurface(GetAdBrowserWidgetClass());
	AAdSurfaceBase* WithoutWidget = SpawnSurface(nullptr);
	// Both widgets start hidden, so the checks show that BeginPlay itself makes them visible, with
	// a browser and with no widget class at all.
	WithBrowser->WidgetComponent->SetVisibleFlag(false);
	WithoutWidget->WidgetComponent->SetVisibleFlag(false);
	Host.BeginPlay();

	for (AAdSurfaceBase* Surface : {WithBrowser, WithoutWidget})
	{
		EXPECT_EQ(Surface->WidgetComponent->GetWindowVisiblility(), EWindowVisibility::Visible);
		EXPECT_TRUE(Surface->WidgetComponent->GetVisibleFlag());
	}
	// Only the surface with the browser widget has a browser to bind, and BeginPlay binds both its
	// console-message and URL-change events.
	UWebBrowser* Browser = BrowserOf(*WithBrowser);
	ASSERT_NE(Browser, nullptr);
	EXPECT_TRUE(Browser->OnConsoleMessage.IsBound());
	EXPECT_TRUE(Browser->OnUrlChanged.IsBound());
}

// A creative without an html element is wrapped in the page that fills the banner; one holding it anywhere, in
// any case, is loaded as it is. Every page is loaded under a reserved name that never resolves.
TEST_F(AdSurfaceBaseTest, ServeAdWithHtmlLoadsTheWholePage)
{
	AAdSurfaceBase* Surface = SpawnSurface(GetAdBrowserWidgetClass());
	Host.BeginPlay();
	UWebBrowser* Browser = BrowserOf(*Surface);
	ASSERT_NE(Browser, nullptr);

	const struct
	{
		const TCHAR* Html;
		FString Page;
	} Cases[] = {
		{TEXT("<div>Ad</div>"),
		 TEXT("<html><head><meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, "
			  "maximum-scale=1.0, user-scalable=no\"></head><body style=\"margin: 0; padding: 0; overflow: "
			  "hidden;\"><div>Ad</div></body></html>")},
		{TEXT("<!DOCTYPE html><HTML><body><p>Sale</p></body></HTML>"),
		 TEXT("<!DOCTYPE html><HTML><body><p>Sale</p></body></HTML>")},
		{TEXT("<p>x</p><html></html>"), TEXT("<p>x</p><html></html>")},
		{TEXT(""), WrappedPage(TEXT(""))},
	};
	// The four cases cover each branch: plain markup is wrapped, a full page in upper case passes
	// through unchanged, an html tag after other markup also passes through, and an empty string
	// is still wrapped.
	for (const auto& Case : Cases)
	{
		Surface->ServeAdWithHTLM(Case.Html);
		ASSERT_FALSE(Browser->GetLoads().IsEmpty());
		const FWebBrowserLoad& Load = Browser->GetLoads().Last();
		EXPECT_TRUE(Load.bIsString);
		EXPECT_EQ(Load.Contents, Case.Page) << TCHAR_TO_UTF8(Case.Html);
		EXPECT_EQ(Load.Url, TEXT("http://ads.invalid/"));
		// Each served creative is also logged as a warning with the prefix "HTML: ".
		EXPECT_TRUE(
			Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Warning, *(FString(TEXT("HTML: ")) + Case.Html)));
	}
	// Four cases and four loads mean each serve loaded exactly once.
	EXPECT_EQ(Browser->GetLoads().Num(), 4);
}

TEST_F(AdSurfaceBaseTest, WithoutABrowserNothingLoadsAndNothingIsLogged)
{
	AAdSurfaceBase* Surface = SpawnSurface(nullptr);
	Host.BeginPlay();
	// Clearing after BeginPlay keeps only the lines that the two serve calls log.
	Log.Clear();
	Surface->ServeAdWithHTLM(TEXT("<div>Ad</div>"));
	Surface->SetUrl(TEXT("https://ads.example/page"));
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Warning, TEXT("")), 0);
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Error, TEXT("")), 0);
}

TEST_F(AdSurfaceBaseTest, ServeAdWithUrlLoadsThePageAndSizesTheWidget)
{
	UDataTable* Table = MakeAdSurfaceTable({{TEXT("Lobby"), TEXT("lobby-1"), TEXT("300x250")}});
	AAdSurfaceBase* Surface = SpawnSurface(GetAdBrowserWidgetClass(), Table, TEXT("Lobby"));
	Host.BeginPlay();
	// Hiding the component first shows that ServeAdWithUrl makes it visible again.
	Surface->WidgetComponent->SetVisibility(false);

	// Before the first draw there is no render target to hand on.
	Surface->ServeAdWithUrl(TEXT("https://ads.example/page"));
	UWebBrowser* Browser = BrowserOf(*Surface);
	ASSERT_EQ(Browser->GetLoads().Num(), 1);
	EXPECT_FALSE(Browser->GetLoads()[0].bIsString);
	EXPECT_EQ(Browser->GetLoads()[0].Url, TEXT("https://ads.example/page"));
	EXPECT_TRUE(Surface->WidgetComponent->GetVisibleFlag());
	// The draw size is parsed from the row's "300x250" resolution.
	EXPECT_EQ(Surface->WidgetComponent->GetDrawSize(), FVector2D(300, 250));
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Warning,
							 TEXT("OnBatchServeAdResponse Url: https://ads.example/page")));
	EXPECT_TRUE(
		Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Error, TEXT("WidgetComponent RenderTarget is null")));

	Log.Clear();
	// 2.1 seconds passes the 2 second redraw time, so a draw happens and a render target exists;
	// serving again then logs no error.
	Scene.TickSeconds(2.1);
	ASSERT_NE(Surface->WidgetComponent->GetRenderTarget(), nullptr);
	Surface->ServeAdWithUrl(TEXT("https://ads.example/next"));
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Error, TEXT("")), 0);
}

TEST_F(AdSurfaceBaseTest, GettersReadTheRow)
{
	UDataTable* Table = MakeAdSurfaceTable(
		{{TEXT("Lobby"), TEXT("lobby-1"), TEXT("728x90")}, {TEXT("NoId"), TEXT(""), TEXT("300x250")}});
	const struct
	{
		UDataTable* Table;
		const TCHAR* RowName;
		const TCHAR* Resolution;
		const TCHAR* SurfaceId;
	} Cases[] = {
		{Table, TEXT("Lobby"), TEXT("728x90"), TEXT("lobby-1")},
		{Table, TEXT("lobby"), TEXT("728x90"), TEXT("lobby-1")},
		// A row without an id has no resolution, though the row itself is there.
		{Table, TEXT("NoId"), TEXT(""), TEXT("")},
		{Table, TEXT("Missing"), TEXT(""), TEXT("")},
		{Table, nullptr, TEXT(""), TEXT("")},
		{nullptr, TEXT("Lobby"), TEXT(""), TEXT("")},
	};
	for (const auto& Case : Cases)
	{
		AAdSurfaceBase* Surface = SpawnSurface(nullptr, Case.Table, Case.RowName);
		EXPECT_EQ(Surface->GetAdResolution(), Case.Resolution) << (Case.RowName ? TCHAR_TO_UTF8(Case.RowName) : "none");
		EXPECT_EQ(Surface->GetAdSurfaceData().AdSurfaceId, Case.SurfaceId);
	}

	// A surface without a table reports the struct defaults, and it has no offer or served ad yet.
	AAdSurfaceBase* Bare = SpawnSurface(nullptr);
	const FAdSurface Default = Bare->GetAdSurfaceData();
	EXPECT_EQ(Default.AdType, EVantAdType::BANNER);
	EXPECT_EQ(Default.Interactivity, EVantAdInteractivity::STATIC);
	EXPECT_EQ(Default.EmotionalTag, EEmotionalTag::REGULAR);
	EXPECT_TRUE(Bare->GetAdOffer().adOfferId.IsEmpty());
	EXPECT_TRUE(Bare->GetServeAdData().AdId.IsEmpty());
}

TEST_F(AdSurfaceBaseTest, SetAdvertisementDataCopiesAndIgnoresNull)
{
	AAdSurfaceBase* Surface = SpawnSurface(nullptr);
	FGameAdvertisementConfig Config;
	Config.isEnabled = true;
	Config.snippetIntervalMs = 250;
	Surface->SetAdvertisementData(&Config);
	// The null call must leave the earlier copy untouched.
	Surface->SetAdvertisementData(nullptr);
	EXPECT_TRUE(Surface->GameAdvertisementConfig.isEnabled);
	EXPECT_EQ(Surface->GameAdvertisementConfig.snippetIntervalMs, 250);
}

// The details panel edits AdData's row name through the handle's inner property; every change is logged.
TEST_F(AdSurfaceBaseTest, EditingAPropertyLogsItsInnermostName)
{
	AAdSurfaceBase* Surface = SpawnSurface(nullptr);
	// Edits go through the editor path, so the change notification fires for the nested RowName
	// and isEnabled fields alike.
	ASSERT_TRUE(FEditorPropertyEdit::SetPropertyValue(Surface, TEXT("AdData.RowName"), TEXT("Lobby")));
	ASSERT_TRUE(
		FEditorPropertyEdit::SetPropertyValue(Surface, TEXT("GameAdvertisementConfig.isEnabled"), TEXT("True")));
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Warning, TEXT("Property Changed: RowName")));
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Warning, TEXT("Property Changed: isEnabled")));
	// AdPlacementId and IsAdServed exist on the actor but must not be editable from the panel.
	EXPECT_FALSE(FEditorPropertyEdit::IsEditable(Surface, TEXT("AdPlacementId")));
	EXPECT_FALSE(FEditorPropertyEdit::IsEditable(Surface, TEXT("IsAdServed")));
}

TEST_F(AdSurfaceBaseTest, WebUserWidgetLoadsIntoItsBrowser)
{
	UWebUserWidget* Widget =
		CreateWidget<UWebUserWidget>(Host.GetWorld(), GetAdBrowserWidgetClass(), FName(TEXT("AdWidget")));
	ASSERT_NE(Widget, nullptr);
	ASSERT_NE(Widget->WebBrowser, nullptr);
	// Collapsing the browser first shows that SetWebBrowserURL makes it visible again.
	Widget->WebBrowser->SetVisibility(ESlateVisibility::Collapsed);
	Widget->SetWebBrowserURL(TEXT("https://ads.example/offer"));
	EXPECT_EQ(Widget->WebBrowser->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(Widget->WebBrowser->GetUrl(), TEXT("https://ads.example/offer"));

	// The base widget class has no browser child, so the call only logs a warning.
	UWebUserWidget* Empty = CreateWidget<UWebUserWidget>(Host.GetWorld(), UWebUserWidget::StaticClass());
	ASSERT_NE(Empty, nullptr);
	Empty->SetWebBrowserURL(TEXT("https://ads.example/offer"));
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Warning, TEXT("Web Browser not found")));
}

namespace
{
/** A folder of its own for video files, removed with the fixture. */
class AdBaseVideoTest : public AdSurfaceBaseTest
{
protected:
	void SetUp() override
	{
		// Naming the folder after the current test gives each test its own folder, and removing it
		// first clears anything an earlier run left behind.
		Folder = std::filesystem::temp_directory_path() /
				 (std::string("AdBaseVideoTest_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
		std::filesystem::remove_all(Folder);
		std::filesystem::create_directories(Folder);
	}
	void TearDown() override { std::filesystem::remove_all(Folder); }

	FString Write(const char* Name, const std::string& Bytes) const
	{
		// Saves Bytes under Folder and returns the full path as an FString; Bytes is written by
		// its size, so embedded zero bytes survive.
		const FString Path(UTF8_TO_TCHAR((Folder / Name).string().c_str()));
		TArray<uint8> Data;
		Data.Append(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()));
		EXPECT_TRUE(FFileHelper::SaveArrayToFile(Data, *Path));
		return Path;
	}

	std::filesystem::path Folder;
};

// Counts the live UFileMediaSource objects, so a test can tell whether a call created one.
int32 CountFileMediaSources()
{
	int32 Count = 0;
	for (TObjectIterator<UFileMediaSource> It; It; ++It)
	{
		++Count;
	}
	return Count;
}
} // namespace

TEST_F(AdBaseVideoTest, PlaysAVideoFileInALoopingPlayer)
{
	AAdSurfaceBase* Surface = SpawnSurface(nullptr);
	UMediaPlayer* Player = Surface->CreateMediaPlayer();
	ASSERT_NE(Player, nullptr);
	EXPECT_EQ(Player->GetOuter(), Surface);
	EXPECT_TRUE(Player->IsLooping());

	// The length 24 is passed explicitly because the content holds zero bytes that would otherwise
	// end the string early.
	const FString Video = Write("ad", std::string("\0\0\0\x18"
												  "ftypmp42\0\0\0\0mp42isom",
												  24));
	Surface->PlayVideo(Player, Video);
	EXPECT_TRUE(Player->IsPlaying());
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Log, *(TEXT("Playing video: ") + Video)));

	// A file that fails to open logs an error, yet the player keeps playing the video that opened
	// before.
	const FString NotAVideo = Write("notavideo", "<html></html>");
	Surface->PlayVideo(Player, NotAVideo);
	EXPECT_TRUE(
		Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Error, *(TEXT("Failed to open video: ") + NotAVideo)));
	EXPECT_TRUE(Player->IsPlaying());

	// The texture is bound to the given player and has its render resource as soon as it is
	// created.
	UMediaTexture* Texture = Surface->CreateMediaTexture(Surface, Player);
	ASSERT_NE(Texture, nullptr);
	EXPECT_EQ(Texture->GetMediaPlayer(), Player);
	EXPECT_NE(Texture->GetResource(), nullptr);
}

TEST_F(AdBaseVideoTest, ANullPlayerOpensNothing)
{
	AAdSurfaceBase* Surface = SpawnSurface(nullptr);
	const int32 SourcesBefore = CountFileMediaSources();
	// A null player only logs an error; the unchanged count shows that no file media source was
	// created.
	Surface->PlayVideo(nullptr, TEXT("/tmp/ad.mp4"));
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), ELogVerbosity::Error, TEXT("MediaPlayer is null.")));
	EXPECT_EQ(CountFileMediaSources(), SourcesBefore);
}
