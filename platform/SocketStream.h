#pragma once
// The two-way byte stream under a socket file: a TCP connection, a transfer
// of the URL library, or bytes in memory in tests.

#include <cstddef>

class SocketStream {
public:
    virtual ~SocketStream() = default;

    // Up to count bytes, waiting for at least one; 0 only at an orderly end.
    // Throws CFileException (its OS error set, no file name) on failure.
    virtual size_t Receive(char* buffer, size_t count) = 0;
    // Sends every byte or throws CFileException.
    virtual void Send(const char* data, size_t count) = 0;
    // Tells the peer that nothing more will be sent; never throws.
    virtual void ShutdownSend() noexcept {}
};
