/*
 * Builds the variables for serving ads into surfaces and branded objects into placements, and
 * sends each query through the API's GraphQL request. Viewer email, username and brand id are
 * added only when non-empty, through AddViewer. Device signals go in an optional object: ServeAd
 * declares $signals as nullable in its one document, while batch serving has separate documents
 * with and without it. Branded-object batches merge repeated placement ids into counts before
 * sending.
 */
#include "API/GameAPI.h"

#include "API/API.h"
#include "RequestVariables.h"

using namespace RequestVariables;

namespace
{
// $signals is nullable, so both ServeAd overloads share this one document.
const TCHAR* const ServeAdDocument =
	TEXT("query ServeAd($adSurfaceId: String!, $signals: ServeAdSignalsInput) { ServeAd(adSurfaceId: "
		 "$adSurfaceId, signals: $signals) { adId adSurfaceId adType url viewId html hasOffer }}");

// Identical to the plain batch document except for the declared $signals variable; the signals
// overload of BatchServeAds uses it.
const TCHAR* const BatchServeAdWithSignalsDocument =
	TEXT("query BatchServeAd($batchServeAdInput: [BatchServeAdInput!]!, $email: String, $username: "
		 "String, $brandId: String, $signals: ServeAdSignalsInput ) {BatchServeAd(batchServeAdInput: "
		 "$batchServeAdInput, email: $email, username: $username, brandId: $brandId, signals: $signals) { "
		 "adSurfaceId, ads {adId adSurfaceId adType placeholderUrl url viewId html hasOffer }}}");

const TCHAR* const BatchServeAdDocument =
	TEXT("query BatchServeAd($batchServeAdInput: [BatchServeAdInput!]!, $email: String, $username: "
		 "String, $brandId: String) {BatchServeAd(batchServeAdInput: $batchServeAdInput, email: $email, "
		 "username: $username, brandId: $brandId) { adSurfaceId, ads {adId adSurfaceId adType "
		 "placeholderUrl url viewId html hasOffer }}}");

// Declares no brandId, and ServeBrandedObject adds only email and username.
const TCHAR* const ServeBrandedObjectDocument =
	TEXT("query ServeBrandedObject($brandedObjectPlacementId: String!, $email: String, $username: String) "
		 "{ ServeBrandedObject (brandedObjectPlacementId: $brandedObjectPlacementId, email: $email, "
		 "username: $username){ viewId modelUrl textureUrl brandedObjectId brandedObjectPlacementId }}");

// The answer groups brandedObjects by placement id, as BatchServeAd groups ads by surface.
const TCHAR* const BatchServeBrandedObjectDocument =
	TEXT("query BatchServeBrandedObject($batchServeBrandedObjectInput: [BatchServeBrandedObjectInput!]!, "
		 "$email: String, $username: String, $brandId: String) { "
		 "BatchServeBrandedObject(batchServeBrandedObjectInput: $batchServeBrandedObjectInput, email: "
		 "$email, username: $username, brandId: $brandId) { brandedObjectPlacementId, brandedObjects { "
		 "viewId modelUrl textureUrl brandedObjectId brandedObjectPlacementId }}}");

/** Who the ads are for; each is left out when empty. */
void AddViewer(FGraphQLVariables& Variables, const FString& Email, const FString& UserName, const FString& BrandId)
{
	// Empty values are left out entirely rather than sent as empty strings; the batch documents
	// declare all three as nullable.
	AddStringIfNotEmpty(Variables, TEXT("email"), Email);
	AddStringIfNotEmpty(Variables, TEXT("username"), UserName);
	AddStringIfNotEmpty(Variables, TEXT("brandId"), BrandId);
}

/** The single serve sends the ad's resolution last; the batch never sends one. */
TSharedRef<FJsonObject> MakeSignalsObject(const FServeAdSignalsInput& Signals, bool bWithResolution)
{
	// carrier, language, make, model, os, osv and userAgent are always set, even when empty.
	// connectionType and deviceType go as JSON numbers, and ifa is left out when empty.
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("carrier"), Signals.carrier);
	Object->SetNumberField(TEXT("connectionType"), Signals.connectionType);
	Object->SetNumberField(TEXT("deviceType"), Signals.deviceType);
	SetStringFieldIfNotEmpty(*Object, TEXT("ifa"), Signals.ifa);
	Object->SetStringField(TEXT("language"), Signals.language);
	Object->SetStringField(TEXT("make"), Signals.make);
	Object->SetStringField(TEXT("model"), Signals.model);
	Object->SetStringField(TEXT("os"), Signals.os);
	Object->SetStringField(TEXT("osv"), Signals.osv);
	Object->SetStringField(TEXT("userAgent"), Signals.userAgent);
	if (bWithResolution)
	{
		// resolution is added last, and only when asked for and non-empty.
		SetStringFieldIfNotEmpty(*Object, TEXT("resolution"), Signals.resolution);
	}
	return Object;
}

