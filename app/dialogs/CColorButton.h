#pragma once
// A push button that shows a colour swatch framed in 3-D, with its text
// centred over it (usually none).

#include <QPushButton>

#include <cstdint>

// 0x00BBGGRR.
using COLORREF = uint32_t;

class CColorButton : public QPushButton {
public:
    explicit CColorButton(QWidget* parent = nullptr) : QPushButton(parent) {}

    // Repaints only when the colour changes.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_color; }

    static QColor ToQColor(COLORREF color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_color = 0;
};
