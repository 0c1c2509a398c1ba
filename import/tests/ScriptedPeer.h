#pragma once
// A scripted server for the URL tests: listens on 127.0.0.1 on a port the
// system picks and runs one script per accepted connection, in order, on its
// own thread. Scripts record what they received; read it after Join().

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class PeerConnection {
public:
    explicit PeerConnection(int fd) : m_fd(fd) {}
    ~PeerConnection() { Close(); }
    PeerConnection(const PeerConnection&) = delete;
    PeerConnection& operator=(const PeerConnection&) = delete;

    // One line without its CR LF; "" at the end of the data.
    std::string ReadLine()
    {
        std::string line;
        char c;
        while (Receive(&c) && c != '\n')
            line.push_back(c);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }
    std::string ReadBytes(size_t count)
    {
        std::string bytes;
        char c;
        while (bytes.size() < count && Receive(&c))
            bytes.push_back(c);
        return bytes;
    }
    std::string ReadToEnd()
    {
        std::string bytes;
        char c;
        while (Receive(&c))
            bytes.push_back(c);
        return bytes;
    }
    // The request's header lines, up to the empty line.
    std::vector<std::string> ReadHeader()
    {
        std::vector<std::string> lines;
        for (std::string line = ReadLine(); !line.empty(); line = ReadLine())
            lines.push_back(line);
        return lines;
    }
    void Send(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += static_cast<size_t>(n);
        }
    }
    // Ends the connection with a reset instead of an orderly close.
    void Reset()
    {
        linger hard{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        Close();
    }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    bool Receive(char* c)
    {
        pollfd entry{m_fd, POLLIN, 0};
        if (m_fd < 0 || ::poll(&entry, 1, 10000) <= 0)
            return false;
        return ::recv(m_fd, c, 1, 0) == 1;
    }

    int m_fd;
};

class PeerListener {
public:
    PeerListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_fd, 8) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        m_port = ntohs(address.sin_port);
    }
    ~PeerListener() { ::close(m_fd); }
    PeerListener(const PeerListener&) = delete;
    PeerListener& operator=(const PeerListener&) = delete;

    int Port() const { return m_port; }
    // The next connection, or -1 after 10 s without one.
    int Accept()
    {
        pollfd entry{m_fd, POLLIN, 0};
        if (::poll(&entry, 1, 10000) <= 0)
            return -1;
        return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

class ScriptedPeer {
public:
    using Script = std::function<void(PeerConnection&)>;

    explicit ScriptedPeer(std::vector<Script> scripts)
        : m_thread([this, scripts = std::move(scripts)] {
              for (const Script& script : scripts) {
                  const int fd = m_listener.Accept();
                  if (fd < 0)
                      return;
                  PeerConnection connection(fd);
                  script(connection);
              }
          })
    {
    }
    ~ScriptedPeer() { Join(); }

    int Port() const { return m_listener.Port(); }
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    PeerListener m_listener;
    std::thread m_thread;
};
