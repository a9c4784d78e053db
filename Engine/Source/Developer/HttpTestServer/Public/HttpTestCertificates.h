#pragma once

#include "CoreTypes.h"

#include <string>

/**
 * A throw-away certificate authority and a server certificate it signed for 127.0.0.1 and localhost,
 * made fresh for a test run so that no key material is ever kept in the tree. All texts are PEM.
 */
struct HTTPTESTSERVER_API FHttpTestCertificates
{
	std::string AuthorityCertificatePem;
	std::string ServerCertificatePem;
	std::string ServerPrivateKeyPem;

	/** Makes a new authority and server certificate, valid from an hour ago for a day. Checks on failure. */
	static FHttpTestCertificates Generate();

	/** Writes the authority's certificate to Path, for a client's trust store. */
	bool WriteAuthorityFile(const std::string& Path) const;
};
