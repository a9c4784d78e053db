/*
 * Adapts one accepted socket, plain or TLS, to httplib's Stream interface for the test server.
 * Reads go through a 16 KiB buffer, and each byte handed out is also appended to Consumed; writes
 * loop until everything is sent, unless writes are swallowed. Every wait polls in short slices so
 * it ends once the shared stop flag is set. The destructor ends the connection as SetEnd chose: a
 * reset, a TLS close_notify, or a bare close.
 */
#include "HttpTestConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{
/** No single read or write of a test waits longer than this. */
constexpr std::chrono::milliseconds IoTimeout{10000};
/** How often a wait looks whether the server is stopping. */
constexpr int StopCheckMs = 20;

// Address families other than IPv4 and IPv6 leave Ip empty and Port unchanged.
void DescribeAddress(const sockaddr_storage& Address, std::string& Ip, int& Port)
{
	char Text[INET6_ADDRSTRLEN] = {};
	if (Address.ss_family == AF_INET)
	{
		const sockaddr_in* V4 = reinterpret_cast<const sockaddr_in*>(&Address);
		inet_ntop(AF_INET, &V4->sin_addr, Text, sizeof(Text));
		Port = ntohs(V4->sin_port);
	}
	else if (Address.ss_family == AF_INET6)
	{
		const sockaddr_in6* V6 = reinterpret_cast<const sockaddr_in6*>(&Address);
		inet_ntop(AF_INET6, &V6->sin6_addr, Text, sizeof(Text));
		Port = ntohs(V6->sin6_port);
	}
	Ip = Text;
}
} // namespace

FHttpTestConnection::FHttpTestConnection(int InSocket, SSL_CTX* TlsContext, const std::atomic<bool>& bInStopping)
	: Socket(InSocket), bStopping(bInStopping)
{
	// Bounds the blocking calls inside OpenSSL, which cannot look at the stop flag.
	timeval Timeout{static_cast<time_t>(IoTimeout.count() / 1000), 0};
	setsockopt(Socket, SOL_SOCKET, SO_RCVTIMEO, &Timeout, sizeof(Timeout));
	setsockopt(Socket, SOL_SOCKET, SO_SNDTIMEO, &Timeout, sizeof(Timeout));
	// httplib writes the head and the body separately; Nagle would hold the body for the client's delayed ACK.
	const int NoDelay = 1;
	setsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, &NoDelay, sizeof(NoDelay));
	if (TlsContext)
	{
		// A null TlsContext leaves Tls null, which keeps the connection plain throughout.
		Tls = SSL_new(TlsContext);
	}
}

FHttpTestConnection::~FHttpTestConnection()
{
	// Close skips the TLS shutdown, so the peer sees the connection drop without a close_notify.
	if (End == EHttpTestConnectionEnd::Reset)
	{
		// A zero linger time turns close() into a reset.
		linger Linger{1, 0};
		setsockopt(Socket, SOL_SOCKET, SO_LINGER, &Linger, sizeof(Linger));
	}
	else if (Tls && End == EHttpTestConnectionEnd::Normal && SSL_is_init_finished(Tls))
	{
		SSL_shutdown(Tls);
	}
	if (Tls)
	{
		SSL_free(Tls);
	}
	close(Socket);
}

bool FHttpTestConnection::Open()
{
	if (!Tls)
	{
		return true;
	}
	// The handshake starts only once the client's first bytes arrive, so a stop or the ten-second
	// limit ends the wait before SSL_accept blocks.
	return SSL_set_fd(Tls, Socket) == 1 && WaitFor(POLLIN, IoTimeout) && SSL_accept(Tls) == 1;
}

bool FHttpTestConnection::WaitForRequest(std::chrono::milliseconds Timeout)
{
	// Data already buffered here or decrypted inside OpenSSL counts as ready, since polling the
	// socket would not see it.
	return BufferBegin < BufferEnd || (Tls && SSL_pending(Tls) > 0) || WaitFor(POLLIN, Timeout);
}

bool FHttpTestConnection::SendRaw(const std::string& Bytes)
{
	return SendAll(Bytes.data(), Bytes.size());
}

