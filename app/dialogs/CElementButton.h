#pragma once
// The button of one element in the periodic table: its symbol (the button's
// text) on its colour over the whole button, in black or white for contrast.

#include "app/dialogs/CColorButton.h"

class CElementButton : public CColorButton {
public:
    using CColorButton::CColorButton;

    // Black when 0.30 R + 0.59 G + 0.11 B, divided by 765, is at least 0.15,
    // else white.
    static QColor SymbolColor(COLORREF color);

protected:
    void paintEvent(QPaintEvent* event) override;
};
