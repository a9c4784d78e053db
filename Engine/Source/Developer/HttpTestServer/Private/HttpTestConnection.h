#pragma once

#include "CoreTypes.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <string>

/** How a connection ends once the current request has been handled. */
enum class EHttpTestConnectionEnd : uint8
{
	/** As HTTP says: kept alive or closed after the answer. */
	Normal,
	/** Closed at once, nothing more sent. */
	Close,
	/** Reset at once (RST), nothing more sent. */
	Reset,
};

/**
 * One accepted connection, plain or TLS, seen by httplib as its stream. It buffers what it reads and
 * keeps every byte handed to httplib since BeginRequest, so the header fields can be recorded in wire
 * order. Every wait gives up when the server stops.
 */
class FHttpTestConnection final : public httplib::Stream
{
public:
	FHttpTestConnection(int InSocket, SSL_CTX* TlsContext, const std::atomic<bool>& bInStopping);
	~FHttpTestConnection() override;

	FHttpTestConnection(const FHttpTestConnection&) = delete;
	FHttpTestConnection& operator=(const FHttpTestConnection&) = delete;

	/** Completes the TLS handshake when the connection is secure; true for plain connections. */
	bool Open();
	bool IsSecure() const { return Tls != nullptr; }

	/** Waits for the first byte of another request on a kept-alive connection. */
	bool WaitForRequest(std::chrono::milliseconds Timeout);
	void BeginRequest() { Consumed.clear(); }
	/** The bytes of the current request that httplib has read so far. */
	const std::string& GetConsumed() const { return Consumed; }

	/** From now on httplib's own output is dropped; the handler's fault decides what is sent. */
	void SwallowWrites() { bSwallowWrites = true; }
	/** Sends Bytes past any swallowing; false when the peer is gone. */
	bool SendRaw(const std::string& Bytes);
	void SetEnd(EHttpTestConnectionEnd InEnd) { End = InEnd; }
	EHttpTestConnectionEnd GetEnd() const { return End; }

	bool is_readable() const override;
	bool is_writable() const override;
	ssize_t read(char* Destination, size_t Size) override;
	using httplib::Stream::write;
	ssize_t write(const char* Source, size_t Size) override;
	void get_remote_ip_and_port(std::string& Ip, int& Port) const override;
	void get_local_ip_and_port(std::string& Ip, int& Port) const override;
	socket_t socket() const override { return Socket; }

private:
	bool WaitFor(short Events, std::chrono::milliseconds Timeout) const;
	bool SendAll(const char* Source, size_t Size);

	int Socket;
	SSL* Tls = nullptr;
	const std::atomic<bool>& bStopping;

	char Buffer[16 * 1024];
	size_t BufferBegin = 0;
	size_t BufferEnd = 0;
	std::string Consumed;

	bool bSwallowWrites = false;
	EHttpTestConnectionEnd End = EHttpTestConnectionEnd::Normal;
};
