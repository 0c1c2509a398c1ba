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
    // Each picture that could not be made is counted, so that a run that
    // exits after its script can fail.
    bool WritePicture(const ChemDoc& chemDoc, const ImageWriterLibrary& library, ImageWriterLibrary::Format format,
                      int width, int height, const std::string& path, std::string& reason) override;
    bool SetOption(ChemDoc* chemDoc, const std::string& name, const std::string& value) override;
    std::string GetVersionText() override;

    int GetFailedPictures() const { return m_failedPictures; }

protected:
    // Whether a picture that would take much of the free memory is made:
    // the user is asked.
    virtual bool AllowLargePicture();

private:
    int m_failedPictures = 0;
};
