#pragma once
// The 3-D view created for a stereo-capable window: its renderer is made
// with quad-buffered stereo when the window offers it, and its document is
// shown in perspective.

#include "app/shell/CViewerView.h"

class CViewerStereoView : public CViewerView {
public:
    explicit CViewerStereoView(CViewerDoc& doc, QWidget* parent = nullptr);

    // Split Screen Stereo does not apply: unchecked and disabled.
    bool OnUpdateCmdUI(unsigned id, bool& enabled, bool& checked) const override;

protected:
    void PreCreateRenderer() override;
    void PostCreateRenderer() override;

private:
    int m_disableAcceleration = 0;
    int m_enableHardwareStereo = 0;
};
