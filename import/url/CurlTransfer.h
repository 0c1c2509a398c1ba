#pragma once
// One libcurl transfer driven from the caller's thread: a download read as a
// stream in pieces (at most one piece of the library's size is held), or an
// upload run to its end. Waits call the wait hook of URLSettings at least
// every 100 ms; a silent peer and an overlong body end the transfer.

#include "platform/SocketStream.h"

#include <chrono>
#include <curl/curl.h>
#include <functional>
#include <string>
#include <vector>

class CurlTransfer : public SocketStream {
public:
    using LineObserver = std::function<void(const std::string& line)>;

    // name: the URL as shown in messages.
    explicit CurlTransfer(std::string name);
    ~CurlTransfer() override;
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* Handle() const { return m_easy; }
    // Gets each status, header or reply line of the server, without CR LF.
    void ObserveLines(LineObserver observer) { m_observer = std::move(observer); }

    // Runs until the first body bytes arrive or the transfer ends.
    void Start();
    // Runs the transfer to its end.
    void RunToEnd();
    bool Done() const { return m_done; }
    CURLcode Result() const { return m_result; }
    // What went wrong, in the library's words.
    std::string ErrorText() const;
    // When the transfer ended because the server could not be reached (or
    // not trusted), throws the socket's CFileException "socket host:port: Error: n".
    void ThrowIfNotConnected(const std::string& host, int port) const;
    // The failure of a transfer that had reached its server, naming the URL.
    [[noreturn]] void ThrowFailure() const;

    size_t Receive(char* buffer, size_t count) override;
    // A download takes no data.
    void Send(const char* data, size_t count) override;

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded);
    void Step();
    void Add();

    std::string m_name;
    CURL* m_easy = nullptr;
    CURLM* m_multi = nullptr;
    bool m_added = false;
    bool m_done = false;
    CURLcode m_result = CURLE_OK;
    bool m_bodyTooLong = false;
    bool m_paused = false;
    std::vector<char> m_pending;
    size_t m_pendingPosition = 0;
    uint64_t m_bodyBytes = 0;
    curl_off_t m_progress = -1;
    std::chrono::steady_clock::time_point m_lastActivity;
    LineObserver m_observer;
    char m_error[CURL_ERROR_SIZE] = {};
};
