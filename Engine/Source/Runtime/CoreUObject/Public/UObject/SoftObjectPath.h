#pragma once

#include "CoreMinimal.h"
#include "UObject/NameTypes.h"

class UObject;

/**
 * The path of an object that may not be loaded: "/Package/Path.ObjectName[:SubPath]", or a
 * package alone ("/Game/X/Y"), which loads the object named after the path's last segment.
 */
struct COREUOBJECT_API FSoftObjectPath
{
	FSoftObjectPath() = default;
	FSoftObjectPath(const FString& Path) { SetPath(Path); }
	FSoftObjectPath(const TCHAR* Path) { SetPath(FString(Path)); }
	FSoftObjectPath(const UObject* Object);

	/** Accepts "/Pkg/Path.Object", "/Pkg/Path", "Class'/Pkg/Path.Object'"; anything else (and "None") empties the path. */
	void SetPath(const FString& Path);
	void Reset();

	/** The path as it loads; empty when null. */
	FString ToString() const;
	FString GetAssetPathString() const;
	FName GetLongPackageFName() const { return PackageName; }
	FString GetLongPackageName() const { return PackageName.IsNone() ? FString() : PackageName.ToString(); }
	FString GetAssetName() const { return AssetName.IsNone() ? FString() : AssetName.ToString(); }
	const FString& GetSubPathString() const { return SubPathString; }

	bool IsNull() const { return PackageName.IsNone(); }
	bool IsValid() const { return !IsNull(); }

	/** The object when it is in memory; never loads. */
	UObject* ResolveObject() const;
	/** The object, loaded from its package when needed; null when the path or the asset is bad. */
	UObject* TryLoad() const;

	friend bool operator==(const FSoftObjectPath& Lhs, const FSoftObjectPath& Rhs)
	{
		return Lhs.PackageName == Rhs.PackageName && Lhs.AssetName == Rhs.AssetName && Lhs.SubPathString == Rhs.SubPathString;
	}
	friend uint32 GetTypeHash(const FSoftObjectPath& Path)
	{
		return HashCombine(GetTypeHash(Path.PackageName), GetTypeHash(Path.AssetName));
	}

private:
	FName PackageName;
	FName AssetName;
	FString SubPathString;
};
