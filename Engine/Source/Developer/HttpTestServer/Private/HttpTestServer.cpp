#include "HttpTestServer.h"

#include "HttpTestConnection.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <thread>

namespace
{
// Serve drops a connection that sends no new request within this time.
constexpr std::chrono::milliseconds KeepAliveTimeout{2000};
// The request with this count is processed with close-after set, so httplib ends the connection
// after answering it.
constexpr int32 MaxRequestsPerConnection = 1000;
// Each connection holds one worker for as long as Serve loops on it, so this bounds how many
// connections are served at once.
constexpr size_t WorkerThreads = 64;
// Bytes per write when a body is streamed without a byte pause.
constexpr size_t BodyPiece = 64 * 1024;

// Set by Serve only around ProcessRequest, so Handle, which runs inside that call on the same
// thread, can reach its connection; null at any other time.
thread_local FHttpTestConnection* GCurrentConnection = nullptr;

bool EqualsIgnoreCase(const std::string& A, const std::string& B)
{
	return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(),
											  [](char X, char Y) {
												  return std::tolower(static_cast<unsigned char>(X)) ==
														 std::tolower(static_cast<unsigned char>(Y));
											  });
}

// Trims only spaces and tabs, so " a b\t" gives "a b"; a blank or empty text gives an empty
// string.
std::string TrimWhitespace(const std::string& Text)
{
	const size_t First = Text.find_first_not_of(" \t");
	if (First == std::string::npos)
	{
		return std::string();
	}
	return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

/** The header fields of the request head at the start of Raw, which httplib has already accepted. */
std::vector<FHttpTestHeader> ReadHeaderFields(const std::string& Raw)
{
	std::vector<FHttpTestHeader> Headers;
	const size_t HeadEnd = Raw.find("\r\n\r\n");
	size_t LineStart = Raw.find("\r\n");
	// The first CRLF ends the request line, and each step reads one line up to the blank line. For
	// "GET / HTTP/1.1\r\nHost: a\r\n\r\n", LineStart 14 becomes 16, the line "Host: a" yields
	// {Host, a}, and LineStart 23 equals HeadEnd, which ends the loop. Lines without a colon are
	// skipped, names stay untrimmed, and duplicates stay in order.
	while (LineStart != std::string::npos && HeadEnd != std::string::npos && LineStart < HeadEnd)
	{
		LineStart += 2;
		const size_t LineEnd = Raw.find("\r\n", LineStart);
		const std::string Line = Raw.substr(LineStart, LineEnd - LineStart);
		const size_t Colon = Line.find(':');
		if (Colon != std::string::npos)
		{
			Headers.push_back({Line.substr(0, Colon), TrimWhitespace(Line.substr(Colon + 1))});
		}
		LineStart = LineEnd;
	}
	return Headers;
}

/** httplib's Server with our own connection handling, so raw bytes and faults are in reach. */
class FHttpTestListener final : public httplib::Server
{
public:
	explicit FHttpTestListener(std::function<void(socket_t)> InServeConnection)
		: ServeConnection(std::move(InServeConnection))
	{
	}

	/** httplib listens with a backlog of five, which drops connection attempts of a burst of clients. */
	void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

	bool ProcessRequest(httplib::Stream& Stream, bool bCloseAfter, bool& bConnectionClosed)
	{
		return process_request(Stream, bCloseAfter, bConnectionClosed, [](httplib::Request&) {});
	}

private:
	// httplib calls this for each accepted socket, and Serve then owns the whole connection.
	bool process_and_close_socket(socket_t Socket) override
	{
		ServeConnection(Socket);
		return true;
	}

	std::function<void(socket_t)> ServeConnection;
};

struct FTlsContextDeleter
{
	void operator()(SSL_CTX* Context) const { SSL_CTX_free(Context); }
};

// The caller owns the returned context. check and verify abort on unreadable PEM, a key that does
// not match the certificate, or any refused setting. The SSL_CTX_use_* calls keep their own
// references, so the parsed objects are freed immediately.
SSL_CTX* MakeTlsContext(const FHttpTestCertificates& Certificates)
{
	SSL_CTX* Context = SSL_CTX_new(TLS_server_method());
	check(Context != nullptr);
	verify(SSL_CTX_set_min_proto_version(Context, TLS1_2_VERSION) == 1);

	BIO* CertificateBio = BIO_new_mem_buf(Certificates.ServerCertificatePem.data(),
										  static_cast<int>(Certificates.ServerCertificatePem.size()));
	X509* Certificate = PEM_read_bio_X509(CertificateBio, nullptr, nullptr, nullptr);
	BIO_free(CertificateBio);
	check(Certificate != nullptr);
	verify(SSL_CTX_use_certificate(Context, Certificate) == 1);
	X509_free(Certificate);

	BIO* KeyBio = BIO_new_mem_buf(Certificates.ServerPrivateKeyPem.data(),
								  static_cast<int>(Certificates.ServerPrivateKeyPem.size()));
	EVP_PKEY* Key = PEM_read_bio_PrivateKey(KeyBio, nullptr, nullptr, nullptr);
	BIO_free(KeyBio);
	check(Key != nullptr);
	verify(SSL_CTX_use_PrivateKey(Context, Key) == 1);
	EVP_PKEY_free(Key);
	verify(SSL_CTX_check_private_key(Context) == 1);
	return Context;
}

// Makes the SIGPIPE setting happen once per process, however many servers are made.
std::once_flag GIgnoreBrokenPipes;
} // namespace

