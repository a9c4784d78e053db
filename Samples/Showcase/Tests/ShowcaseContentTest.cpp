/*
 * In a game world from FEngineHost, checks that the banners' widget class derives from
 * UWebUserWidget and is the same class on every call. It also checks that an instance's tree holds
 * a UWebBrowser named "WebBrowser", the same one its WebBrowser member points to.
 */
#include "ShowcaseContent.h"

#include "Actors/UMG/WebUserWidget.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "EngineHost.h"
#include "WebBrowser.h"

#include <gtest/gtest.h>

TEST(ShowcaseContentTest, TheBannersWidgetHoldsTheWebBrowserTheyLookFor)
{
	FEngineHost Host(EWorldType::Game);
	UClass* WidgetClass = GetShowcaseAdBrowserWidgetClass();
	ASSERT_TRUE(WidgetClass->IsChildOf(UWebUserWidget::StaticClass()));
	EXPECT_EQ(WidgetClass, GetShowcaseAdBrowserWidgetClass());

	UWebUserWidget* Widget = CreateWidget<UWebUserWidget>(Host.GetWorld(), WidgetClass);
	ASSERT_NE(Widget, nullptr);
	UWidget* Browser = Widget->WidgetTree->FindWidget(FName(TEXT("WebBrowser")));
	EXPECT_NE(Cast<UWebBrowser>(Browser), nullptr);
	// The member and the widget found by name must be one object.
	EXPECT_EQ(Widget->WebBrowser, Browser);
}
