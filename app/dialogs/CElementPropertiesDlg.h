#pragma once
// "Element": the colour and van der Waals radius of one element. Choosing a
// colour on the swatch ends the dialog with OK at once; a radius outside 0.1
// to 100 is refused and the dialog stays open.

#include "app/dialogs/CColorButton.h"

#include <QDialog>

#include <string>

class QLineEdit;

class CElementPropertiesDlg : public QDialog {
public:
    static constexpr float minRadius = 0.1f;
    static constexpr float maxRadius = 100.0f;

    CElementPropertiesDlg(const std::string& elementName, COLORREF color, float radius, QWidget* parent);

    COLORREF GetColor() const { return m_color->GetColor(); }
    float GetRadius() const { return m_radius; }

    CColorButton* GetColorButton() const { return m_color; }
    QLineEdit* GetRadiusEdit() const { return m_radiusEdit; }

    void OnColorButton();
    // Takes the radius from its edit; refuses it with a message.
    void accept() override;

private:
    CColorButton* m_color;
    QLineEdit* m_radiusEdit;
    float m_radius;
};
