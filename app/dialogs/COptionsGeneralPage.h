#pragma once
// The "General" options page: select and rotate modes, the picking
// tolerance, view synchronisation and the hardware-acceleration switch,
// which only new views take (the page says so once per change).

#include "app/dialogs/COptionsPage.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class COptionsGeneralPage : public COptionsPage {
public:
    static constexpr unsigned templateId = 147;

    COptionsGeneralPage(CViewerDoc* document, CViewerOptions* record);

    void UpdateFromRecord() override;
    std::string ValidateControls() override;
    bool OnApply() override;

private:
    void OnSelectModeClicked();
    void OnToleranceChanged();
    void OnRotateModeClicked();
    void OnSynchronizeClicked();
    void OnAccelerationClicked();
    // The typed tolerance; false when it is no integer in range.
    bool ReadTolerance(int& pixels) const;

    QRadioButton* m_lasso;
    QRadioButton* m_box;
    QLineEdit* m_tolerance;
    QRadioButton* m_trackBall;
    QRadioButton* m_trackSurface;
    QCheckBox* m_synchronize;
    QCheckBox* m_disableAcceleration;
    // The switch as last told to the user.
    int m_shownAcceleration;
};
