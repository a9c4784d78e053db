/*
 * Finds the CA file that curl trusts by default, with a process-wide path that tests can put in
 * its place.
 */
#include "Curl/CurlSystemCABundle.h"

#include <curl/curl.h>

#include <utility>

namespace
{
std::string GPathForTests;
} // namespace

std::string FCurlSystemCABundle::GetPath()
{
	if (!GPathForTests.empty())
	{
		return GPathForTests;
	}
	std::string Path;
	// A throwaway easy handle reports curl's built-in CAINFO; a failed init or no default leaves
	// Path empty.
	if (CURL* Easy = curl_easy_init())
	{
		char* Default = nullptr;
		if (curl_easy_getinfo(Easy, CURLINFO_CAINFO, &Default) == CURLE_OK && Default)
		{
			Path = Default;
		}
		curl_easy_cleanup(Easy);
	}
	return Path;
}

void FCurlSystemCABundle::SetPathForTests(std::string Path)
{
	GPathForTests = std::move(Path);
}

std::string FCurlSystemCABundle::DescribeMissing(const std::string& Path)
{
	return "the system CA bundle " + Path + " is missing (install the ca-certificates package)";
}