std::string FindHttpTestHeader(const std::vector<FHttpTestHeader>& Headers, const std::string& Name)
{
	for (const FHttpTestHeader& Header : Headers)
	{
		if (EqualsIgnoreCase(Header.Name, Name))
		{
			return Header.Value;
		}
	}
	return std::string();
}

int32 CountHttpTestHeader(const std::vector<FHttpTestHeader>& Headers, const std::string& Name)
{
	return static_cast<int32>(std::count_if(Headers.begin(), Headers.end(),
											[&Name](const FHttpTestHeader& Header)
											{ return EqualsIgnoreCase(Header.Name, Name); }));
}

struct FHttpTestServer::FImpl
{
	std::unique_ptr<SSL_CTX, FTlsContextDeleter> TlsContext;
	// Read without the lock by body writers and wait predicates; it is set under Mutex so a waiter
	// cannot miss the notify between its check and its sleep.
	std::atomic<bool> bStopping{false};
	FHttpTestListener Listener{[this](socket_t Socket) { Serve(Socket); }};
	std::thread ListenThread;
	uint16 Port = 0;

	// Guards Requests, Routes, Fallback and bStopped, and is the lock that StopSignal waits on.
	mutable std::mutex Mutex;
	std::condition_variable StopSignal;
	std::vector<FRecordedHttpRequest> Requests;
	std::map<std::string, FHttpTestHandler> Routes;
	FHttpTestHandler Fallback;
	bool bStopped = false;

	// A null context means plain HTTP; GetBaseUrl picks the scheme from it.
	explicit FImpl(SSL_CTX* InTlsContext) : TlsContext(InTlsContext)
	{
		// OpenSSL writes to sockets with plain write(), which raises SIGPIPE when a client has gone.
		std::call_once(GIgnoreBrokenPipes, [] { std::signal(SIGPIPE, SIG_IGN); });

		Listener.new_task_queue = [] { return new httplib::ThreadPool(WorkerThreads); };
		const httplib::Server::Handler Handler = [this](const httplib::Request& Request, httplib::Response& Response)
		{ Handle(Request, Response); };
		// Every path with these six methods reaches Handle, which routes by exact path itself; no
		// other method is registered.
		Listener.Get(".*", Handler)
			.Post(".*", Handler)
			.Put(".*", Handler)
			.Patch(".*", Handler)
			.Delete(".*", Handler)
			.Options(".*", Handler);

		// Picks a free port; check aborts if no port could be bound.
		const int BoundPort = Listener.bind_to_any_port("127.0.0.1");
		check(BoundPort > 0);
		Port = static_cast<uint16>(BoundPort);
		Listener.WidenBacklog();
		ListenThread = std::thread([this] { Listener.listen_after_bind(); });
		// stop() is ignored until the accept loop runs.
		while (!Listener.is_running())
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}

	~FImpl() { Stop(); }

