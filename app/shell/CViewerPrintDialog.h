#pragma once
// The print dialog with a picture-quality choice: Low, Medium or High.

#include <QPrintDialog>

class QRadioButton;

class CViewerPrintDialog : public QPrintDialog {
public:
    // quality: 0 low, 1 medium, 2 high; any other value checks no button.
    CViewerPrintDialog(int quality, QPrinter* printer, QWidget* parent = nullptr);

    int GetQuality() const { return m_quality; }

    // The program's printer: Print Setup's choices stay on it for the next
    // print.
    static QPrinter& GetPrinter();

    QRadioButton* qualityButton(int quality) const { return m_buttons[quality]; }

private:
    void Choose(int quality);

    int m_quality;
    QRadioButton* m_buttons[3];
};