FGraphQLVariables MakeServeAdVariables(const FString& AdSurfaceId, const FString& Email, const FString& UserName,
									   const FString& BrandId)
{
	FGraphQLVariables Variables;
	// The surface id is always set; the viewer fields follow only when non-empty.
	Variables.AddString(TEXT("adSurfaceId"), AdSurfaceId);
	AddViewer(Variables, Email, UserName, BrandId);
	return Variables;
}

FGraphQLVariables MakeBatchServeAdVariables(const TArray<FBatchServeAdInput>& Entries, const FString& Email,
											const FString& UserName, const FString& BrandId)
{
	TArray<TSharedPtr<FJsonValue>> EntryValues;
	EntryValues.Reserve(Entries.Num());
	for (const FBatchServeAdInput& Entry : Entries)
	{
		// Each entry becomes adSurfaceId with numberOfAds. Repeated surfaces stay separate entries
		// here, unlike the branded-object batch, which merges them.
		TSharedRef<FJsonObject> EntryObject = MakeShared<FJsonObject>();
		EntryObject->SetStringField(TEXT("adSurfaceId"), Entry.adSurfaceId);
		EntryObject->SetNumberField(TEXT("numberOfAds"), Entry.numberOfAds);
		EntryValues.Add(MakeObjectValue(EntryObject));
	}

	FGraphQLVariables Variables;
	// The entries go as one array variable, and the viewer fields are appended after it.
	Variables.AddArray(TEXT("batchServeAdInput"), EntryValues);
	AddViewer(Variables, Email, UserName, BrandId);
	return Variables;
}
} // namespace

void GameAPI::ServeAd(const FString& AdSurfaceId, const FString& Email, const FString& UserName, const FString& BrandId,
					  const FServeAdSignalsInput& Signals,
					  const TFunction<void(const FServeAdResponse&, bool)>& Callback)
{
	FGraphQLVariables Variables = MakeServeAdVariables(AdSurfaceId, Email, UserName, BrandId);
	// The single serve includes the resolution signal.
	Variables.AddObject(TEXT("signals"), MakeSignalsObject(Signals, true));
	Api->SendGraphQLRequest<FServeAdResponse>(ServeAdDocument, Variables, TEXT("ServeAd"), Callback);
}

void GameAPI::ServeAd(const FString& AdSurfaceId, const FString& Email, const FString& UserName, const FString& BrandId,
					  const TFunction<void(const FServeAdResponse&, bool)>& Callback)
{
	// Without signals, no signals variable is added at all.
	const FGraphQLVariables Variables = MakeServeAdVariables(AdSurfaceId, Email, UserName, BrandId);
	Api->SendGraphQLRequest<FServeAdResponse>(ServeAdDocument, Variables, TEXT("ServeAd"), Callback);
}

void GameAPI::BatchServeAds(const TArray<FBatchServeAdInput>& Entries, const FString& Email, const FString& UserName,
							const FString& BrandId, const FServeAdSignalsInput& Signals,
							const TFunction<void(const FBatchServeAdResponse&, bool)>& Callback)
{
	FGraphQLVariables Variables = MakeBatchServeAdVariables(Entries, Email, UserName, BrandId);
	// Batch signals never carry the resolution, even when it is set.
	Variables.AddObject(TEXT("signals"), MakeSignalsObject(Signals, false));
	Api->SendGraphQLRequest<FBatchServeAdResponse>(BatchServeAdWithSignalsDocument, Variables, TEXT("BatchServeAd"),
												   Callback);
}