	// Only the first call does anything, so both an explicit Stop and the destructor are harmless.
	// Flags are set before the listener stops, so delayed handlers and paced writers return and
	// their workers can finish.
	void Stop()
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			if (bStopped)
			{
				return;
			}
			bStopped = true;
			bStopping = true;
		}
		StopSignal.notify_all();
		Listener.stop();
		ListenThread.join();
	}

	void Serve(socket_t Socket)
	{
		// If Open fails, nothing is read from the socket.
		FHttpTestConnection Connection(Socket, TlsContext.get(), bStopping);
		if (!Connection.Open())
		{
			return;
		}
		// Counting from 1 makes the MaxRequestsPerConnection-th request the one sent with
		// close-after.
		for (int32 Count = 1; Count <= MaxRequestsPerConnection; ++Count)
		{
			if (!Connection.WaitForRequest(KeepAliveTimeout))
			{
				return;
			}
			Connection.BeginRequest();
			bool bConnectionClosed = false;
			GCurrentConnection = &Connection;
			const bool bHandled =
				Listener.ProcessRequest(Connection, Count == MaxRequestsPerConnection, bConnectionClosed);
			GCurrentConnection = nullptr;
			// Ends on a parse or write failure, on httplib closing, or when a staged fault has set
			// a non-Normal end.
			if (!bHandled || bConnectionClosed || Connection.GetEnd() != EHttpTestConnectionEnd::Normal)
			{
				return;
			}
		}
	}

	void Handle(const httplib::Request& Request, httplib::Response& Response)
	{
		FHttpTestConnection& Connection = *GCurrentConnection;

		FRecordedHttpRequest Record;
		Record.Method = Request.method;
		Record.Target = Request.target;
		Record.Path = Request.path;
		// Headers come from the consumed bytes rather than httplib's parsed map, so their spelling
		// and arrival order are kept.
		Record.Headers = ReadHeaderFields(Connection.GetConsumed());
		Record.Body = Request.body;
		Record.bSecure = Connection.IsSecure();

		FHttpTestHandler Handler;
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			// The record is stored before the handler runs, and the handler is copied out so that
			// it runs unlocked and may itself call Route or GetRequests.
			Requests.push_back(Record);
			const auto Found = Routes.find(Record.Path);
			Handler = Found != Routes.end() ? Found->second : Fallback;
		}
		// A path with no route and no fallback gets a plain 404.
		const FHttpTestResponse Answer = Handler ? Handler(Record) : FHttpTestResponse::Text(404, "No route.\n");

		if (Answer.Delay.count() > 0)
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			// A stop during the delay ends the request without an answer and closes the
			// connection.
			if (StopSignal.wait_for(Lock, Answer.Delay, [this] { return bStopping.load(); }))
			{
				Connection.SwallowWrites();
				Connection.SetEnd(EHttpTestConnectionEnd::Close);
				return;
			}
		}

		switch (Answer.Fault)
		{
			case EHttpTestFault::None:
				break;
			case EHttpTestFault::DropConnection:
				Connection.SwallowWrites();
				Connection.SetEnd(EHttpTestConnectionEnd::Close);
				return;
			case EHttpTestFault::ResetMidBody:
			{
				// Built by hand with reason "Test" and no default Content-Type. A 10-byte Body
				// announces Content-Length 10 and sends 5 bytes before the reset.
				std::string Head = "HTTP/1.1 " + std::to_string(Answer.Status) + " Test\r\n";
				for (const FHttpTestHeader& Header : Answer.Headers)
				{
					Head += Header.Name + ": " + Header.Value + "\r\n";
				}
				Head += "Content-Length: " + std::to_string(Answer.Body.size()) + "\r\n\r\n";
				Connection.SendRaw(Head + Answer.Body.substr(0, Answer.Body.size() / 2));
				Connection.SwallowWrites();
				Connection.SetEnd(EHttpTestConnectionEnd::Reset);
				return;
			}
			case EHttpTestFault::RawReply:
				Connection.SendRaw(Answer.RawReply);
				Connection.SwallowWrites();
				Connection.SetEnd(EHttpTestConnectionEnd::Close);
				return;
		}

		Response.status = Answer.Status;
		std::string ContentType = "text/plain; charset=utf-8";
		for (const FHttpTestHeader& Header : Answer.Headers)
		{
			if (EqualsIgnoreCase(Header.Name, "Content-Type"))
			{
				ContentType = Header.Value;
			}
			else
			{
				Response.set_header(Header.Name, Header.Value);
			}
		}

		const bool bGenerated = Answer.GeneratedBodyBytes > 0;
		const size_t Total = bGenerated ? static_cast<size_t>(Answer.GeneratedBodyBytes) : Answer.Body.size();
		const std::chrono::milliseconds BytePause = Answer.BytePause;
		// This path is taken for a plain body sent whole; 204 and 304 never get a body, whatever
		// Body holds.
		if (!bGenerated && !Answer.bChunked && BytePause.count() == 0)
		{
			if (Answer.Status != 204 && Answer.Status != 304)
			{
				Response.set_content(Answer.Body, ContentType);
			}
			return;
		}

		// Filler or the scripted body, in pieces, so huge bodies never sit in memory whole.
		const std::string Body = bGenerated ? std::string() : Answer.Body;
		const auto WritePiece = [this, Body, bGenerated, Total, BytePause](size_t Offset, httplib::DataSink& Sink)
		{
			if (BytePause.count() > 0)
			{
				std::unique_lock<std::mutex> Lock(Mutex);
				if (StopSignal.wait_for(Lock, BytePause, [this] { return bStopping.load(); }))
				{
					// Returning false makes httplib abort the body, so a stop cuts a paced body
					// short.
					return false;
				}
			}
			if (bStopping.load())
			{
				return false;
			}
			// With a pause, each call writes one byte; otherwise it writes up to BodyPiece. A
			// 100000-byte body goes out as 65536 and then 34464 bytes.
			const size_t Count = BytePause.count() > 0 ? size_t{1} : std::min(BodyPiece, Total - Offset);
			if (bGenerated)
			{
				const std::string Filler(Count, 'x');
				return Sink.write(Filler.data(), Count);
			}
			return Sink.write(Body.data() + Offset, Count);
		};
		if (Answer.bChunked)
		{
			Response.set_chunked_content_provider(ContentType,
												  [WritePiece, Total](size_t Offset, httplib::DataSink& Sink)
												  {
													  // A chunked body has no length, so the provider must
													  // signal the end itself; with a Total of 0 it ends
													  // at once.
													  if (Offset >= Total)
													  {
														  Sink.done();
														  return true;
													  }
													  return WritePiece(Offset, Sink);
												  });
		}
		else
		{
			// A provider with a known length makes httplib announce Content-Length Total.
			Response.set_content_provider(Total, ContentType,
										  [WritePiece](size_t Offset, size_t, httplib::DataSink& Sink)
										  { return WritePiece(Offset, Sink); });
		}
	}
};

