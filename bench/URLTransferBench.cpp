// Downloads through the URL layer from a local web server in this process:
// 1aon.pdb (5 MB) and 200 MB opened with OpenInputURL and spooled with
// UseTempFile, beside the curl command writing the same URL to a temporary
// file; the heap growth of a download; and IsValidInputURL.

#include "import/url/CStdioSocketFile.h"
#include "import/url/CURLHandler.h"

#include "HeapCounter.h"
#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Serves every request with the same body: a file's bytes, or a 1 MB
// pattern repeated.
class LocalServer {
public:
    // Binds a TCP socket on the loopback address with port zero, so the kernel picks a free port;
    // getsockname then reads that port back into address. The serving thread starts last, after
    // m_fd and m_port are set, because Serve reads them.
    LocalServer(std::string piece, size_t repeats) : m_piece(std::move(piece)), m_repeats(repeats)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The same length goes to bind and to getsockname, which writes the bound address back
        // into address.
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(m_fd, 16);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // Setting m_stop ends Serve's loop within one 100 ms poll timeout. The join comes before
    // close, so the thread never polls a closed descriptor.
    ~LocalServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    // The path only shapes the URL: Serve never reads it, so every path gets the same body.
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // For the large server this is 1,048,576 × 200 = 209,715,200 bytes. It is zero when FileText
    // read nothing, and the benchmark checks for that.
    size_t Size() const { return m_piece.size() * m_repeats; }

private:
    // Handles one client at a time: it reads the request headers, sends a fixed HTTP/1.0 response,
    // then closes the connection.
    void Serve()
    {
        while (!m_stop) {
            pollfd entry{m_fd, POLLIN, 0};
            // The timeout lets the loop see m_stop at least every 100 ms, even when no client
            // connects.
            if (::poll(&entry, 1, 100) <= 0)
                continue;
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            std::string request;
            char c;
            // Reads one byte at a time until the blank line that ends the headers, or until the
            // client stops sending.
            while (request.find("\r\n\r\n") == std::string::npos && ::recv(client, &c, 1, 0) == 1)
                request.push_back(c);
            const std::string header = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(Size()) + "\r\n\r\n";
            ::send(client, header.data(), header.size(), MSG_NOSIGNAL);
            // MSG_NOSIGNAL turns a client that closes early into a send error instead of SIGPIPE,
            // and the first failed send stops the body.
            for (size_t i = 0; i < m_repeats; ++i)
                if (::send(client, m_piece.data(), m_piece.size(), MSG_NOSIGNAL) < 0)
                    break;
            ::close(client);
        }
    }

    std::string m_piece;
    size_t m_repeats;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// An unreadable file gives an empty string, so that server's Size() is zero.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Both servers are function-local statics, started on first use and shared by every benchmark. A
// which of 0 picks 1aon.pdb, and any other value picks the 200 MB body.
LocalServer& Server(int which)
{
    static LocalServer pdb(FileText(ZYL_TESTDATA_DIR "/pdb/1aon.pdb"), 1);
    static LocalServer big(std::string(1 << 20, 'x'), 200);
    return which == 0 ? pdb : big;
}

void BM_OpenInputURLSpooled(benchmark::State& state, int which)
{
    LocalServer& server = Server(which);
    if (server.Size() == 0) {
        state.SkipWithError("test file missing: set ZYL_TESTDATA_DIR");
        return;
    }
    const std::string url = server.Url("/file.pdb");
    size_t heapGrowth = 0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        size_t peak = 0;
        {
            std::unique_ptr<CStdioFile> file(CURLHandler::GetURLHandler()->OpenInputURL(url));
            static_cast<CStdioSocketFile*>(file.get())->UseTempFile();
            // Read while the file is still open, before its destruction frees what the download
            // holds.
            peak = HeapCounter::heapBytes - before;
            if (file->GetLength() != server.Size())
                state.SkipWithError("short download");
        }
        // Keeps the largest growth seen in any iteration.
        heapGrowth = std::max(heapGrowth, peak);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * server.Size()));
    state.counters["heap growth bytes"] = static_cast<double>(heapGrowth);
}
BENCHMARK_CAPTURE(BM_OpenInputURLSpooled, pdb_1aon, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenInputURLSpooled, bytes_200MB, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same download by the curl command, written to a temporary file.
void BM_CurlCommandToTempFile(benchmark::State& state, int which)
{
    LocalServer& server = Server(which);
    // Every iteration overwrites the same output path, which is removed once after the loop.
    const std::string command = "curl -s -o /tmp/url_bench_curl.out " + server.Url("/file.pdb");
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("curl failed");
    std::remove("/tmp/url_bench_curl.out");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * server.Size()));
}
BENCHMARK_CAPTURE(BM_CurlCommandToTempFile, pdb_1aon, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CurlCommandToTempFile, bytes_200MB, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IsValidInputURL(benchmark::State& state)
{
    CURLHandler& handler = *CURLHandler::GetURLHandler();
    // The loop times only the validity check on this string, and DoNotOptimize keeps each result.
    const std::string url = "http://server.example.org:8080/pub/mol/1aon.pdb";
    for (auto _ : state)
        benchmark::DoNotOptimize(handler.IsValidInputURL(url));
}
BENCHMARK(BM_IsValidInputURL);

} // namespace

BENCHMARK_MAIN();