void GameAPI::BatchServeAds(const TArray<FBatchServeAdInput>& Entries, const FString& Email, const FString& UserName,
							const FString& BrandId, const TFunction<void(const FBatchServeAdResponse&, bool)>& Callback)
{
	const FGraphQLVariables Variables = MakeBatchServeAdVariables(Entries, Email, UserName, BrandId);
	// Uses the document that does not declare $signals.
	Api->SendGraphQLRequest<FBatchServeAdResponse>(BatchServeAdDocument, Variables, TEXT("BatchServeAd"), Callback);
}

void GameAPI::ServeBrandedObject(const FString& BrandedObjectPlacementId, const FString& Email, const FString& UserName,
								 TFunction<void(const FServeBrandedObjectResponse&, bool)> Callback)
{
	FGraphQLVariables Variables;
	Variables.AddString(TEXT("brandedObjectPlacementId"), BrandedObjectPlacementId);
	// Added directly rather than through AddViewer, since there is no brand id to pass.
	AddStringIfNotEmpty(Variables, TEXT("email"), Email);
	AddStringIfNotEmpty(Variables, TEXT("username"), UserName);
	Api->SendGraphQLRequest<FServeBrandedObjectResponse>(ServeBrandedObjectDocument, Variables,
														 TEXT("ServeBrandedObject"), Callback);
}

void GameAPI::BatchServeBrandedObjects(const TArray<FString>& BrandedObjectPlacementIds, const FString& Email,
									   const FString& UserName, const FString& BrandId,
									   const TFunction<void(const FBatchServeBrandedObjectResponse&, bool)>& Callback)
{
	TArray<FBatchServeBrandedObjectInput> Entries;
	for (const FString& PlacementId : BrandedObjectPlacementIds)
	{
		// Repeated placement ids, compared ignoring case, collapse into one entry whose count
		// grows. For example, ids A, b, a give entries A with 2 and b with 1, keeping the first
		// spelling and the order of first appearance. Each lookup scans the entries gathered so
		// far.
		FBatchServeBrandedObjectInput* Entry = Entries.FindByPredicate(
			[&PlacementId](const FBatchServeBrandedObjectInput& Existing)
			{ return Existing.brandedObjectPlacementId.Equals(PlacementId, ESearchCase::IgnoreCase); });
		if (Entry != nullptr)
		{
			++Entry->numberOfBrandedObjects;
			continue;
		}
		FBatchServeBrandedObjectInput Added;
		Added.brandedObjectPlacementId = PlacementId;
		Added.numberOfBrandedObjects = 1;
		Entries.Add(Added);
	}

	TArray<TSharedPtr<FJsonValue>> EntryValues;
	EntryValues.Reserve(Entries.Num());
	for (const FBatchServeBrandedObjectInput& Entry : Entries)
	{
		// Each merged entry becomes brandedObjectPlacementId with numberOfBrandedObjects.
		TSharedRef<FJsonObject> EntryObject = MakeShared<FJsonObject>();
		EntryObject->SetStringField(TEXT("brandedObjectPlacementId"), Entry.brandedObjectPlacementId);
		EntryObject->SetNumberField(TEXT("numberOfBrandedObjects"), Entry.numberOfBrandedObjects);
		EntryValues.Add(MakeObjectValue(EntryObject));
	}

	FGraphQLVariables Variables;
	Variables.AddArray(TEXT("batchServeBrandedObjectInput"), EntryValues);
	// Unlike the single serve, the batch also passes the brand id.
	AddViewer(Variables, Email, UserName, BrandId);
	Api->SendGraphQLRequest<FBatchServeBrandedObjectResponse>(BatchServeBrandedObjectDocument, Variables,
															  TEXT("BatchServeBrandedObject"), Callback);
}
