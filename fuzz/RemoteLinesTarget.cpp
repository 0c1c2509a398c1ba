// A peer's bytes on the remote-control link, cut into reads where the first
// two bytes say: the lines must be those of the whole stream, bounded, and
// each line goes through both keyword tables and the "selectcallback" fields,
// then through the control and the document connection's own dispatch. The
// connections sit on one end of a socket pair, never on the network; the
// document runs the program's script commands without file formats, with
// pauses that do not wait.

#include "app/shell/CControlSocket.h"
#include "app/shell/CDocumentSocket.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/MessageBox.h"
#include "app/shell/ProgramServices.h"
#include "app/shell/RemoteLineParser.h"
#include "app/shell/ScriptCommandTable.h"
#include "app/shell/SelectionConnection.h"
#include "fuzz/FuzzTargets.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QTcpSocket>

#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZylFuzz {

namespace {

class NoPauses : public ProgramServices {
public:
    void PauseSeconds(double) override {}
};

// The far ends of the socket pairs made, closed after the input. Without an
// event loop nothing is sent: the replies stay in the sockets' buffers.
std::vector<int> farEnds;

bool ConnectToSocketPair(QTcpSocket& socket, const std::string&, int, int)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return false;
    if (!socket.setSocketDescriptor(ends[0])) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    farEnds.push_back(ends[1]);
    return true;
}

class FuzzControlSocket : public CControlSocket {
public:
    using CControlSocket::CControlSocket;
    void Take(std::string line) { OnLine(line); }
    // Closing the program's own control connection is no part of this.
    void OnDisconnect() override {}
};

class FuzzDocumentSocket : public CDocumentSocket {
public:
    using CDocumentSocket::CDocumentSocket;
    void Take(std::string line) { OnLine(line); }
    void TakeTooLong() { OnLineTooLong(); }
};

// Every line through the control connection and through a document's.
void Dispatch(const std::vector<RemoteLineParser::Line>& lines)
{
    static const bool registered = [] {
        RegisterScriptCommands(*CommandRegistry::GetCommandRegistry());
        return true;
    }();
    (void)registered;
    const MessageHook savedMessages = SetMessageHook([](const std::string&) {});
    NoPauses services;
    ProgramServices::Set(&services);
    const CLineSocket::Connector savedConnector = CLineSocket::SetConnector(&ConnectToSocketPair);
    {
        FuzzControlSocket control("service", 1, "control");
        Orlun_MolecularDataModel::MoleculeIO io;
        CViewerDoc doc(io);
        FuzzDocumentSocket link(&doc, "service", 1, "document");
        for (const RemoteLineParser::Line& line : lines) {
            if (!line.tooLong)
                control.Take(line.text);
            if (line.tooLong)
                link.TakeTooLong();
            else
                link.Take(line.text);
            while (link.ProcessNextLine()) {
            }
        }
        CViewerDoc::controlledDocsNotModified = false;
    }
    // Selection connections the lines made go with their socket pairs.
    SelectionConnection::CloseAll();
    for (const int end : std::exchange(farEnds, {}))
        close(end);
    CLineSocket::SetConnector(savedConnector);
    ProgramServices::Set(nullptr);
    SetMessageHook(savedMessages);
}

} // namespace

void SplitRemoteLines(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const size_t pieces[2] = {size_t{data[0]} + 1, size_t{data[1]} * 64 + 1};
    const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);

    RemoteLineParser whole;
    std::vector<RemoteLineParser::Line> expected;
    whole.Append(stream, expected);

    RemoteLineParser parser;
    std::vector<RemoteLineParser::Line> lines;
    for (size_t at = 0, turn = 0; at < stream.size(); at += pieces[turn++ % 2]) {
        parser.Append(stream.substr(at, pieces[turn % 2]), lines);
        Require(parser.PendingText().size() <= RemoteLineParser::maxLine + 1, "waiting text grows unbounded");
    }
    Require(parser.PendingText() == whole.PendingText(), "the cut changes the waiting text");
    Require(lines.size() == expected.size(), "the cut changes the number of lines");
    for (size_t i = 0; i < lines.size(); ++i) {
        const RemoteLineParser::Line& line = lines[i];
        Require(line == expected[i], "the cut changes a line");
        Require(line.text.size() <= RemoteLineParser::maxLine, "a line longer than the bound");
        Require(line.text.find('\n') == std::string::npos, "a line holds its line end");

        const auto control = RemoteLineParser::SplitControlLine(line.text);
        Require(control.keyword.size() + control.argument.size() <= line.text.size(), "control split adds text");
        RemoteLineParser::ControlKeywordOf(control.keyword);
        const auto document = RemoteLineParser::SplitDocumentLine(line.text);
        Require(document.keyword.size() + document.argument.size() <= line.text.size(), "document split adds text");
        RemoteLineParser::DocumentKeywordOf(document.keyword);
        if (const auto fields = RemoteLineParser::ParseSelectCallback(document.argument)) {
            Require(fields->port >= 1 && fields->port <= 65535, "a port out of range");
            Require(fields->host.size() <= RemoteLineParser::maxField && fields->id.size() <= RemoteLineParser::maxField &&
                        fields->tag.size() <= RemoteLineParser::maxField,
                    "a field longer than the bound");
        }
        const std::string reply = RemoteLineParser::ErrorReply(line.text);
        Require(reply.find('\n') == reply.size() - 1, "an error reply of more than one line");
    }
    Dispatch(lines);
}

} // namespace ZylFuzz
