#pragma once
// A blocking TCP connection over POSIX sockets, with time-outs. Every wait is
// cut into slices of at most 100 ms between which the wait hook runs, so that
// the program can pump its events or cancel by throwing.

#include "platform/SocketStream.h"

#include <functional>
#include <string>

class CSocket : public SocketStream {
public:
    struct Limits {
        int connectTimeoutMs = 20000;
        // Longest wait for the peer to send or accept a byte.
        int silenceTimeoutMs = 60000;
        std::function<void()> waitHook;
    };

    explicit CSocket(Limits limits);
    ~CSocket() override;
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    // Connects to host and port; returns 0 or the error code of the failure
    // (an errno value, or a negative resolver code).
    int Connect(const std::string& host, int port);

    size_t Receive(char* buffer, size_t count) override;
    void Send(const char* data, size_t count) override;
    void ShutdownSend() noexcept override;

private:
    // Waits until the socket is ready for events; false when time ran out.
    bool WaitFor(short events, int timeoutMs);
    int ConnectTo(const struct addrinfo& address);

    Limits m_limits;
    int m_fd = -1;
};
