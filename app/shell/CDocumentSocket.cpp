#include "app/shell/CDocumentSocket.h"

#include "app/shell/ProgramServices.h"
#include "app/shell/SelectionConnection.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandRegistry.h"
#include "platform/CException.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <exception>
#include <memory>

namespace {

constexpr size_t maxExceptionText = 1024;

} // namespace

CDocumentSocket::CDocumentSocket(CViewerDoc* document, const std::string& host, int port, const std::string& id)
    : CLineSocket(host, port, id), document(document)
{
}

void CDocumentSocket::OnLine(std::string& line)
{
    Received({std::move(line), false});
}

void CDocumentSocket::OnLineTooLong()
{
    Received({std::string(), true});
}

void CDocumentSocket::Received(RemoteLineParser::Line line)
{
    queue.push_back(std::move(line));
    if (busy || runScheduled)
        return;
    // Run outside the socket's own handler, so that a line that handles
    // events (a pause) still lets the socket read. One call runs the lines
    // waiting when it starts, so that a fast peer cannot hold the event loop
    // and a burst of lines costs one wake-up, not one each; the idle turns
    // run what else waits.
    runScheduled = true;
    QTimer::singleShot(0, this, [this] {
        runScheduled = false;
        try {
            for (size_t count = queue.size(); count > 0 && !busy && ProcessNextLine(); --count) {
            }
        } catch (const std::exception&) {
            Close();
        }
    });
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::User));
}

bool CDocumentSocket::ProcessNextLine()
{
    if (queue.empty())
        return false;
    if (busy)
        return true;
    RemoteLineParser::Line line = std::move(queue.front());
    queue.pop_front();
    busy = true;
    try {
        if (line.tooLong)
            SendLine(RemoteLineParser::ErrorReply("Line too long"));
        else
            ExecuteLine(line.text);
    } catch (...) {
        busy = false;
        throw;
    }
    busy = false;
    // A full queue paused reading; there is room again.
    if (queue.size() + 1 == maxQueued)
        ReadWaitingBytes();
    // The peer left while the line ran: the rest is done now.
    if (IsClosed() && queue.empty() && document != nullptr)
        document->CloseControlLink(this);
    return true;
}

void CDocumentSocket::OnDisconnect()
{
    // A line still running (a pause) keeps the rest for the idle turns.
    while (!busy && ProcessNextLine()) {
    }
    if (busy || document == nullptr)
        return;
    document->CloseControlLink(this);
}

void CDocumentSocket::ExecuteLine(std::string& line)
{
    const auto [keyword, argument] = RemoteLineParser::SplitDocumentLine(line);
    if (document == nullptr) {
        SendLine(RemoteLineParser::ErrorReply("No document"));
        return;
    }
    switch (RemoteLineParser::DocumentKeywordOf(keyword)) {
    case RemoteLineParser::DocumentKeyword::setTitle:
        document->SetTitle(argument);
        SendLine("OK\r\n");
        return;
    case RemoteLineParser::DocumentKeyword::getTitle:
        SendLine(RemoteLineParser::TitleReply(document->GetTitle()));
        return;
    case RemoteLineParser::DocumentKeyword::getVersion:
        SendLine(RemoteLineParser::TitleReply(ProgramServices::Get().GetVersionText()));
        return;
    case RemoteLineParser::DocumentKeyword::checkpoint:
        SendLine("OK\r\n");
        return;
    case RemoteLineParser::DocumentKeyword::scriptCommand: {
        // Selection reports from this line go only to this service's host.
        SelectionConnection::SetRequiredHost(GetHost());
        std::string reply;
        try {
            reply = RunScriptCommand(line);
        } catch (...) {
            SelectionConnection::SetRequiredHost({});
            throw;
        }
        SelectionConnection::SetRequiredHost({});
        SendLine(reply);
        return;
    }
    }
}

std::string CDocumentSocket::RunScriptCommand(const std::string& line)
{
    const std::unique_ptr<Orlun_MolecularDataModel::Command> command(
        CommandRegistry::GetCommandRegistry()->CreateFromLine(line.c_str()));
    if (command == nullptr)
        return RemoteLineParser::ErrorReply("Unknown command: " + line);
    std::string reply;
    try {
        // The document may close while the command runs.
        const QPointer<CViewerDoc> doc = document;
        if (doc->ExecuteCommand(command.get(), false, true)) {
            if (doc != nullptr) {
                doc->ActivateFirstView();
                doc->UpdateDocument(command->GetUpdateHint());
            }
            return RemoteLineParser::ResultReply(command->GetResultString("\r\n"));
        }
        reply = "error\r\n";
    } catch (const std::exception& error) {
        const std::string message = std::string(error.what()).substr(0, maxExceptionText);
        reply = RemoteLineParser::ErrorReply("Exception: " + (message.empty() ? "no message available" : message));
    }
    const std::string errorText = command->GetErrorString("\r\n");
    if (!errorText.empty())
        return RemoteLineParser::ErrorReply(errorText);
    return reply;
}
