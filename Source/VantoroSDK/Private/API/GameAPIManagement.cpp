/*
 * Builds the input objects for managing ad surfaces, branded-object placements and game spaces,
 * and for searching spaces and content tags, then sends each through the API's GraphQL request.
 * Optional strings and arrays are left out of the input when empty, through
 * SetStringFieldIfNotEmpty and the local SetArrayFieldIfNotEmpty. Enums go out as names read from
 * the engine's reflection data. The upserts, CreateGameSpace, and the ad-surface and placement
 * deletes also pass the operation name as the root field to read the result from.
 */
#include "API/GameAPI.h"

#include "API/API.h"
#include "RequestVariables.h"
#include "UObject/Class.h"

using namespace RequestVariables;

namespace
{
// Selects the stored surface's fields back, its id included.
const TCHAR* const UpsertAdSurfaceDocument =
	TEXT("mutation UpsertAdSurface($input: UpsertAdSurfaceInput!) { UpsertAdSurface(input: $input) { "
		 "adSurfaceId adType resolutionIab interactivity targetingTags brand { brandId description name } "
		 "spaces { gameId name spaceId } emotionalTag contentTags { name taxonomyContentId extension } "
		 "excludedContentTags { name taxonomyContentId extension } } }");

// Selects the stored placement's fields back, its id included.
const TCHAR* const UpsertBrandedObjectPlacementDocument =
	TEXT("mutation UpsertBrandedObjectPlacement($input: UpsertBrandedObjectPlacementInput!) { "
		 "UpsertBrandedObjectPlacement(input: $input) { animation brandedObjectPlacementId height length "
		 "width scale type verticesCount color categories spaces { gameId name spaceId } emotionalTag "
		 "contentTags { extension name taxonomyContentId tier1 tier2 tier3 tier4 } excludedContentTags { "
		 "extension name taxonomyContentId tier1 tier2 tier3 tier4 } } }");

// Returns a scalar with no selection set; the id is a top-level variable, not an input object.
const TCHAR* const DeleteAdSurfaceDocument =
	TEXT("mutation DeleteAdSurface($adSurfaceId: String!) { DeleteAdSurface(adSurfaceId: $adSurfaceId) }");

const TCHAR* const DeleteBrandedObjectPlacementDocument =
	TEXT("mutation DeleteBrandedObjectPlacement($brandedObjectPlacementId: String!) { "
		 "DeleteBrandedObjectPlacement(brandedObjectPlacementId: $brandedObjectPlacementId) }");

// Returns the created space's gameId, spaceId and name.
const TCHAR* const CreateGameSpaceDocument =
	TEXT("mutation CreateGameSpace($input: CreateGameSpaceInput!) { CreateGameSpace(input: $input) { "
		 "gameId spaceId name } }");

const TCHAR* const DeleteGameSpaceDocument =
	TEXT("mutation DeleteGameSpace($spaceId: String!) { DeleteGameSpace(spaceId: $spaceId) }");

const TCHAR* const GameSpaceSearchDocument =
	TEXT("query GameSpaceSearch($input: GameSpaceSearchInput!) { GameSpaceSearch(input: $input) { items { "
		 "gameId spaceId name } nextToken }}");

const TCHAR* const ContentSearchDocument =
	TEXT("query ContentSearch($input: ContentSearchInput!) { ContentSearch(input: $input){ items { "
		 "extension name taxonomyContentId tier1 tier2 tier3 tier4 } } }");

/** The service knows a content tag by its taxonomy id alone. */
TArray<TSharedPtr<FJsonValue>> MakeContentTagArray(const TArray<FContent>& Tags)
{
	// Tags keep only their taxonomy id; name, extension and tiers are dropped. An empty list gives
	// an empty array, which SetArrayFieldIfNotEmpty then leaves out.
	TArray<TSharedPtr<FJsonValue>> Values;
	Values.Reserve(Tags.Num());
	for (const FContent& Tag : Tags)
	{
		TSharedRef<FJsonObject> TagObject = MakeShared<FJsonObject>();
		TagObject->SetStringField(TEXT("taxonomyContentId"), Tag.taxonomyContentId);
		Values.Add(MakeObjectValue(TagObject));
	}
	return Values;
}

void SetArrayFieldIfNotEmpty(FJsonObject& Object, const TCHAR* Name, const TArray<TSharedPtr<FJsonValue>>& Values)
{
	// An empty array leaves the key out rather than sending [].
	if (Values.Num() > 0)
	{
		Object.SetArrayField(Name, Values);
	}
}

/** The enumerator's name without the enumeration's: INTERACTIVE or STATIC. */
FString InteractivityName(EVantAdInteractivity Interactivity)
{
	const FString FullName =
		StaticEnum<EVantAdInteractivity>()->GetNameByValue(static_cast<int64>(Interactivity)).ToString();
	FString ShortName;
	// Splitting at the first "::" keeps the part after it, so EVantAdInteractivity::STATIC becomes
	// STATIC. A name with no "::" makes Split fail and leaves ShortName empty, so an empty string
	// is sent.
	FullName.Split(TEXT("::"), nullptr, &ShortName, ESearchCase::CaseSensitive, ESearchDir::FromStart);
	return ShortName;
}

FString EmotionalTagName(EEmotionalTag EmotionalTag)
{
	// Uses the display name, which UMETA DisplayName metadata sets when present, so the value sent
	// follows that metadata rather than the enumerator identifier.
	return StaticEnum<EEmotionalTag>()->GetDisplayNameTextByValue(static_cast<int64>(EmotionalTag)).ToString();
}
} // namespace

