/*
 * Recognises script files and plays them. Import refuses to play again into a document whose
 * earlier replay ended, and asks before playing a script read through a socket file. It reads the
 * first line when that line begins with '#' and switches the current folder to the script's. It
 * then hands the remaining lines to PlayScript, either through PlayIntoTarget for an update header
 * or through PlayInto. A CScriptError is counted, its document noted, and then rethrown.
 */
#include "app/shell/ImportScript.h"

#include "app/shell/CScriptError.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/PlayScript.h"
#include "import/formats/CTextArchiveParser.h"
#include "import/url/CStdioSocketFile.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/NumberText.h"

#include <QDir>
#include <QPointer>

#include <string_view>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr std::string_view scriptHeader = "# ORX Script";
constexpr std::string_view updateHeader = "# ORXUpdate";
// The content test's share of the update header.
constexpr size_t updateTestLength = 10;

// ASCII only; every other byte is left as it is.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != Lower(prefix[i]))
            return false;
    }
    return true;
}

// The folder of the script for the length of a replay.
class FolderSwitch {
public:
    // The folder is everything before the last slash or backslash. With no separator, or only a
    // leading one as in "/a.ozc", the current folder stays as it was, and so it does when
    // setCurrent fails.
    explicit FolderSwitch(const std::string& scriptPath) : m_saved(QDir::currentPath())
    {
        const size_t slash = scriptPath.find_last_of("/\\");
        if (slash != std::string::npos && slash > 0)
            m_switched = QDir::setCurrent(QString::fromStdString(scriptPath.substr(0, slash)));
    }
    // Restores the saved folder only if the switch succeeded; as a destructor it also runs while
    // an exception passes.
    ~FolderSwitch()
    {
        if (m_switched)
            QDir::setCurrent(m_saved);
    }
    FolderSwitch(const FolderSwitch&) = delete;
    FolderSwitch& operator=(const FolderSwitch&) = delete;

private:
    QString m_saved;
    bool m_switched = false;
};

// Counts the replays ended by a CScriptError; GetEndedReplayCount reads it.
long& EndedReplays()
{
    static long count = 0;
    return count;
}

// The document the last of them was read for: the file readers try a file
// that failed once more, and the script must not play twice.
QPointer<CViewerDoc>& EndedImport()
{
    // A QPointer turns null when its document is deleted, so a deleted document can never match a
    // new one.
    static QPointer<CViewerDoc> doc;
    return doc;
}

} // namespace

bool ImportScript::IsFileType(const std::string& type) const
{
    // Ignores case but needs exactly three characters: "OZC" and "Log" match, "ozcx" does not.
    for (const char* own : {"ozc", "log", "txt"}) {
        if (type.size() == 3 && StartsWithNoCase(type, own))
            return true;
    }
    return false;
}

// "txt" is accepted by IsFileType but is not offered in this list.
void ImportScript::AppendFileTypeFilter(std::vector<std::string>& types) const
{
    types.push_back("ozc");
    types.push_back("log");
}

bool ImportScript::Test(CArchive& ar)
{
    CTextArchiveParser lines(ar);
    std::string first;
    lines.ReadString(first, 256);
    return StartsWithNoCase(first, scriptHeader) || StartsWithNoCase(first, updateHeader.substr(0, updateTestLength));
}

bool ImportScript::Import(CArchive& ar, Object*)
{
    const CFile* file = ar.GetFile();
    const std::string path = file != nullptr ? file->GetFilePath() : std::string();
    CViewerDoc* importing = CViewerDoc::GetDocumentBeingImported();
    // This is the readers' second try at a document whose replay already ended with a
    // CScriptError.
    if (importing != nullptr && importing == EndedImport()) {
        SetErrorMessage("Invalid script document");
        return false;
    }
    // Only a file whose type is CStdioSocketFile leads to the question.
    if (file != nullptr && dynamic_cast<const CStdioSocketFile*>(file) != nullptr &&
        AskYesNoCancel("Play the script " + path + " from the network?") != Answer::yes) {
        SetErrorMessage("The script was not played");
        return false;
    }
    CTextArchiveParser lines(ar);
    std::string firstLine;
    int linesRead = 0;
    // With no '#' at the start, firstLine stays empty and linesRead stays 0, so the whole file is
    // played as script lines.
    if (lines.CheckNextCharacter('#')) {
        lines.ReadString(firstLine, maxScriptLine + 2);
        linesRead = 1;
        if (firstLine.size() > static_cast<size_t>(maxScriptLine)) {
            SetErrorMessage(NumberText::Format("Script replay error:  line 1 is longer than %d characters", maxScriptLine));
            return false;
        }
    }
    // Needs the full header, ignoring case; a file that passed Test with only "# ORXUpdat" is
    // played as an ordinary script.
    const bool update = StartsWithNoCase(firstLine, updateHeader);
    // Declared before the try, so the folder is restored after a return and also after a rethrow.
    const FolderSwitch folder(path);
    try {
        // The update header takes effect only while a document is being imported.
        if (importing != nullptr && update)
            return PlayIntoTarget(firstLine, lines, linesRead);
        return PlayInto(nullptr, lines, linesRead);
    } catch (const CScriptError&) {
        ++EndedReplays();
        // Lets the check at the top of Import refuse the readers' retry of this same document.
        EndedImport() = importing;
        throw;
    }
}

long ImportScript::GetEndedReplayCount()
{
    return EndedReplays();
}

// Falls back from doc to the document being imported and then to the active one, and fails only
// when all three are null.
bool ImportScript::PlayInto(CViewerDoc* doc, CTextArchiveParser& lines, int linesRead)
{
    CViewerDoc* target = doc;
    if (target == nullptr)
        target = CViewerDoc::GetDocumentBeingImported();
    if (target == nullptr)
        target = CViewerDoc::GetActiveDocument();
    if (target == nullptr) {
        SetErrorMessage("Unknown error executing script file");
        return false;
    }
    return PlayScript(target, lines, 1, linesRead);
}

bool ImportScript::PlayIntoTarget(const std::string& firstLine, CTextArchiveParser& lines, int linesRead)
{
    // A command may close it.
    const QPointer<CViewerDoc> importing(CViewerDoc::GetDocumentBeingImported());
    // The title is the first word after the header; its length limit is the whole line, so any
    // title on the line fits.
    std::string_view rest = std::string_view(firstLine).substr(updateHeader.size());
    const std::string title(ScanWord(rest, firstLine.size()));
    CViewerDoc* target = nullptr;
    if (!title.empty() && GetReplayHost() != nullptr)
        target = GetReplayHost()->ActivateDocumentByTitle(title);
    if (target == nullptr) {
        // The previous document is made active, with its first view activated first, before the
        // lines are played.
        target = importing->GetPreviousDocument();
        if (target != nullptr) {
            target->ActivateFirstView();
            CViewerDoc::SetActiveDocument(target);
        }
    }
    // Without a named or previous document, the script plays into its own document.
    if (target == nullptr)
        return PlayInto(importing, lines, linesRead);
    const bool played = PlayScript(target, lines, 1, linesRead);
    // Only a successful play into a different document marks the script's own document; the
    // QPointer test skips this when a command has closed that document.
    if (played && importing != nullptr && target != importing)
        importing->SetTitle(CommandIds::scriptTargetMarker);
    return played;
}
