/*
 * Reads connection files. Test checks the first line for the header regardless of case. Import
 * reads the header line and the line after it, takes a host, a port and an identifier from that
 * line, asks the user, and hands the three to the opener set through SetOpener. Every failure sets
 * the importer's error message and returns false, and parent is never touched. The opener is
 * shared by every copy of the importer.
 */
#include "app/shell/ImportConnection.h"

#include "app/shell/MessageBox.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/NumberText.h"

#include <string_view>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr std::string_view startHeader = "# ORXStart";
// The longest connection line accepted; Import reads up to two characters more, so a longer line
// shows up in the size check.
constexpr int maxLine = 16383;

// Shared by the whole process and null until SetOpener is called; while it is null, every Import
// ends with "Could not connect to service".
ImportConnection::Opener opener = nullptr;

// An ASCII prefix compare that ignores case: "# orxstart x" matches, and a line shorter than the
// header never does.
bool StartsWithHeader(std::string_view line)
{
    if (line.size() < startHeader.size())
        return false;
    for (size_t i = 0; i < startHeader.size(); ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        char h = startHeader[i];
        if (h >= 'A' && h <= 'Z')
            h = static_cast<char>(h - 'A' + 'a');
        if (c != h)
            return false;
    }
    return true;
}

} // namespace

bool ImportConnection::Test(CArchive& ar)
{
    CTextArchiveParser lines(ar);
    std::string first;
    try {
        lines.ReadString(first, 256);
    } catch (const CException&) {
        // Bytes that are no text (a control character) are no connection file.
        return false;
    }
    return StartsWithHeader(first);
}

bool ImportConnection::Import(CArchive& ar, Object*)
{
    CTextArchiveParser lines(ar);
    std::string line;
    bool headed = false;
    try {
        // The header line is read only when the next character is '#', and the connection line
        // only when the header matched.
        headed = lines.CheckNextCharacter('#') && lines.ReadString(line, 1024) && StartsWithHeader(line);
        // One character more than each field may hold tells a longer one.
        if (headed)
            lines.ReadString(line, maxLine + 2);
    } catch (const CException&) {
        // Bytes that are no text (a control character): no header, or no
        // connection line.
        line.clear();
    }
    if (!headed) {
        SetErrorMessage("Not a connection file: its first line does not begin with \"# ORXStart\".");
        return false;
    }
    std::string_view rest = line;
    // The three are taken from rest in order. A word may run to maxField + 1 characters, so one
    // that is too long is seen as longer than maxField.
    const std::string host(ScanWord(rest, maxField + 1));
    int port = 0;
    const bool hasPort = ScanInteger(rest, port);
    const std::string identifier(ScanWord(rest, maxField + 1));
    // The port must lie in 1 to 65535, so 0 or 70000 is rejected; an empty host or identifier is
    // rejected too.
    if (line.size() > static_cast<size_t>(maxLine) || host.empty() || host.size() > maxField || !hasPort ||
        port < 1 || port > 65535 || identifier.empty() || identifier.size() > maxField) {
        SetErrorMessage("Invalid connection information");
        return false;
    }
    // A file may come from anywhere: a connection hands the program over.
    if (AskYesNoCancel(NumberText::Format("Connect to the service at %s, port %d?", host.c_str(), port)) !=
        Answer::yes) {
        // Both No and Cancel end here, and so does the cancel that AskYesNoCancel returns when no
        // question hook is set.
        SetErrorMessage("Not connected to service");
        return false;
    }
    try {
        // A missing opener is turned into the same failure as a connection that failed.
        if (opener == nullptr)
            throw CFileException(CFileException::genericException);
        opener(host, port, identifier);
    } catch (const CFileException&) {
        SetErrorMessage("Could not connect to service");
        return false;
    }
    return true;
}

// Returns the previous opener so that the caller can put it back.
ImportConnection::Opener ImportConnection::SetOpener(Opener newOpener)
{
    const Opener old = opener;
    opener = newOpener;
    return old;
}
