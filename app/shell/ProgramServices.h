#pragma once
// What the program's own commands ask of the running application: its
// windows, its 3-D view, its pictures and its preferences. The commands and
// the script table need no window, so the application installs its answers
// here at start-up; without it these base answers hold (no application).

#include "app/shell/ImageWriterLibrary.h"

#include <string>

class CViewerDoc;

namespace Orlun_MolecularDataModel {
class ChemDoc;
}

class ProgramServices {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    virtual ~ProgramServices() = default;

    // The installed services; the base ones until the application sets its
    // own. Null restores the base ones.
    static ProgramServices& Get();
    static void Set(ProgramServices* services);

    // The open program document that holds chemDoc; null without one.
    virtual CViewerDoc* FindDocumentOfChemDoc(const ChemDoc* chemDoc);
    // Asks the application to close after the current work; false without one.
    virtual bool RequestExit();
    // Restores a minimised main window and raises it; false without one.
    virtual bool BringToFront();
    // Toggles spinning in the active 3-D view; false without one.
    virtual bool ToggleSpin();
    // Waits in steps of 50 ms; Esc ends the wait early.
    virtual void PauseSeconds(double seconds);
    // Of the active 3-D view's renderer; 20 and 60 without one.
    virtual float GetViewingDistance();
    virtual float GetPerspectiveAngle();
    // Draws chemDoc off-screen at width x height and writes it with library's
    // writer of format, after asking when the picture would take much of the
    // free memory. False when refused or failed, with no file at path changed
    // and the reason in reason ("the picture writer failed").
    virtual bool WritePicture(const ChemDoc& chemDoc, const ImageWriterLibrary& library,
                              ImageWriterLibrary::Format format, int width, int height, const std::string& path,
                              std::string& reason);
    // Sets the preference named name to value in chemDoc's record (the
    // program-wide one for null) and applies it; false, with nothing changed,
    // for an unknown name or a rejected value.
    virtual bool SetOption(ChemDoc* chemDoc, const std::string& name, const std::string& value);
    // The program's name and version; empty without the application.
    virtual std::string GetVersionText();
};
