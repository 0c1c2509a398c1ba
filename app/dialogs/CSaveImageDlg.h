#pragma once
// "Save Image": the pixel size of a picture of the 3-D window, entered in
// centimetres, inches, percent of the window or pixels, the window's aspect
// ratio optionally kept. The unit chosen last is kept for the program's run.

#include "app/dialogs/CSmartDialog.h"

#include <QPointF>
#include <QTimer>

class CNumericEdit;
class QCheckBox;
class QComboBox;

class CSaveImageDlg : public CSmartDialog {
public:
    static constexpr unsigned templateId = 172;
    enum Unit { centimeters = 0, inches = 1, percent = 2, pixels = 3 };

    // windowWidth and windowHeight: the 3-D window's client size in pixels;
    // the resolution is the screen's logical dots per inch.
    CSaveImageDlg(int windowWidth, int windowHeight, QWidget* parent);
    CSaveImageDlg(int windowWidth, int windowHeight, QWidget* parent, QPointF dotsPerInch);

    // The entered size in pixels, rounded.
    int GetImageHeight() const;
    int GetImageWidth() const;

    int GetUnit() const { return m_unit; }
    // Converts both values from the current unit and remembers unit.
    void SetUnit(int unit);
    // Handles the edits typed since the last idle turn.
    void OnIdle();
    void OnKeepAspectRatio();
    // Checks the values' range (a message otherwise) before closing.
    void accept() override;

    CNumericEdit* GetHeightEdit() const { return m_heightEdit; }
    CNumericEdit* GetWidthEdit() const { return m_widthEdit; }
    QComboBox* GetUnitList() const { return m_unitList; }
    QCheckBox* GetKeepAspectCheck() const { return m_keepAspectCheck; }

    static int GetRememberedUnit() { return rememberedUnit; }

protected:
    bool event(QEvent* event) override;

private:
    double ToPixels(double value, int unit, bool vertical) const;
    // pixels in unit, rounded as the unit shows it.
    double FromPixels(double pixels, int unit, bool vertical) const;
    int Precision(int unit) const;
    void ShowValues();

    static inline int rememberedUnit = pixels;

    bool m_keepAspect = true;
    double m_height;
    double m_width;
    CNumericEdit* m_heightEdit;
    CNumericEdit* m_widthEdit;
    QComboBox* m_unitList;
    QCheckBox* m_keepAspectCheck;
    bool m_heightEditedLast = true;
    bool m_heightChanged = false;
    bool m_widthChanged = false;
    int m_unit = pixels;
    // At least a pixel each, so that percent and the ratio stay finite.
    double m_windowHeight;
    double m_windowWidth;
    double m_aspect;
    double m_dotsPerInchX;
    double m_dotsPerInchY;
    double m_dotsPerCentimeterX;
    double m_dotsPerCentimeterY;
    QTimer m_idle;
};
