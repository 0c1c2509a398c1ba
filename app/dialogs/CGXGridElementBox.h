#pragma once
// The grid's element cell: an element's name; the hot spot opens the
// periodic table to pick another.

#include "app/dialogs/CGXGridHotSpotControl.h"

class CGXGridElementBox : public CGXGridHotSpotControl {
public:
    static constexpr unsigned controlId = 229;

    using CGXGridHotSpotControl::CGXGridHotSpotControl;

    QString ChooseText(QWidget* parent, const QString& text) const override;
};