void GameAPI::UpsertAdSurface(const FUpsertAdSurfaceInput& Input,
							  const TFunction<void(const FUpsertAdSurfaceResponse&, bool)>& Callback)
{
	// adType, interactivity and emotionalTag are always set, even when empty. The id, resolution,
	// space ids, tags and size limits are omitted when empty.
	TSharedRef<FJsonObject> InputObject = MakeShared<FJsonObject>();
	SetStringFieldIfNotEmpty(*InputObject, TEXT("adSurfaceId"), Input.AdSurfaceId);
	InputObject->SetStringField(TEXT("adType"), Input.AdType);
	SetStringFieldIfNotEmpty(*InputObject, TEXT("resolutionIab"), Input.ResolutionIab);
	InputObject->SetStringField(TEXT("interactivity"), InteractivityName(Input.Interactivity));
	InputObject->SetStringField(TEXT("emotionalTag"), EmotionalTagName(Input.EmotionalTag));
	// The brand goes only when it has a name, and then with all four of its fields, empty ones
	// included.
	if (!Input.Brand.name.IsEmpty())
	{
		TSharedRef<FJsonObject> BrandObject = MakeShared<FJsonObject>();
		BrandObject->SetStringField(TEXT("brandId"), Input.Brand.brandId);
		BrandObject->SetStringField(TEXT("description"), Input.Brand.description);
		BrandObject->SetStringField(TEXT("name"), Input.Brand.name);
		BrandObject->SetStringField(TEXT("website"), Input.Brand.website);
		InputObject->SetObjectField(TEXT("brand"), BrandObject);
	}
	// MakeStringArray turns each id into a JSON string; no ids means no spacesIds key.
	SetArrayFieldIfNotEmpty(*InputObject, TEXT("spacesIds"), MakeStringArray(Input.SpacesIds));
	SetArrayFieldIfNotEmpty(*InputObject, TEXT("contentTags"), MakeContentTagArray(Input.ContentTags));
	SetArrayFieldIfNotEmpty(*InputObject, TEXT("excludedContentTags"), MakeContentTagArray(Input.ExcludedContentTags));
	if (Input.TargetingTags.Num() > 0)
	{
		// One member, set once per tag: the service receives the last tag only.
		TSharedRef<FJsonObject> TargetingObject = MakeShared<FJsonObject>();
		for (const FString& Tag : Input.TargetingTags)
		{
			TargetingObject->SetStringField(TEXT("targetingTags"), Tag);
		}
		InputObject->SetObjectField(TEXT("targetingTags"), TargetingObject);
	}
	// The size limits are sent as strings.
	SetStringFieldIfNotEmpty(*InputObject, TEXT("maxWidth"), Input.maxWidth);
	SetStringFieldIfNotEmpty(*InputObject, TEXT("maxHeight"), Input.maxHeight);

	FGraphQLVariables Variables;
	Variables.AddObject(TEXT("input"), InputObject);
	// Reads the result from the UpsertAdSurface root field of the answer.
	Api->SendGraphQLRequest<FUpsertAdSurfaceResponse>(UpsertAdSurfaceDocument, Variables, TEXT("UpsertAdSurface"),
													  TEXT("UpsertAdSurface"), Callback);
}

