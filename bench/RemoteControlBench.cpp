// The remote-control link against a fake service on 127.0.0.1, on GroEL-GroES
// (1aon, 58,870 atoms). Targets:
// - "gettitle" round trip: at most 0.3 ms (median);
// - 10^4 "rotate 0 1 0" after "updateview off": at most 30 us a line beyond
//   the command (BM_LinkRotations less BM_DocumentRotations, the same lines
//   run through the document's command execution, whose history copies the
//   whole document every 15 commands; BM_RotationCommands is the bare
//   command); BM_LinkLinesOnly is the link's own work a line, on lines that
//   run no command;
// - "selectcallback Atom ..." then select all: the 58,870 lines queued in at
//   most 50 ms (BM_SelectAllReported; BM_SelectAll is the command alone);
// - a peer sending 10^6 lines and reading none: heap growth at most 20 MB
//   (the counter peak_MB, in MiB, jemalloc's allocated bytes: the link
//   closes once 16 MiB wait unsent).
// PyMOL's XML-RPC server beside it: bench/remote_control_peers.py.

#include "AttachBenchLibraries.h"
#include "GroelDocument.h"

#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/ScriptCommandTable.h"
#include "import/formats/MoleculeIO.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <jemalloc/jemalloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr int rotationCount = 10000;
constexpr int floodLines = 1000000;

struct Groel {
    Groel()
    {
        RegisterScriptCommands(*CommandRegistry::GetCommandRegistry());
        GroelDocument::ReadInto(doc.GetChemDoc());
        doc.GetProcessor().Reset();
        doc.SetTitle("abc");
    }
    MoleculeIO io;
    CViewerDoc doc{io};
};

Groel& Shared()
{
    static Groel groel;
    return groel;
}

// The service's side of one document connection, after the handshake.
struct Service {
    QTcpServer server;
    QTcpSocket* peer = nullptr;

    explicit Service(CViewerDoc& doc)
    {
        if (!server.listen(QHostAddress::LocalHost))
            std::abort();
        doc.AttachControlLink("127.0.0.1", server.serverPort(), "bench");
        if (!server.waitForNewConnection(5000))
            std::abort();
        peer = server.nextPendingConnection();
        std::string handshake;
        for (int turn = 0; handshake.size() < 16 && turn < 500; ++turn) {
            QCoreApplication::processEvents();
            peer->waitForReadyRead(10);
            handshake += peer->readAll().toStdString();
        }
        if (handshake != "mirrorid bench\r\n")
            std::abort();
        peer->write("ok\r\n");
        peer->flush();
    }

    // Runs the program's turns until the peer has count bytes; a link that
    // stops answering stops the benchmark.
    std::string Await(CViewerDoc& doc, size_t count)
    {
        std::string got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count) {
            QCoreApplication::processEvents();
            while (doc.DoIdleWork(1)) {
            }
            got += peer->readAll().toStdString();
            if (clock.elapsed() > 600000)
                std::abort();
        }
        return got;
    }
};

