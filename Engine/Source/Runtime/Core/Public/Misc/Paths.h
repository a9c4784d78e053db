#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** The engine's well-known folders and path utilities. Folders end with '/'. */
class CORE_API FPaths
{
public:
	/**
	 * The project's root folder. The host sets it with SetProjectDir; until then it is the process's working
	 * directory at the first query.
	 */
	static FString ProjectDir();

	/** ProjectDir() + "Content/": where the project's assets live. */
	static FString ProjectContentDir();

	/** ProjectDir() + "Config/": where the project's Default*.ini files live. */
	static FString ProjectConfigDir();

	/** ProjectDir() + "Saved/": where the project writes caches, save games and logs. */
	static FString ProjectSavedDir();

	/**
	 * Host hook of the stand-in (the engine derives the folder from the project file it was started with): makes
	 * InProjectDir the project's root. A relative folder is taken from the working directory; the stored form is
	 * absolute, without "." or ".." parts, and ends with '/'.
	 */
	static void SetProjectDir(const FString& InProjectDir);

	/**
	 * The path made absolute against the process's base folder (the executable's folder), without "." or ".."
	 * parts; an absolute path is only cleaned so.
	 */
	static FString ConvertRelativePathToFull(const FString& InPath);

	/** True when a regular file exists at the path. */
	static bool FileExists(const FString& InPath);

	/** True when a directory exists at the path. */
	static bool DirectoryExists(const FString& InPath);

	/**
	 * Joins the parts left to right, as FString's operator/ does: one '/' goes between two parts unless the left
	 * one ends with '/' or '\' or the right one starts with '/'; an empty part after a non-empty one adds a
	 * trailing '/'. Separators are never removed, so "a/" and "/b" give "a//b".
	 */
	template <typename... PathTypes> static FString Combine(PathTypes&&... InPaths)
	{
		const TCHAR* Paths[] = {GetTCharPtr(InPaths)...};
		return CombineInternal(Paths, static_cast<int32>(sizeof...(PathTypes)));
	}

private:
	static const TCHAR* GetTCharPtr(const TCHAR* Path) { return Path; }
	static const TCHAR* GetTCharPtr(const FString& Path) { return *Path; }

	static FString CombineInternal(const TCHAR** Paths, int32 NumPaths);
};