void GameAPI::UpsertBrandedObjectPlacement(
	const FUpsertBrandedObjectPlacementInput& Input,
	const TFunction<void(const FUpsertBrandedObjectPlacementResponse&, bool)>& Callback)
{
	TSharedRef<FJsonObject> InputObject = MakeShared<FJsonObject>();
	SetStringFieldIfNotEmpty(*InputObject, TEXT("animation"), Input.animation);
	SetStringFieldIfNotEmpty(*InputObject, TEXT("brandedObjectPlacementId"), Input.brandedObjectPlacementId);
	// A three-dimensional placement is sized by its box; every other kind by its IAB resolution.
	if (Input.type.Equals(TEXT("THREE_D"), ESearchCase::IgnoreCase))
	{
		// The match ignores case, so three_d counts too. SanitizeFloat keeps at least one decimal
		// digit: a height of 2 goes out as "2.0", and 2.5 as "2.5".
		InputObject->SetStringField(TEXT("height"), FString::SanitizeFloat(Input.height));
		InputObject->SetStringField(TEXT("length"), FString::SanitizeFloat(Input.length));
		InputObject->SetStringField(TEXT("width"), FString::SanitizeFloat(Input.width));
	}
	else
	{
		// Any other type, empty included, lands here, and the resolution is set even when empty.
		InputObject->SetStringField(TEXT("resolutionIab"), Input.resolutionIab);
	}
	InputObject->SetStringField(TEXT("emotionalTag"), EmotionalTagName(Input.EmotionalTag));
	// Scale is always sent; for example, 1 becomes "1.0".
	InputObject->SetStringField(TEXT("scale"), FString::SanitizeFloat(Input.scale));
	// An empty type is left out, even though it has already chosen the resolution branch above.
	SetStringFieldIfNotEmpty(*InputObject, TEXT("type"), Input.type);
	FString VerticesCount;
	VerticesCount.AppendInt(Input.verticesCount);
	// Always sent as a decimal string, 0 included: 1200 becomes "1200".
	InputObject->SetStringField(TEXT("verticesCount"), VerticesCount);
	SetStringFieldIfNotEmpty(*InputObject, TEXT("color"), Input.color);
	SetArrayFieldIfNotEmpty(*InputObject, TEXT("spacesIds"), MakeStringArray(Input.SpacesIds));
	SetArrayFieldIfNotEmpty(*InputObject, TEXT("contentTags"), MakeContentTagArray(Input.contentTags));
	SetArrayFieldIfNotEmpty(*InputObject, TEXT("excludedContentTags"), MakeContentTagArray(Input.excludedContentTags));
	// gameId is optional here, unlike in CreateGameSpace, which always sends it.
	SetStringFieldIfNotEmpty(*InputObject, TEXT("gameId"), Input.gameId);

	FGraphQLVariables Variables;
	Variables.AddObject(TEXT("input"), InputObject);
	Api->SendGraphQLRequest<FUpsertBrandedObjectPlacementResponse>(UpsertBrandedObjectPlacementDocument, Variables,
																   TEXT("UpsertBrandedObjectPlacement"),
																   TEXT("UpsertBrandedObjectPlacement"), Callback);
}

