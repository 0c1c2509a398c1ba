#pragma once
// The "Stereo" options page: relaxed or crossed eyes and the stereo angle,
// stored signed (negative for crossed eyes) and shown as its size; the
// separation and skew factors where the view has hardware stereo.

#include "app/dialogs/COptionsPage.h"

class CNumericEdit;
class QRadioButton;

class COptionsStereoPage : public COptionsPage {
public:
    static constexpr unsigned templateId = 1693;

    COptionsStereoPage(CViewerDoc* document, CViewerOptions* record);

    void UpdateFromRecord() override;
    std::string ValidateControls() override;
    bool OnApply() override;

private:
    void OnAngleChanged();
    void OnFactorChanged();
    // The shown angle with the sign of the chosen eyes.
    double GetSignedAngle() const;
    // Whether the document's view can show hardware stereo.
    bool HasHardwareStereo() const;

    QRadioButton* m_relaxed;
    QRadioButton* m_crossed;
    CNumericEdit* m_angle;
    CNumericEdit* m_separation;
    CNumericEdit* m_skew;
    bool m_loading = false;
};
