/*
 * Wraps a non-blocking TCP socket. Connect resolves the host and tries each address through
 * ConnectTo, which waits up to the connect timeout. Receive and Send answer would-block results by
 * waiting up to the silence timeout. WaitFor polls in short slices so the optional waitHook runs
 * between them. System errors are thrown as CFileException with no file name.
 */
#include "platform/CSocket.h"

#include "platform/CException.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

// The longest single poll, bounding the time between waitHook calls.
constexpr int kSliceMs = 100;

[[noreturn]] void ThrowError(int code)
{
    throw CFileException(CFileException::ErrnoToCause(code), code);
}

} // namespace

CSocket::CSocket(Limits limits) : m_limits(std::move(limits))
{
}

CSocket::~CSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CSocket::WaitFor(short events, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // With a timeout of 250 ms the polls last about 100, 100 and 50 ms, and the hook runs after
    // each one that sees no event.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // A timeout of 0 still polls once without waiting before giving up.
        if (left < 0)
            return false;
        pollfd entry{m_fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, kSliceMs)));
        if (ready > 0)
            return true;
        // Timeouts and interrupted polls both go round the loop and run the hook; other poll
        // errors throw.
        if (ready < 0 && errno != EINTR)
            ThrowError(errno);
        if (m_limits.waitHook)
            m_limits.waitHook();
    }
}

// Returns 0 or an error code; on failure m_fd may hold the new socket, which the caller closes.
int CSocket::ConnectTo(const addrinfo& address)
{
    // The socket is non-blocking from the start, so connect returns EINPROGRESS and the wait below
    // enforces the timeout.
    m_fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address.ai_protocol);
    if (m_fd < 0)
        return errno;
    if (::connect(m_fd, address.ai_addr, address.ai_addrlen) != 0) {
        if (errno != EINPROGRESS)
            return errno;
        // Writable means the attempt has finished; SO_ERROR then tells whether it succeeded.
        if (!WaitFor(POLLOUT, m_limits.connectTimeoutMs))
            return ETIMEDOUT;
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            return errno;
        if (error != 0)
            return error;
    }
    return 0;
}

int CSocket::Connect(const std::string& host, int port)
{
    // The port is checked before being formatted as text; AI_NUMERICSERV makes the resolver take
    // that text as a number.
    if (port < 0 || port > 65535)
        return EINVAL;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int resolved = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    // getaddrinfo reports EAI codes, not errno values, except for EAI_SYSTEM, where errno holds
    // the cause, so the result mixes both kinds of code.
    if (resolved != 0)
        return resolved == EAI_SYSTEM ? errno : resolved;
    // This is returned when the resolver yields no address to try.
    int error = EHOSTUNREACH;
    try {
        for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
            error = ConnectTo(*address);
            if (error == 0)
                break;
            // Each failed attempt's socket is closed before the next address, so only a connected
            // socket stays in m_fd.
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = -1;
        }
    } catch (...) {
        ::freeaddrinfo(found);
        // ConnectTo can throw from WaitFor; the address list is freed before the exception goes
        // on.
        throw;
    }
    ::freeaddrinfo(found);
    return error;
}

size_t CSocket::Receive(char* buffer, size_t count)
{
    if (m_fd < 0)
        ThrowError(EBADF);
    for (;;) {
        const ssize_t n = ::recv(m_fd, buffer, count, 0);
        // 0 means the peer has closed its side and is returned as is.
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            ThrowError(errno);
        // If no data arrives within silenceTimeoutMs, the call throws a timeout.
        if (!WaitFor(POLLIN, m_limits.silenceTimeoutMs))
            ThrowError(ETIMEDOUT);
    }
}

void CSocket::Send(const char* data, size_t count)
{
    if (m_fd < 0)
        ThrowError(EBADF);
    while (count > 0) {
        // A closed peer must fail the call, not raise SIGPIPE.
        const ssize_t n = ::send(m_fd, data, count, MSG_NOSIGNAL);
        if (n >= 0) {
            // A partial send moves on past the bytes already sent.
            data += n;
            count -= static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            ThrowError(errno);
        if (!WaitFor(POLLOUT, m_limits.silenceTimeoutMs))
            ThrowError(ETIMEDOUT);
    }
}

void CSocket::ShutdownSend() noexcept
{
    // Only the sending direction ends, so the peer sees end of stream while replies can still be
    // received.
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_WR);
}
