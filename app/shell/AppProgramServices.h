#pragma once
// The running application's answers to its own commands: its windows, its
// active 3-D view, off-screen pictures and the preferences record.

#include "app/shell/ProgramServices.h"

class AppProgramServices : public ProgramServices {
public:
    CViewerDoc* FindDocumentOfChemDoc(const ChemDoc* chemDoc) override;
    bool RequestExit() override;
    bool BringToFront() override;
    bool ToggleSpin() override;
    void PauseSeconds(double seconds) override;
    float GetViewingDistance() override;
    float GetPerspectiveAngle() override;
    bool WritePicture(const ChemDoc& chemDoc, const ImageWriterLibrary& library, ImageWriterLibrary::Format format,
                      int width, int height, const std::string& path) override;
    bool SetOption(ChemDoc* chemDoc, const std::string& name, const std::string& value) override;
    std::string GetVersionText() override;
};
