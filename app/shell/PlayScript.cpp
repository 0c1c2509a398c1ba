#include "app/shell/PlayScript.h"

#include "app/shell/CScriptError.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/MessageBox.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/NumberText.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <thread>

using namespace Orlun_MolecularDataModel;

namespace {

ReplayHost* host = nullptr;
int replayErrors = 0;
int depth = 0;

// The undo entry of a whole replay: runs nothing again, its checkpoint holds
// what the replay made.
class PlayScriptEntry : public Command {
public:
    Command* Copy() const override { return new PlayScriptEntry(*this); }
    bool Do(ChemDoc*) override { return true; }
    std::string GetName() const override { return "Play Script"; }
    HowBadly WantsCheckpoint() const override { return wantsCheckpoint; }
    UpdateHint GetUpdateHint() const override { return updateNothing; }
};

// Counts the nesting, and tells the host where the outermost replay begins
// and ends, also when an exception ends it.
class DepthGuard {
public:
    DepthGuard() : m_host(depth == 0 ? host : nullptr)
    {
        ++depth;
        if (m_host != nullptr)
            m_host->BeginReplay();
    }
    ~DepthGuard()
    {
        --depth;
        if (m_host != nullptr)
            m_host->EndReplay();
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    ReplayHost* m_host;
};

void ReportReplayError(const std::string& what)
{
    ++replayErrors;
    ShowMessage("Script replay error:  " + what + "\n");
}

bool EscapePressed()
{
    return host != nullptr && host->EscapePressed();
}

bool Wait(int ms)
{
    if (host != nullptr)
        return host->Wait(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return true;
}

bool HasWord(const std::string& line)
{
    return std::any_of(line.begin(), line.end(), [](char c) { return !CommandRegistry::IsBlank(c); });
}

void ShowLineMessage(int lineNumber, const std::string& text)
{
    ShowMessage("Line " + std::to_string(lineNumber) + ": " + text);
}

// Runs line lineNumber, which holds a word, on doc's model; true when it
// changed the model. Sets stop on a line that makes no command.
bool RunLine(CViewerDoc& doc, const std::string& line, int lineNumber, bool& stop)
{
    size_t start = 0;
    while (CommandRegistry::IsBlank(line[start]))
        ++start;
    size_t end = start;
    while (end < line.size() && !CommandRegistry::IsBlank(line[end]))
        ++end;
    const std::string keyword = line.substr(start, end - start);
    while (end < line.size() && CommandRegistry::IsBlank(line[end]))
        ++end;
    std::unique_ptr<Command> command(
        CommandRegistry::GetCommandRegistry()->CreateByName(keyword, line.c_str() + end));
    if (command == nullptr) {
        ReportReplayError(keyword);
        stop = true;
        return false;
    }
    try {
        const bool done = command->Execute(&doc.GetChemDoc());
        // A failing command does not stop the replay; its reason is shown,
        // as is the note of one that succeeded with a message.
        if (const std::string message = command->GetErrorMessage(); !message.empty())
            ShowLineMessage(lineNumber, message);
        return done && command->GetUpdateHint() != Command::updateNothing;
    } catch (const std::exception& error) {
        ShowLineMessage(lineNumber, error.what());
        return false;
    }
}

} // namespace

ReplayHost* SetReplayHost(ReplayHost* newHost)
{
    ReplayHost* old = host;
    host = newHost;
    return old;
}

ReplayHost* GetReplayHost()
{
    return host;
}

int GetReplayErrorCount()
{
    return replayErrors;
}

bool PlayScript(CViewerDoc* doc, CTextArchiveParser& lines, int delayMs, int linesRead)
{
    if (depth >= maxScriptDepth) {
        ReportReplayError(NumberText::Format("scripts nested more than %d deep", maxScriptDepth));
        return true;
    }
    const DepthGuard nested;
    // A command may close the document: it is looked at after each one.
    const QPointer<CViewerDoc> target(doc);
    if (host != nullptr)
        host->ForgetEscape();
    const CWaitCursor wait;
    // The replay's entry is recorded after its lines ran: a checkpoint still
    // pending must hold the document as it was before them.
    target->GetProcessor().TakeDeferredCheckpoint();
    bool changed = false;
    std::string line;
    int lineNumber = linesRead;
    // One character more than a line may hold tells a longer one.
    while (lines.ReadString(line, maxScriptLine + 2)) {
        ++lineNumber;
        const auto started = std::chrono::steady_clock::now();
        if (EscapePressed())
            break;
        if (line.size() > static_cast<size_t>(maxScriptLine)) {
            ReportReplayError(NumberText::Format("line %d is longer than %d characters", lineNumber, maxScriptLine));
            break;
        }
        if (!HasWord(line) || line[0] == '#')
            continue;
        bool stop = false;
        changed = RunLine(*target, line, lineNumber, stop) || changed;
        if (stop)
            break;
        if (target == nullptr)
            throw CScriptError("Invalid script document");
        if (delayMs > 0) {
            target->UpdateDocument(0);
            if (host != nullptr)
                host->Repaint();
            if (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(delayMs)) {
                const bool waited = Wait(50);
                // The wait handles window events, in which doc can close.
                if (target == nullptr)
                    throw CScriptError("Invalid script document");
                if (!waited || EscapePressed())
                    break;
            }
        }
    }
    if (changed && depth == 1) {
        PlayScriptEntry entry;
        target->GetProcessor().Execute(&entry, false);
    }
    target->UpdateDocument(0);
    return true;
}
