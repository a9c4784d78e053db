/*
 * Tests the UWebBrowser widget: dynamic event delegates reaching listener objects, and the record
 * of URL and string loads with the address each one leaves. It also checks that loading raises no
 * events, and that a designed browser binds into a BindWidget property. GetBrowserHostClass builds
 * a widget Blueprint on UBrowserHostWidget whose design holds one browser named WebBrowser.
 */
#include "EngineHost.h"
#include "WebBrowserTestTypes.h"

#include "BlueprintTestKit.h"
#include "Blueprint/UserWidget.h"
#include "Internationalization/Text.h"
#include "WebBrowser.h"

#include <gtest/gtest.h>

namespace
{
/** A widget Blueprint of UBrowserHostWidget whose design holds a web browser named WebBrowser. */
UClass* GetBrowserHostClass()
{
	// The lambda runs on the first call only; later calls return the same class.
	static UClass* Class = []
	{
		UClass* Built =
			FBlueprintClassBuilder(UBrowserHostWidget::StaticClass(), FName(TEXT("WBP_BrowserHost"))).Build();
		UUserWidget* Design = Built->GetDefaultObject<UUserWidget>();
		// The tree is attached to the class default object, which CreateWidget copies into each
		// instance.
		Design->WidgetTree = NewObject<UWidgetTree>(Design, TEXT("WidgetTree"));
		Design->WidgetTree->ConstructWidget<UWebBrowser>(UWebBrowser::StaticClass(), TEXT("WebBrowser"));
		return Built;
	}();
	return Class;
}
} // namespace

// Events broadcast on the browser reach every bound listener with their arguments, in binding order; a removed
// binding hears nothing more.
TEST(WebBrowserTest, EventsReachBoundListeners)
{
	// No host is needed here: the browser and the listeners are plain objects, and only delegates
	// are exercised.
	UWebBrowser* Browser = NewObject<UWebBrowser>();
	UBrowserEventListener* First = NewObject<UBrowserEventListener>();
	UBrowserEventListener* Second = NewObject<UBrowserEventListener>();
	Browser->OnConsoleMessage.AddDynamic(First, &UBrowserEventListener::HandleConsoleMessage);
	Browser->OnUrlChanged.AddDynamic(First, &UBrowserEventListener::HandleUrlChanged);
	Browser->OnUrlChanged.AddDynamic(Second, &UBrowserEventListener::HandleUrlChanged);

	// The listener joins message, source and line with bars, so 42 ends up as the last field of
	// First's console record.
	Browser->OnConsoleMessage.Broadcast(TEXT("ad ready"), TEXT("http://127.0.0.1/ad.js"), 42);
	Browser->OnUrlChanged.Broadcast(FText::FromString(TEXT("http://127.0.0.1/next")));
	// First hears both events in broadcast order; Second bound only the URL event, so it holds a
	// single record.
	EXPECT_EQ(First->Received,
			  (TArray<FString>{TEXT("Console ad ready|http://127.0.0.1/ad.js|42"), TEXT("Url http://127.0.0.1/next")}));
	EXPECT_EQ(Second->Received, (TArray<FString>{TEXT("Url http://127.0.0.1/next")}));

	// After removal First keeps its two earlier records, while Second still hears the new URL.
	Browser->OnUrlChanged.RemoveDynamic(First, &UBrowserEventListener::HandleUrlChanged);
	Browser->OnUrlChanged.Broadcast(FText::FromString(TEXT("about:blank")));
	EXPECT_EQ(First->Received.Num(), 2);
	EXPECT_EQ(Second->Received.Last(), TEXT("Url about:blank"));
}

TEST(WebBrowserTest, RecordsLoadsAndReportsTheLastAddress)
{
	UWebBrowser* Browser = NewObject<UWebBrowser>();
	// A new browser reports an empty address.
	EXPECT_TRUE(Browser->GetUrl().IsEmpty());

	Browser->LoadURL(TEXT("https://example.com/ad"));
	// The second argument of LoadString becomes the reported address, so GetUrl returns it rather
	// than the earlier URL.
	Browser->LoadString(TEXT("<html><body>Ad</body></html>"), TEXT("http://127.0.0.1/"));
	ASSERT_EQ(Browser->GetLoads().Num(), 2);
	// The first entry is a URL load with empty contents; the second is a string load that keeps
	// its HTML.
	EXPECT_FALSE(Browser->GetLoads()[0].bIsString);
	EXPECT_EQ(Browser->GetLoads()[0].Url, TEXT("https://example.com/ad"));
	EXPECT_TRUE(Browser->GetLoads()[0].Contents.IsEmpty());
	EXPECT_TRUE(Browser->GetLoads()[1].bIsString);
	EXPECT_EQ(Browser->GetLoads()[1].Contents, TEXT("<html><body>Ad</body></html>"));
	EXPECT_EQ(Browser->GetUrl(), TEXT("http://127.0.0.1/"));
}

// Loading raises no event by itself: the stand-in has no page that could change.
TEST(WebBrowserTest, LoadingRaisesNoEvent)
{
	UWebBrowser* Browser = NewObject<UWebBrowser>();
	UBrowserEventListener* Listener = NewObject<UBrowserEventListener>();
	Browser->OnUrlChanged.AddDynamic(Listener, &UBrowserEventListener::HandleUrlChanged);
	Browser->OnConsoleMessage.AddDynamic(Listener, &UBrowserEventListener::HandleConsoleMessage);
	Browser->LoadURL(TEXT("https://example.com/"));
	Browser->LoadString(TEXT("<p>x</p>"), TEXT("http://127.0.0.1/"));
	// Neither load reaches the listener through either event.
	EXPECT_TRUE(Listener->Received.IsEmpty());
}

// A widget designed with a browser named WebBrowser binds it, and the browser found by name is the bound one.
TEST(WebBrowserTest, BrowserChildIsBoundByName)
{
	FEngineHost Host;
	UBrowserHostWidget* Widget = CreateWidget<UBrowserHostWidget>(Host.GetWorld(), GetBrowserHostClass());
	ASSERT_NE(Widget, nullptr);
	ASSERT_NE(Widget->WebBrowser, nullptr);
	// GetWidgetFromName returns a UWidget, so the result is cast back before it is compared with
	// the bound pointer.
	EXPECT_EQ(Cast<UWebBrowser>(Widget->GetWidgetFromName(TEXT("WebBrowser"))), Widget->WebBrowser);

	// Calls through the bound pointer act on the instance's own browser, and both the visibility
	// and the address read back through it.
	Widget->WebBrowser->SetVisibility(ESlateVisibility::Visible);
	Widget->WebBrowser->LoadURL(TEXT("https://example.com/"));
	EXPECT_EQ(Widget->WebBrowser->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(Widget->WebBrowser->GetUrl(), TEXT("https://example.com/"));
}
