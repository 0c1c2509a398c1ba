#pragma once
// The "Lighting" options page of a document: per light an on switch and a
// colour, and the light-direction control, whose drags set the directions.
// Only the first light's row is offered.

#include "app/dialogs/COptionsPage.h"

#include <memory>

class CDC;
class CLightDirectionCtrl;
class QCheckBox;

class COptionsLightingPage : public COptionsPage {
public:
    static constexpr unsigned templateId = 226;
    static constexpr int numLights = 4;

    COptionsLightingPage(CViewerDoc* document, CViewerOptions* record);

    void UpdateFromRecord() override;

    // Null until the page is first shown.
    CLightDirectionCtrl* GetLightControl() const { return m_control; }
    // A new control, drawing into target (tests) or else its window.
    void ReplaceLightControl(std::unique_ptr<CDC> target);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The record's lights into the control.
    void ShowLightsInControl();
    void OnLightClicked(int i);
    void OnColorClicked(int i);
    void OnLightDirectionChanged(int i);

    QCheckBox* m_enabled[numLights];
    CColorButton* m_colors[numLights];
    CLightDirectionCtrl* m_control;
};
