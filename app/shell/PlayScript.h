#pragma once
// Script replay: each line of a script is made a command by the command
// registry and run straight on the document's model, without undo entries of
// its own. A replay that changed the document ends with one "Play Script"
// undo entry holding a checkpoint, so that the next Undo keeps or undoes the
// whole replay.
//
// Replay stops at Esc, at a line that makes no command, at a line longer than
// maxScriptLine characters and when scripts nest deeper than maxScriptDepth
// (a script loading itself); each stop but Esc is a replay error, shown as
// "Script replay error:  ...". A command that fails does not stop it: its
// reason is shown as "Line N: reason", and so is the note of a command that
// succeeded with one (a file read only in part).

#include <string>

class CViewerDoc;

namespace Orlun_MolecularDataModel {
class CTextArchiveParser;
}

inline constexpr int maxScriptLine = 16383;
inline constexpr int maxScriptDepth = 16;

// What replay needs of the windowed program. Without a host (no window,
// tests) Esc is never pressed, nothing is painted and no title is found.
class ReplayHost {
public:
    virtual ~ReplayHost() = default;
    // Forgets a press of Esc made before now.
    virtual void ForgetEscape() = 0;
    // Whether Esc is down or was pressed since the last look.
    virtual bool EscapePressed() = 0;
    // Paints the main window at once.
    virtual void Repaint() = 0;
    // Waits ms milliseconds painting the windows; false when Esc ended it.
    virtual bool Wait(int ms) = 0;
    // The open document titled title, whatever the case, its first view
    // activated; null without one.
    virtual CViewerDoc* ActivateDocumentByTitle(const std::string& title) = 0;
    // Around the outermost replay: in between, nothing may wait for the
    // user's answer. The base does nothing.
    virtual void BeginReplay() {}
    virtual void EndReplay() {}
};

// The host, not owned; null removes it. Returns the one it replaces.
ReplayHost* SetReplayHost(ReplayHost* host);
ReplayHost* GetReplayHost();

// Plays lines into doc, each line at most maxScriptLine characters. With
// delayMs above 0 the views are updated after each command, and a command
// quicker than delayMs is followed by one pause of 50 ms. Throws CScriptError
// "Invalid script document" when a command closed doc. True otherwise.
// linesRead lines of the file were read before (a header): errors name lines
// by their number in the file.
bool PlayScript(CViewerDoc* doc, Orlun_MolecularDataModel::CTextArchiveParser& lines, int delayMs,
                int linesRead = 0);

// The replay errors met since the program started: -Exit reports a script
// that met one.
int GetReplayErrorCount();