bool FHttpTestConnection::is_readable() const
{
	return BufferBegin < BufferEnd || (Tls && SSL_pending(Tls) > 0) || WaitFor(POLLIN, IoTimeout);
}

bool FHttpTestConnection::is_writable() const
{
	return WaitFor(POLLOUT, IoTimeout);
}

ssize_t FHttpTestConnection::read(char* Destination, size_t Size)
{
	// The buffer is refilled only when empty, so one call returns at most what one receive
	// brought, possibly fewer than Size bytes.
	if (BufferBegin == BufferEnd)
	{
		if (!is_readable())
		{
			return -1;
		}
		const ssize_t Received =
			Tls ? SSL_read(Tls, Buffer, static_cast<int>(sizeof(Buffer))) : recv(Socket, Buffer, sizeof(Buffer), 0);
		// An orderly close (0) and an error both report -1 to httplib.
		if (Received <= 0)
		{
			return -1;
		}
		BufferBegin = 0;
		BufferEnd = static_cast<size_t>(Received);
	}
	const size_t Count = std::min(Size, BufferEnd - BufferBegin);
	std::memcpy(Destination, Buffer + BufferBegin, Count);
	// Everything httplib has taken since BeginRequest stays in Consumed.
	Consumed.append(Buffer + BufferBegin, Count);
	BufferBegin += Count;
	return static_cast<ssize_t>(Count);
}

ssize_t FHttpTestConnection::write(const char* Source, size_t Size)
{
	// Reporting the full size keeps httplib going as if its output had been sent.
	if (bSwallowWrites)
	{
		return static_cast<ssize_t>(Size);
	}
	return SendAll(Source, Size) ? static_cast<ssize_t>(Size) : -1;
}

void FHttpTestConnection::get_remote_ip_and_port(std::string& Ip, int& Port) const
{
	sockaddr_storage Address{};
	socklen_t Length = sizeof(Address);
	// On failure Ip and Port are left as the caller passed them.
	if (getpeername(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) == 0)
	{
		DescribeAddress(Address, Ip, Port);
	}
}

void FHttpTestConnection::get_local_ip_and_port(std::string& Ip, int& Port) const
{
	sockaddr_storage Address{};
	socklen_t Length = sizeof(Address);
	if (getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) == 0)
	{
		DescribeAddress(Address, Ip, Port);
	}
}

bool FHttpTestConnection::WaitFor(short Events, std::chrono::milliseconds Timeout) const
{
	const auto Deadline = std::chrono::steady_clock::now() + Timeout;
	// Each poll lasts at most StopCheckMs, so a set stop flag is noticed within about 20 ms;
	// errors and hang-ups also count as ready and surface in the next read or write.
	while (!bStopping.load())
	{
		pollfd Poll{Socket, Events, 0};
		const int Ready = poll(&Poll, 1, StopCheckMs);
		if (Ready > 0)
		{
			return true;
		}
		// An interrupted poll retries until the deadline.
		if (Ready < 0 && errno != EINTR)
		{
			return false;
		}
		if (std::chrono::steady_clock::now() >= Deadline)
		{
			return false;
		}
	}
	return false;
}

bool FHttpTestConnection::SendAll(const char* Source, size_t Size)
{
	while (Size > 0)
	{
		if (bStopping.load())
		{
			return false;
		}
		ssize_t Sent = 0;
		if (Tls)
		{
			// SSL_write takes an int length, so TLS sends go in pieces of at most 1 MiB.
			const int Piece = static_cast<int>(std::min<size_t>(Size, 1 << 20));
			Sent = SSL_write(Tls, Source, Piece);
		}
		else
		{
			// MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
			Sent = send(Socket, Source, Size, MSG_NOSIGNAL);
		}
		if (Sent <= 0)
		{
			// Only plain sends retry after EINTR; any TLS failure ends the send.
			if (!Tls && Sent < 0 && errno == EINTR)
			{
				continue;
			}
			return false;
		}
		Source += Sent;
		Size -= static_cast<size_t>(Sent);
	}
	return true;
}
