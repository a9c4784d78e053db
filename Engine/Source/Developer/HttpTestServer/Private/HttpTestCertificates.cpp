#include "HttpTestCertificates.h"

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>

namespace
{
struct FBioDeleter
{
	void operator()(BIO* Bio) const { BIO_free(Bio); }
};
struct FKeyDeleter
{
	void operator()(EVP_PKEY* Key) const { EVP_PKEY_free(Key); }
};
struct FCertificateDeleter
{
	void operator()(X509* Certificate) const { X509_free(Certificate); }
};
using FKeyPtr = std::unique_ptr<EVP_PKEY, FKeyDeleter>;
using FCertificatePtr = std::unique_ptr<X509, FCertificateDeleter>;

constexpr long OneHour = 60 * 60;
constexpr long OneDay = 24 * OneHour;

FKeyPtr MakeKey()
{
	FKeyPtr Key(EVP_EC_gen("P-256"));
	check(Key != nullptr);
	return Key;
}

void AddExtension(X509* Certificate, X509* Issuer, int Nid, const char* Value)
{
	X509V3_CTX Context;
	X509V3_set_ctx_nodb(&Context);
	// Issuer and subject are both given so the key identifier extensions can read both
	// certificates' keys; with no config database only inline values work.
	X509V3_set_ctx(&Context, Issuer, Certificate, nullptr, nullptr, 0);
	X509_EXTENSION* Extension = X509V3_EXT_conf_nid(nullptr, &Context, Nid, Value);
	check(Extension != nullptr);
	verify(X509_add_ext(Certificate, Extension, -1) == 1);
	X509_EXTENSION_free(Extension);
}

/** Issuer null makes a self-signed certificate. */
FCertificatePtr MakeCertificate(const char* CommonName, EVP_PKEY* Key, X509* Issuer, EVP_PKEY* IssuerKey)
{
	FCertificatePtr Certificate(X509_new());
	check(Certificate != nullptr);
	X509* Cert = Certificate.get();
	// Version field 2 is X.509 v3, which extensions require.
	verify(X509_set_version(Cert, 2) == 1);

	unsigned char Serial[16];
	verify(RAND_bytes(Serial, sizeof(Serial)) == 1);
	// Clearing the top bit keeps the serial positive within 16 octets when encoded, so no leading
	// zero byte is added.
	Serial[0] &= 0x7F;
	BIGNUM* SerialNumber = BN_bin2bn(Serial, sizeof(Serial), nullptr);
	check(SerialNumber != nullptr);
	verify(BN_to_ASN1_INTEGER(SerialNumber, X509_get_serialNumber(Cert)) != nullptr);
	BN_free(SerialNumber);

	// Starting an hour back lets a peer whose clock lags a little still accept the certificate; it
	// expires one day after creation.
	verify(X509_gmtime_adj(X509_getm_notBefore(Cert), -OneHour) != nullptr);
	verify(X509_gmtime_adj(X509_getm_notAfter(Cert), OneDay) != nullptr);
	verify(X509_set_pubkey(Cert, Key) == 1);

	X509_NAME* Name = X509_get_subject_name(Cert);
	verify(X509_NAME_add_entry_by_txt(Name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Vantoro tests"),
									  -1, -1, 0) == 1);
	verify(X509_NAME_add_entry_by_txt(Name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(CommonName), -1,
									  -1, 0) == 1);
	// A self-signed certificate names itself as issuer and takes its extensions' issuer data from
	// itself.
	X509* Signer = Issuer ? Issuer : Cert;
	verify(X509_set_issuer_name(Cert, X509_get_subject_name(Signer)) == 1);

	AddExtension(Cert, Signer, NID_subject_key_identifier, "hash");
	// The server's authority key identifier needs the authority's subject key identifier, which
	// the authority receives above because Generate builds it first.
	if (Issuer)
	{
		AddExtension(Cert, Signer, NID_authority_key_identifier, "keyid:always");
		AddExtension(Cert, Signer, NID_basic_constraints, "critical,CA:FALSE");
		AddExtension(Cert, Signer, NID_key_usage, "critical,digitalSignature");
		AddExtension(Cert, Signer, NID_ext_key_usage, "serverAuth");
		AddExtension(Cert, Signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
	}
	else
	{
		AddExtension(Cert, Signer, NID_basic_constraints, "critical,CA:TRUE");
		AddExtension(Cert, Signer, NID_key_usage, "critical,keyCertSign,cRLSign");
	}

	// The server certificate is signed with the authority's key, and the authority with its own
	// key.
	verify(X509_sign(Cert, Issuer ? IssuerKey : Key, EVP_sha256()) > 0);
	return Certificate;
}

template <typename WriterType> std::string ToPem(WriterType&& Writer)
{
	std::unique_ptr<BIO, FBioDeleter> Bio(BIO_new(BIO_s_mem()));
	check(Bio != nullptr);
	// Each writer returns 1 on success; the text is copied out before the memory BIO is freed.
	verify(Writer(Bio.get()) == 1);
	char* Data = nullptr;
	const long Length = BIO_get_mem_data(Bio.get(), &Data);
	return std::string(Data, static_cast<size_t>(Length));
}
} // namespace

FHttpTestCertificates FHttpTestCertificates::Generate()
{
	const FKeyPtr AuthorityKey = MakeKey();
	const FCertificatePtr Authority = MakeCertificate("Vantoro Test Authority", AuthorityKey.get(), nullptr, nullptr);
	const FKeyPtr ServerKey = MakeKey();
	const FCertificatePtr Server = MakeCertificate("127.0.0.1", ServerKey.get(), Authority.get(), AuthorityKey.get());

	FHttpTestCertificates Result;
	Result.AuthorityCertificatePem = ToPem([&](BIO* Bio) { return PEM_write_bio_X509(Bio, Authority.get()); });
	Result.ServerCertificatePem = ToPem([&](BIO* Bio) { return PEM_write_bio_X509(Bio, Server.get()); });
	Result.ServerPrivateKeyPem =
		ToPem([&](BIO* Bio)
			  { return PEM_write_bio_PrivateKey(Bio, ServerKey.get(), nullptr, nullptr, 0, nullptr, nullptr); });
	return Result;
}

bool FHttpTestCertificates::WriteAuthorityFile(const std::string& Path) const
{
	// Closing before reading the stream state makes a failed flush count, as well as a failed open
	// or write.
	std::ofstream File(Path, std::ios::binary | std::ios::trunc);
	File << AuthorityCertificatePem;
	File.close();
	return static_cast<bool>(File);
}