void BM_GetTitleRoundTrip(benchmark::State& state)
{
    Groel& groel = Shared();
    Service service(groel.doc);
    const std::string reply = "Result 3\r\nabc\r\n";
    for (auto _ : state) {
        service.peer->write("gettitle\r\n");
        service.peer->flush();
        if (service.Await(groel.doc, reply.size()) != reply)
            std::abort();
    }
    groel.doc.CloseControlLink();
}
BENCHMARK(BM_GetTitleRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_LinkRotations(benchmark::State& state)
{
    Groel& groel = Shared();
    Service service(groel.doc);
    service.peer->write("updateview off\r\n");
    service.Await(groel.doc, 1);
    service.peer->readAll();
    std::string lines;
    for (int i = 0; i < rotationCount; ++i)
        lines += "rotate 0 1 0\r\n";
    const std::string reply = "Result 2\r\n\r\n";
    for (auto _ : state) {
        service.peer->write(lines.data(), static_cast<qint64>(lines.size()));
        if (service.Await(groel.doc, reply.size() * rotationCount).size() != reply.size() * rotationCount)
            std::abort();
    }
    state.counters["us_per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rotationCount * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    groel.doc.CloseControlLink();
}
BENCHMARK(BM_LinkRotations)->Unit(benchmark::kMillisecond)->Iterations(1);

// The link's own work a line: 10^4 "checkpoint" lines, which only answer,
// sent at once and answered one per idle turn.
void BM_LinkLinesOnly(benchmark::State& state)
{
    Groel& groel = Shared();
    Service service(groel.doc);
    std::string lines;
    for (int i = 0; i < rotationCount; ++i)
        lines += "checkpoint\r\n";
    const size_t replies = std::string("OK\r\n").size() * rotationCount;
    for (auto _ : state) {
        service.peer->write(lines.data(), static_cast<qint64>(lines.size()));
        if (service.Await(groel.doc, replies).size() != replies)
            std::abort();
    }
    state.counters["us_per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rotationCount * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    groel.doc.CloseControlLink();
}
BENCHMARK(BM_LinkLinesOnly)->Unit(benchmark::kMillisecond);

// The same lines without the link: made by the registry and run through the
// document's command execution as the link runs them, the history's
// checkpoint of the whole document after every 15 included.
void BM_DocumentRotations(benchmark::State& state)
{
    Groel& groel = Shared();
    const CommandRegistry& registry = *CommandRegistry::GetCommandRegistry();
    for (auto _ : state) {
        for (int i = 0; i < rotationCount; ++i) {
            const std::unique_ptr<Command> rotate(registry.CreateFromLine("rotate 0 1 0"));
            if (!groel.doc.ExecuteCommand(rotate.get(), false, true))
                std::abort();
            groel.doc.ActivateFirstView();
            groel.doc.UpdateDocument(rotate->GetUpdateHint());
            benchmark::DoNotOptimize(rotate->GetResultString("\r\n"));
        }
    }
    state.counters["us_per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rotationCount * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DocumentRotations)->Unit(benchmark::kMillisecond)->Iterations(1);

// The command alone on the model, without the history.
void BM_RotationCommands(benchmark::State& state)
{
    Groel& groel = Shared();
    const CommandRegistry& registry = *CommandRegistry::GetCommandRegistry();
    for (auto _ : state) {
        for (int i = 0; i < rotationCount; ++i) {
            const std::unique_ptr<Command> rotate(registry.CreateByName("rotate", "0 1 0"));
            benchmark::DoNotOptimize(rotate->Execute(&groel.doc.GetChemDoc()));
        }
    }
    state.counters["us_per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rotationCount * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RotationCommands)->Unit(benchmark::kMillisecond);

// On the model, without the history's checkpoints.
void RunLine(CViewerDoc& doc, const char* name, const char* arguments)
{
    const std::unique_ptr<Command> command(CommandRegistry::GetCommandRegistry()->CreateByName(name, arguments));
    if (command == nullptr || !command->Execute(&doc.GetChemDoc()))
        std::abort();
}

// Select all, then (untimed) select none, on a document reporting atoms to
// the service when report is set.
void SelectAll(benchmark::State& state, bool report)
{
    Groel& groel = Shared();
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        std::abort();
    const std::string where = "127.0.0.1 " + std::to_string(server.serverPort()) + " sel bench";
    QTcpSocket* peer = nullptr;
    if (report) {
        RunLine(groel.doc, "selectcallback", ("Atom on " + where).c_str());
        if (!server.waitForNewConnection(5000))
            std::abort();
        peer = server.nextPendingConnection();
    }
    // Until the program has nothing left to send.
    auto drain = [peer] {
        for (int quiet = 0; peer != nullptr && quiet < 20;) {
            QCoreApplication::processEvents();
            quiet = peer->waitForReadyRead(5) && !peer->readAll().isEmpty() ? 0 : quiet + 1;
        }
    };
    for (auto _ : state) {
        RunLine(groel.doc, "selectall", "");
        state.PauseTiming();
        drain();
        RunLine(groel.doc, "unselectall", "");
        drain();
        state.ResumeTiming();
    }
    if (report)
        RunLine(groel.doc, "selectcallback", ("Atom off " + where).c_str());
}

void BM_SelectAllReported(benchmark::State& state)
{
    SelectAll(state, true);
}
BENCHMARK(BM_SelectAllReported)->Unit(benchmark::kMillisecond);

void BM_SelectAll(benchmark::State& state)
{
    SelectAll(state, false);
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

// Bytes the heap holds, Qt's own buffers included (the benchmarks run on
// jemalloc).
size_t HeapBytes()
{
    uint64_t epoch = 1;
    size_t size = sizeof epoch;
    mallctl("epoch", &epoch, &size, &epoch, size);
    size_t allocated = 0;
    size = sizeof allocated;
    if (mallctl("stats.allocated", &allocated, &size, nullptr, 0) != 0)
        std::abort();
    return allocated;
}

// A service on its own thread, with plain sockets so that its buffers are
// not counted: it sends 10^6 "gettitle" lines and reads none of the replies.
class FloodingService {
public:
    FloodingService()
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            listen(m_listener, 1) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }

    ~FloodingService()
    {
        m_stop = true;
        m_thread.join();
        close(m_listener);
    }

    int GetPort() const { return m_port; }

private:
    void Run()
    {
        const int peer = accept(m_listener, nullptr, nullptr);
        char handshake[64];
        if (peer < 0 || recv(peer, handshake, sizeof handshake, 0) <= 0 || send(peer, "ok\r\n", 4, MSG_NOSIGNAL) != 4)
            std::abort();
        static char block[1000 * 10];
        for (size_t at = 0; at < sizeof block; at += 10)
            std::memcpy(block + at, "gettitle\r\n", 10);
        for (int sent = 0; sent < floodLines && !m_stop; sent += 1000) {
            if (send(peer, block, sizeof block, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof block))
                break;
        }
        while (!m_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        close(peer);
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
};

void BM_FloodNotRead(benchmark::State& state)
{
    Groel& groel = Shared();
    // Long enough that the unread replies pass the link's bound.
    groel.doc.SetTitle(std::string(40, 't'));
    double peak = 0;
    for (auto _ : state) {
        FloodingService service;
        const size_t before = HeapBytes();
        size_t most = before;
        groel.doc.AttachControlLink("127.0.0.1", service.GetPort(), "flood");
        // The replies pass the bound before the peer is done: the link closes.
        QElapsedTimer clock;
        clock.start();
        while (groel.doc.GetControlLink() != nullptr) {
            QCoreApplication::processEvents();
            while (groel.doc.DoIdleWork(1)) {
            }
            most = std::max(most, HeapBytes());
            if (clock.elapsed() > 300000)
                std::abort();
        }
        groel.doc.CloseControlLink();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        peak = std::max(peak, static_cast<double>(most - before) / (1 << 20));
    }
    state.counters["peak_MB"] = peak;
    groel.doc.SetTitle("abc");
}
BENCHMARK(BM_FloodNotRead)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    AttachBenchLibraries();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