FHttpTestServer::FHttpTestServer() : Impl(std::make_unique<FImpl>(nullptr)) {}

FHttpTestServer::FHttpTestServer(const FHttpTestCertificates& Certificates)
	: Impl(std::make_unique<FImpl>(MakeTlsContext(Certificates)))
{
}

FHttpTestServer::~FHttpTestServer() = default;

uint16 FHttpTestServer::GetPort() const
{
	return Impl->Port;
}

std::string FHttpTestServer::GetBaseUrl() const
{
	return std::string(Impl->TlsContext ? "https" : "http") + "://127.0.0.1:" + std::to_string(Impl->Port);
}

std::string FHttpTestServer::GetUrl(const std::string& Path) const
{
	return GetBaseUrl() + Path;
}

void FHttpTestServer::Route(const std::string& Path, FHttpTestHandler Handler)
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	// Matched exactly against the decoded path without its query; a second call for the same path
	// replaces the first handler.
	Impl->Routes[Path] = std::move(Handler);
}

void FHttpTestServer::SetFallback(FHttpTestHandler Handler)
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	Impl->Fallback = std::move(Handler);
}

std::vector<FRecordedHttpRequest> FHttpTestServer::GetRequests() const
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	// Returns a copy, so callers read it without holding the lock.
	return Impl->Requests;
}

int32 FHttpTestServer::GetRequestCount() const
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	return static_cast<int32>(Impl->Requests.size());
}

void FHttpTestServer::ClearRequests()
{
	std::lock_guard<std::mutex> Lock(Impl->Mutex);
	Impl->Requests.clear();
}

void FHttpTestServer::Stop()
{
	Impl->Stop();
}
