#pragma once
// The program's answers to its own commands when it runs without a window
// (-NoGraph): pictures are drawn off screen, and one that cannot be made says
// why on the message channel and is counted, so that the run can fail.

#include "app/shell/AppProgramServices.h"

class NoGraphProgramServices : public AppProgramServices {
public:
    // No one is asked: a picture too large for the free memory fails.
    bool WritePicture(const ChemDoc& chemDoc, const ImageWriterLibrary& library, ImageWriterLibrary::Format format,
                      int width, int height, const std::string& path) override;

    int GetFailedPictures() const { return m_failedPictures; }

private:
    int m_failedPictures = 0;
};
