#pragma once
// The "Graphics" options page: projection and its angle, quality,
// background colour, depth cue, fast render and line width. Typed numbers
// are taken when the sheet applies.

#include "app/dialogs/COptionsPage.h"

class CColorButton;
class CNumericEdit;
class QCheckBox;
class QRadioButton;

class COptionsGraphicsPage : public COptionsPage {
public:
    static constexpr unsigned templateId = 148;

    COptionsGraphicsPage(CViewerDoc* document, CViewerOptions* record);

    void UpdateFromRecord() override;
    std::string ValidateControls() override;
    bool OnApply() override;

private:
    void OnProjectionClicked();
    void OnQualityClicked();
    void OnBackgroundClicked();
    void OnCheckClicked();
    void OnNumberTyped();
    int GetCheckedQuality() const;

    QRadioButton* m_orthographic;
    QRadioButton* m_perspective;
    CNumericEdit* m_angle;
    QRadioButton* m_qualities[4];
    CColorButton* m_background;
    QCheckBox* m_depthCue;
    QCheckBox* m_fastRender;
    CNumericEdit* m_lineWidth;
    bool m_loading = false;
};
