#pragma once

#include <string>

/**
 * The system's CA store: the file curl trusts by default, which Debian's ca-certificates package provides. Used on
 * the game thread only.
 */
struct FCurlSystemCABundle
{
	/** The store's path; empty when curl names none. */
	static std::string GetPath();

	/** Puts the store at Path instead, for tests that cannot take the real one away; empty restores curl's own. */
	static void SetPathForTests(std::string Path);

	/** The error text for a store that is not there. */
	static std::string DescribeMissing(const std::string& Path);
};
