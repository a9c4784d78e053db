/*
 * Tests branded object serving, where an answer names model and texture file urls that are
 * downloaded before the object is broadcast on OnServeBrandedObjectDelegate. The fixture serves
 * one model and two textures from the fake service. Broadcasts are read back into FBroadcast
 * values holding the content of each named file, sorted by view id. The tests cover batch answers
 * with mixed entries, single serving with a missing model or texture, and the single request's
 * variables together with a failed answer.
 */
#include "Serving/ServingTestSupport.h"

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <algorithm>

using namespace ServingTest;

namespace
{
// Body served at the model url. A broadcast model file must hold exactly this content.
const char* const ModelBody = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
const char* const TextureBody = "texture bytes";

/** What one broadcast carried, with the files' contents read back from the paths it named. */
struct FBroadcast
{
	std::string ViewId;
	std::string ModelContent;
	std::string TextureContent;
	// Set when the broadcast named no file, which ContentOf alone cannot tell apart from an empty
	// or unreadable file.
	bool bModelPathEmpty = false;
	bool bTexturePathEmpty = false;

	bool operator==(const FBroadcast&) const = default;
};

// An empty path and a file that cannot be read both give an empty string.
std::string ContentOf(const FString& Path)
{
	FString Text;
	return Path.IsEmpty() || !FFileHelper::LoadFileToString(Text, *Path) ? std::string() : ToStd(Text);
}

std::vector<FBroadcast> BroadcastsOf(const UServingTestListener& Listener)
{
	std::vector<FBroadcast> Broadcasts;
	for (const FServedBrandedObject& Served : Listener.BrandedObjects)
	{
		Broadcasts.push_back({ToStd(Served.Data.viewId), ContentOf(Served.ObjFilePath),
							  ContentOf(Served.TextureFilePath), Served.ObjFilePath.IsEmpty(),
							  Served.TextureFilePath.IsEmpty()});
	}
	// Sorting by view id makes the comparison independent of the order in which downloads finish.
	std::sort(Broadcasts.begin(), Broadcasts.end(),
			  [](const FBroadcast& A, const FBroadcast& B) { return A.ViewId < B.ViewId; });
	return Broadcasts;
}

class BrandedObjectServingTest : public FServingTest
{
protected:
	BrandedObjectServingTest()
	{
		Service.ServeFile("/models/can.obj", FHttpTestResponse::Text(200, ModelBody));
		Service.ServeFile("/textures/can.png", FHttpTestResponse::Text(200, TextureBody));
		Service.ServeFile("/textures/poster.png", FHttpTestResponse::Text(200, TextureBody));
	}

	std::string Url(const std::string& Path) const { return Service.GetFileUrl(Path); }
};

TEST_F(BrandedObjectServingTest, BatchFetchesEveryObjectWithAModelAndPassesOverTheRest)
{
	// view-flat has no model, Shelf has no entries, and Broken's model url is not served, so only
	// view-1, view-2 and view-3 may be broadcast. Barrel is broadcast even though no placement for
	// it is spawned.
	Service.ScriptAnswer("BatchServeBrandedObject",
						 BatchBrandedAnswer({
							 {"Crate",
							  {{"Crate", Url("/models/can.obj"), Url("/textures/can.png"), "view-1"},
							   {"Crate", "", Url("/textures/poster.png"), "view-flat"},
							   {"Crate", Url("/models/can.obj"), Url("/textures/poster.png"), "view-2"}}},
							 {"Shelf", {}},
							 {"Barrel", {{"Barrel", Url("/models/can.obj"), Url("/textures/can.png"), "view-3"}}},
							 {"Broken", {{"Broken", Url("/models/missing.obj"), Url("/textures/can.png"), "view-4"}}},
						 }));
	Host->BeginPlay();
	SpawnPlacement(TEXT("Crate"));
	UServingTestListener* Listener = Listen();

	Subsystem()->ServeBrandedObjects();
	Settle();

	EXPECT_EQ(BroadcastsOf(*Listener), (std::vector<FBroadcast>{{"view-1", ModelBody, TextureBody, false, false},
																{"view-2", ModelBody, TextureBody, false, false},
																{"view-3", ModelBody, TextureBody, false, false}}));
	EXPECT_TRUE(Subsystem()->AreBrandedObjectsServed());
}

TEST_F(BrandedObjectServingTest, SingleObjectIsBroadcastOnlyWithTheFileItCannotDoWithout)
{
	struct FCase
	{
		const char* Name;
		std::string ModelPath;
		std::string TexturePath;
		/** Empty when nothing may be broadcast. */
		std::vector<FBroadcast> Expected;
	};
	// A missing texture still broadcasts the model with an empty texture path. A missing model, or
	// a missing texture for a flat object, broadcasts nothing.
	const std::vector<FCase> Cases = {
		{"model and texture", "/models/can.obj", "/textures/can.png", {{"view", ModelBody, TextureBody, false, false}}},
		{"a model without its texture is shown untextured",
		 "/models/can.obj",
		 "/textures/missing.png",
		 {{"view", ModelBody, "", false, true}}},
		{"a model that does not arrive", "/models/missing.obj", "/textures/can.png", {}},
		{"a flat object's texture", "", "/textures/poster.png", {{"view", "", TextureBody, true, false}}},
		{"a flat object's texture that does not arrive", "", "/textures/missing.png", {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Service.ScriptAnswer("ServeBrandedObject",
							 ServeBrandedObjectAnswer({"Crate", Case.ModelPath.empty() ? "" : Url(Case.ModelPath),
													   Url(Case.TexturePath), "view"}));
		// Each case gets a new listener that is removed at the end, which keeps earlier cases'
		// broadcasts out of this comparison.
		UServingTestListener* Listener = Listen();

		Subsystem()->ServeBrandedObject(TEXT("Crate"), TEXT(""), TEXT(""));
		Settle();

		EXPECT_EQ(BroadcastsOf(*Listener), Case.Expected);
		Subsystem()->OnServeBrandedObjectDelegate.RemoveAll(Listener);
	}
}

TEST_F(BrandedObjectServingTest, SingleObjectRequestCarriesNoBrandAndAFailedAnswerBroadcastsNothing)
{
	Service.ScriptResponse("ServeBrandedObject", FFakeAdService::Status(500));
	UServingTestListener* Listener = Listen();

	Subsystem()->ServeBrandedObject(TEXT("Crate"), TEXT("player@example.com"), TEXT("player"));
	Settle();

	ASSERT_EQ(RequestsOf("ServeBrandedObject").size(), 1u);
	const TSharedPtr<FJsonObject> Variables = VariablesOf(RequestsOf("ServeBrandedObject").front());
	EXPECT_EQ(Variables->GetStringField(TEXT("brandedObjectPlacementId")), TEXT("Crate"));
	EXPECT_EQ(Variables->GetStringField(TEXT("email")), TEXT("player@example.com"));
	// The single request sends neither brandId nor signals.
	EXPECT_FALSE(Variables->HasField(TEXT("brandId")));
	EXPECT_FALSE(Variables->HasField(TEXT("signals")));
	EXPECT_TRUE(Listener->BrandedObjects.IsEmpty());
	// A failed answer must start no download.
	EXPECT_TRUE(DownloadedPaths().empty());
}
} // namespace
