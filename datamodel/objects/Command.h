#pragma once
// The abstract base of every operation that changes a document. A command
// carries its parameters, runs on a document through Do, and tells its caller
// whether it can be undone, whether its undo entry needs a checkpoint of the
// whole document, whether it absorbs a following command, what the views must
// redo, and an error or result text. Not a model object and never stored.
//
// A subclass provides Do (false on failure, after SetErrorMessage), Copy (a new
// command with the same parameters, owned by the caller: the undo list keeps it
// and runs it again on the document as it was before the command) and GetName
// (the caption of undo texts), and overrides the other defaults where they do
// not fit.

#include <string>

namespace Orlun_MolecularDataModel {

class ChemDoc;

class Command {
public:
    // Bits that the views test after a command.
    enum UpdateHint : int {
        updateDisplayLists = 1, // rebuild the display lists
        updateViewMatrix = 2,   // view size or model matrix changed
        updateDisplayListsAndViewMatrix = 3,
        updateLayout = 4, // window or stereo layout changed
        updateDisplayListsAndLayout = 5,
        updateNothing = 16,
        updateEverything = 255,
    };

    // What the undo entry of a command must hold besides the command's copy.
    enum HowBadly : int {
        noCheckpoint = 0,
        wantsCheckpoint = 2, // a checkpoint of the whole document, taken after Do
    };

    Command() = default;
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;
    virtual ~Command() = default;

    // Whether the caller shows the wait cursor while the command runs.
    virtual bool DisplayWaitCursor(ChemDoc* doc) const;
    // The entry for callers outside the undo list (script replay): Do only.
    virtual bool Execute(ChemDoc* doc);
    virtual std::string GetErrorMessage() const;
    // GetErrorMessage; the separator is for subclasses that report several.
    virtual std::string GetErrorString(const char* separator) const;
    // Empty; commands that measure something report it here.
    virtual std::string GetResultString(const char* separator) const;
    virtual UpdateHint GetUpdateHint() const;
    virtual bool IsSuitable(const ChemDoc* doc) const;
    virtual bool IsUndoable() const;
    // True after taking over the effect of other, a command that followed this
    // one; the base absorbs nothing.
    virtual bool Merge(const Command* other);
    virtual void SetErrorMessage(const std::string& message);
    virtual HowBadly WantsCheckpoint() const;
    // The base definitions of these three answer null, false and "".
    virtual Command* Copy() const = 0;
    virtual bool Do(ChemDoc* doc) = 0;
    virtual std::string GetName() const = 0;

private:
    std::string m_errorMessage;
};

} // namespace Orlun_MolecularDataModel
