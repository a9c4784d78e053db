/*
 * Parses a soft reference and stores it as a package name, an asset name and a sub-object path,
 * then resolves it to an object by lookup or by load. FSoftObjectPtr pairs such a path with a weak
 * pointer that caches whatever the path last resolved to. Get searches again only when the cached
 * object is gone, and LoadSynchronous loads as a last resort.
 */
#include "UObject/SoftObjectPath.h"

#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UObjectGlobals.h"

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
{
	if (Object)
	{
		SetPath(Object->GetPathName());
	}
}

// Clears first, so any rejected input leaves a null path. A quoted form keeps only the text
// between the first quote and the final one. The rest splits at the first '.' into package and
// asset, and the asset splits at its first ':' into the sub-path: "Type'/Game/A.B:C'" gives
// package "/Game/A", asset "B" and sub-path "C". Text that is empty, "None" or not rooted at '/'
// is rejected. So is a one-character package, a package ending in '/', or a trailing dot.
void FSoftObjectPath::SetPath(const FString& InPath)
{
	Reset();
	FString Path = InPath.TrimStartAndEnd();
	int32 Quote = INDEX_NONE;
	if (Path.EndsWith(TEXT("'")) && Path.FindChar(TEXT('\''), Quote) && Quote < Path.Len() - 1)
	{
		Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
	}
	if (Path.IsEmpty() || Path == TEXT("None") || !Path.StartsWith(TEXT("/")))
	{
		return;
	}
	FString PackagePart = Path;
	FString AssetPart;
	int32 Dot = INDEX_NONE;
	if (Path.FindChar(TEXT('.'), Dot))
	{
		PackagePart = Path.Left(Dot);
		AssetPart = Path.RightChop(Dot + 1);
	}
	FString SubPart;
	int32 Colon = INDEX_NONE;
	if (AssetPart.FindChar(TEXT(':'), Colon))
	{
		SubPart = AssetPart.RightChop(Colon + 1);
		AssetPart = AssetPart.Left(Colon);
	}
	if (PackagePart.Len() < 2 || PackagePart.EndsWith(TEXT("/")) || (Dot != INDEX_NONE && AssetPart.IsEmpty()))
	{
		return;
	}
	PackageName = FName(PackagePart);
	if (!AssetPart.IsEmpty())
	{
		AssetName = FName(AssetPart);
	}
	SubPathString = SubPart;
}

void FSoftObjectPath::Reset()
{
	PackageName = FName();
	AssetName = FName();
	SubPathString.Empty();
}

FString FSoftObjectPath::GetAssetPathString() const
{
	if (IsNull())
	{
		return FString();
	}
	return AssetName.IsNone() ? PackageName.ToString() : PackageName.ToString() + TEXT(".") + AssetName.ToString();
}

FString FSoftObjectPath::ToString() const
{
	FString Result = GetAssetPathString();
	if (!SubPathString.IsEmpty())
	{
		Result += TEXT(":") + SubPathString;
	}
	return Result;
}

// Only finds objects already in memory. With no asset name, the last package segment is used as
// the asset, so "/Game/Props/Chair" is looked up as "/Game/Props/Chair.Chair".
UObject* FSoftObjectPath::ResolveObject() const
{
	if (IsNull())
	{
		return nullptr;
	}
	const FString PackagePart = PackageName.ToString();
	FString Path = ToString();
	if (AssetName.IsNone())
	{
		int32 Slash = INDEX_NONE;
		PackagePart.FindLastChar(TEXT('/'), Slash);
		Path = PackagePart + TEXT(".") + PackagePart.RightChop(Slash + 1);
	}
	return StaticFindObject(nullptr, nullptr, *Path);
}

// Loads using the full string, sub-path included; a null path yields null without any load.
UObject* FSoftObjectPath::TryLoad() const
{
	return IsNull() ? nullptr : StaticLoadObject(nullptr, nullptr, *ToString());
}

FSoftObjectPtr::FSoftObjectPtr(const UObject* Object)
{
	*this = Object;
}

FSoftObjectPtr& FSoftObjectPtr::operator=(const UObject* Object)
{
	Path = FSoftObjectPath(Object);
	WeakPtr = Object;
	return *this;
}

// Drops the cached object, since it belonged to the previous path.
FSoftObjectPtr& FSoftObjectPtr::operator=(const FSoftObjectPath& InPath)
{
	Path = InPath;
	WeakPtr.Reset();
	return *this;
}

// Stores each lookup result in WeakPtr, null included, so this const method writes the cache.
UObject* FSoftObjectPtr::Get() const
{
	if (UObject* Object = WeakPtr.Get())
	{
		return Object;
	}
	UObject* Resolved = Path.ResolveObject();
	WeakPtr = Resolved;
	return Resolved;
}

UObject* FSoftObjectPtr::LoadSynchronous() const
{
	if (UObject* Object = Get())
	{
		return Object;
	}
	UObject* Loaded = Path.TryLoad();
	WeakPtr = Loaded;
	return Loaded;
}

void FSoftObjectPtr::Reset()
{
	Path.Reset();
	WeakPtr.Reset();
}
