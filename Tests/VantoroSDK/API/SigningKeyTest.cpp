/*
 * Checks that a private key the client cannot sign with (an encrypted PKCS#8 key, an encrypted
 * traditional RSA key, or a public key) sends each request unsigned and logs exactly one error
 * naming the reason, and that an encrypted key never prompts for a passphrase on a terminal. The
 * helpers load the fixture key through OpenSSL, re-encode it in the encrypted forms, and decode an
 * Authorization header back to its token text. The parameterized suite reuses FTransportTest's
 * client and fake service. The terminal test forks a child on a pseudo terminal, so a prompt would
 * either show in its output or block the child until the guard kills it.
 */
#include "TransportTestSupport.h"

#include "Misc/Base64.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TransportTest;

namespace
{
using FBioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;
using FKeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Parses the fixture PEM into an OpenSSL key, or returns a null key if parsing fails; the memory
// BIO only reads Pem's buffer, so Pem has to stay alive until the read finishes.
FKeyPtr TestKey()
{
	const std::string Pem = PrivateKeyPem();
	FBioPtr Bio(BIO_new_mem_buf(Pem.data(), static_cast<int>(Pem.size())), &BIO_free);
	return FKeyPtr(PEM_read_bio_PrivateKey(Bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
}

// Runs Write against a fresh memory BIO and returns every byte it wrote; a result other than 1
// records a test failure, but whatever was written is still returned.
std::string Written(const std::function<int(BIO*)>& Write)
{
	FBioPtr Bio(BIO_new(BIO_s_mem()), &BIO_free);
	EXPECT_EQ(Write(Bio.get()), 1);
	char* Data = nullptr;
	// Data points into the BIO's own buffer, so the string copies it before Bio is freed on
	// return.
	const long Length = BIO_get_mem_data(Bio.get(), &Data);
	return std::string(Data, static_cast<size_t>(Length));
}

/** The test key encrypted as PKCS#8 with the passphrase "secret". */
std::string EncryptedPkcs8Pem()
{
	const FKeyPtr Key = TestKey();
	return Written(
		[&](BIO* Bio)
		{ return PEM_write_bio_PKCS8PrivateKey(Bio, Key.get(), EVP_aes_256_cbc(), "secret", 6, nullptr, nullptr); });
}

/** The test key in the traditional RSA form, encrypted: "Proc-Type: 4,ENCRYPTED" in its headers. */
std::string EncryptedTraditionalPem()
{
	const FKeyPtr Key = TestKey();
	return Written(
		[&](BIO* Bio)
		{
			return PEM_write_bio_PrivateKey_traditional(Bio, Key.get(), EVP_aes_128_cbc(),
														reinterpret_cast<const unsigned char*>("secret"), 6, nullptr,
														nullptr);
		});
}

/** The token text inside an Authorization header value. */
std::string TokenText(const std::string& Header)
{
	// Authorization values carry Base64 with '*' in place of '=' padding, so a tail such as "dA**"
	// becomes "dA==" before FBase64::Decode sees it.
	FString Base64 = ToF(Header);
	Base64.ReplaceInline(TEXT("*"), TEXT("="), ESearchCase::CaseSensitive);
	TArray<uint8> Bytes;
	EXPECT_TRUE(FBase64::Decode(Base64, Bytes));
	return std::string(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num()));
}

struct FUnusableKeyCase
{
	const char* Name;
	std::string (*MakePem)();
	const TCHAR* Error;
};

// Each case pairs a PEM maker with the exact error text; both encrypted forms share one message,
// and the public key gets its own.
const FUnusableKeyCase UnusableKeyCases[] = {
	{"EncryptedPkcs8", &EncryptedPkcs8Pem,
	 TEXT("Cannot sign the request: the private key is encrypted, and no passphrase can be given.")},
	{"EncryptedTraditional", &EncryptedTraditionalPem,
	 TEXT("Cannot sign the request: the private key is encrypted, and no passphrase can be given.")},
	{"PublicKey", &PublicKeyPem, TEXT("Cannot sign the request: the PEM block is no private key.")},
};

class UnusableKeyTest : public FTransportTest, public testing::WithParamInterface<FUnusableKeyCase>
{
};

TEST_P(UnusableKeyTest, EachRequestGoesOutUnsignedWithOneErrorThatNamesTheReason)
{
	const std::string Pem = GetParam().MakePem();
	Client.SetPrivateKey(ToF(Pem));
	Service.ScriptAnswer("ServeAd", ReadFixture("ServeAd.json"));
	// Two rounds show that the error is logged again for every request, not only the first time
	// the key is used.
	for (int32 Round = 0; Round < 2; ++Round)
	{
		SCOPED_TRACE(Round);
		// Clearing each round lets OnlyRequest see just this round's request.
		Service.ClearRequests();
		FOutputDeviceCapture Log;
		const FOutcome<FServeAdResponse> Outcome =
			Send<FServeAdResponse>(TEXT("query ServeAd { ServeAd }"), OneString(), TEXT("ServeAd"));
		EXPECT_EQ(Outcome.Calls, 1);

		const TArray<FCapturedLogLine> Lines = Log.GetLines();
		TArray<FString> Errors;
		for (const FCapturedLogLine& Line : Lines)
		{
			// Lower verbosity values are more severe, so this keeps Error and Fatal lines.
			if (Line.Verbosity <= ELogVerbosity::Error)
			{
				Errors.Add(Line.Message);
			}
		}
		ASSERT_EQ(Errors.Num(), 1);
		EXPECT_EQ(Errors[0], GetParam().Error);
		// The failed signature leaves the API key and an empty signature, as for a key that cannot be read.
		EXPECT_EQ(TokenText(OnlyRequest().FindHeader("Authorization")), "test-api-key.");
	}
}

INSTANTIATE_TEST_SUITE_P(Keys, UnusableKeyTest, testing::ValuesIn(UnusableKeyCases),
						 [](const testing::TestParamInfo<FUnusableKeyCase>& Info)
						 { return std::string(Info.param.Name); });

/** What a child process wrote to its controlling terminal, and whether it finished on its own. */
struct FTerminalRun
{
	bool bExited = false;
	std::string Output;
};

/**
 * Runs Body in a child process whose controlling terminal, standard input, output and error are a fresh pseudo
 * terminal, and collects what reaches the terminal. A child still running after the guard is killed.
 */
FTerminalRun RunOnTerminal(const std::function<void()>& Body)
{
	FTerminalRun Run;
	int Master = -1;
	int Slave = -1;
	if (openpty(&Master, &Slave, nullptr, nullptr, nullptr) != 0)
	{
		ADD_FAILURE() << "openpty failed";
		return Run;
	}
	const pid_t Child = fork();
	if (Child == 0)
	{
		close(Master);
		// A new session followed by TIOCSCTTY makes the pseudo terminal the child's controlling
		// terminal, so a prompt that opens the terminal would reach the master side.
		setsid();
		ioctl(Slave, TIOCSCTTY, 0);
		dup2(Slave, STDIN_FILENO);
		dup2(Slave, STDOUT_FILENO);
		dup2(Slave, STDERR_FILENO);
		Body();
		// _exit ends the child without running the exit handlers and stdio flushes it inherited
		// from the test process.
		_exit(0);
	}
	close(Slave);
	const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	// Reads what the terminal holds, waiting up to 100 ms for each chunk, and stops at the first
	// quiet poll or failed read.
	const auto Drain = [&]
	{
		pollfd Poll{Master, POLLIN, 0};
		char Buffer[512];
		while (poll(&Poll, 1, 100) > 0)
		{
			const ssize_t Count = read(Master, Buffer, sizeof(Buffer));
			if (Count <= 0)
			{
				break;
			}
			Run.Output.append(Buffer, static_cast<size_t>(Count));
		}
	};
	int Status = 0;
	// Draining between waitpid checks keeps the pseudo terminal buffer from filling up and
	// stalling a child that is still writing.
	while (!Run.bExited && std::chrono::steady_clock::now() < GiveUp)
	{
		Drain();
		Run.bExited = waitpid(Child, &Status, WNOHANG) == Child;
	}
	if (!Run.bExited)
	{
		// A child still alive after 30 seconds is taken to be waiting for input; SIGKILL ends it
		// and the blocking waitpid reaps it.
		kill(Child, SIGKILL);
		waitpid(Child, &Status, 0);
	}
	Drain();
	close(Master);
	// A killed child never counts, and one that exited counts only with status 0.
	Run.bExited = Run.bExited && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
	return Run;
}

TEST(SigningKeyTerminalTest, AnEncryptedKeyNeverAsksForAPassphraseEvenWithATerminal)
{
	// The client is configured before the fork, so the child signs with its own copy, and only its
	// terminal output reaches the parent.
	API Client;
	Client.SetAPIKey(TEXT("test-api-key"));
	Client.SetPrivateKey(ToF(EncryptedPkcs8Pem()));
	const FTerminalRun Run = RunOnTerminal(
		[&Client]
		{ Client.AuthorizationToken(TEXT("query"), FGraphQLVariables(), TEXT("test-api-key"), FString(), FString()); });
	EXPECT_TRUE(Run.bExited) << "the signature waited for an answer on the terminal:\n" << Run.Output;
	// The absence of "pass phrase" in the output means no prompt was printed, while the error text
	// shows the failure went to the terminal instead.
	EXPECT_EQ(Run.Output.find("pass phrase"), std::string::npos) << Run.Output;
	EXPECT_NE(Run.Output.find("Cannot sign the request: the private key is encrypted"), std::string::npos)
		<< Run.Output;
}
} // namespace