void GameAPI::DeleteAdSurface(const FString& AdSurfaceId,
							  const TFunction<void(const FAdSurfaceDeleteResponse&, bool)>& Callback)
{
	FGraphQLVariables Variables;
	// The id is a top-level variable; the mutation returns a scalar.
	Variables.AddString(TEXT("adSurfaceId"), AdSurfaceId);
	Api->SendGraphQLRequest<FAdSurfaceDeleteResponse>(DeleteAdSurfaceDocument, Variables, TEXT("DeleteAdSurface"),
													  TEXT("DeleteAdSurface"), Callback);
}

void GameAPI::DeleteBrandedObjectPlacement(
	const FString& BrandedObjectPlacementId,
	const TFunction<void(const FBrandedObjectPlacementDeleteResponse&, bool)>& Callback)
{
	FGraphQLVariables Variables;
	Variables.AddString(TEXT("brandedObjectPlacementId"), BrandedObjectPlacementId);
	Api->SendGraphQLRequest<FBrandedObjectPlacementDeleteResponse>(DeleteBrandedObjectPlacementDocument, Variables,
																   TEXT("DeleteBrandedObjectPlacement"),
																   TEXT("DeleteBrandedObjectPlacement"), Callback);
}

void GameAPI::CreateGameSpace(const FCreateGameSpaceInput& Input,
							  const TFunction<void(const FGameSpaceResponse&, bool)>& Callback)
{
	TSharedRef<FJsonObject> InputObject = MakeShared<FJsonObject>();
	// gameId and name are always sent; the two link ids go only when non-empty.
	InputObject->SetStringField(TEXT("gameId"), Input.gameId);
	InputObject->SetStringField(TEXT("name"), Input.name);
	SetStringFieldIfNotEmpty(*InputObject, TEXT("adSurfaceId"), Input.adSurfaceId);
	SetStringFieldIfNotEmpty(*InputObject, TEXT("brandedObjectPlacementId"), Input.brandedObjectPlacementId);

	FGraphQLVariables Variables;
	Variables.AddObject(TEXT("input"), InputObject);
	Api->SendGraphQLRequest<FGameSpaceResponse>(CreateGameSpaceDocument, Variables, TEXT("CreateGameSpace"),
												TEXT("CreateGameSpace"), Callback);
}

void GameAPI::DeleteGameSpace(const FString& SpaceId,
							  const TFunction<void(const FDeleteGameSpaceResponse&, bool)>& Callback)
{
	FGraphQLVariables Variables;
	Variables.AddString(TEXT("spaceId"), SpaceId);
	// Unlike the other deletes, no separate root field is passed.
	Api->SendGraphQLRequest<FDeleteGameSpaceResponse>(DeleteGameSpaceDocument, Variables, TEXT("DeleteGameSpace"),
													  Callback);
}

void GameAPI::GameSpaceSearch(const FString& SearchTerm, const FString& GameId,
							  const TFunction<void(const FGameSpaceSearchResponse&, bool)>& Callback)
{
	TSharedRef<FJsonObject> InputObject = MakeShared<FJsonObject>();
	// The term is always sent, even when empty; gameId goes only when non-empty.
	InputObject->SetStringField(TEXT("gameSpaceSearchTerm"), SearchTerm);
	SetStringFieldIfNotEmpty(*InputObject, TEXT("gameId"), GameId);

	FGraphQLVariables Variables;
	Variables.AddObject(TEXT("input"), InputObject);
	Api->SendGraphQLRequest<FGameSpaceSearchResponse>(GameSpaceSearchDocument, Variables, TEXT("GameSpaceSearch"),
													  Callback);
}

void GameAPI::ContentSearch(const FString& SearchTerm, TFunction<void(const FContentSearchResponse&, bool)> Callback)
{
	TSharedRef<FJsonObject> InputObject = MakeShared<FJsonObject>();
	// Only the term is sent, and the document selects no paging token.
	InputObject->SetStringField(TEXT("contentSearchTerm"), SearchTerm);

	FGraphQLVariables Variables;
	Variables.AddObject(TEXT("input"), InputObject);
	Api->SendGraphQLRequest<FContentSearchResponse>(ContentSearchDocument, Variables, TEXT("ContentSearch"), Callback);
}
