/*
 * Handles each line from the controlling service by its keyword: attaching a document, arranging
 * the windows or raising the program. An unknown keyword does nothing but is still answered.
 */
#include "app/shell/CControlSocket.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerApp.h"
#include "platform/CException.h"

void CControlSocket::OnLine(std::string& line)
{
    const auto [keyword, argument] = RemoteLineParser::SplitControlLine(line);
    using Keyword = RemoteLineParser::ControlKeyword;
    const Keyword which = RemoteLineParser::ControlKeywordOf(keyword);
    try {
        switch (which) {
        // The boolean is what tells the two attach keywords apart: true for newDocument, false for
        // active.
        case Keyword::newDocument:
            CViewerApp::AttachControlledDocument(true, argument);
            break;
        case Keyword::active:
            CViewerApp::AttachControlledDocument(false, argument);
            break;
        case Keyword::tileHorz:
            ArrangeWindows(0);
            break;
        case Keyword::tileVert:
            ArrangeWindows(1);
            break;
        case Keyword::cascade:
            ArrangeWindows(2);
            break;
        case Keyword::popApp:
            BringAppToFront();
            break;
        case Keyword::exit:
        case Keyword::other:
            break;
        }
    } catch (const CException&) {
        // Reported where it was raised; the line is still answered.
    }
    // The reply is sent before the exit request, so the service also receives OK for exit and for
    // a command that threw.
    SendLine("OK\r\n");
    if (which == Keyword::exit)
        RequestExit();
}

void CControlSocket::OnDisconnect()
{
    CViewerApp::CloseControlConnection();
}
