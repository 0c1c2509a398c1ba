#pragma once
// The grid's point cell: three numbers; the hot spot opens "3D Point".

#include "app/dialogs/CGXGridHotSpotControl.h"

class CGXGridPoint3DBox : public CGXGridHotSpotControl {
public:
    static constexpr unsigned controlId = 230;

    using CGXGridHotSpotControl::CGXGridHotSpotControl;

    // Missing numbers count as 0.
    QString ChooseText(QWidget* parent, const QString& text) const override;
};
