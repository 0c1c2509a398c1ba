#pragma once
// The grid's colour cell: the colour's "R G B" text beside a framed square of
// the colour; the hot spot opens the colour dialog.

#include "app/dialogs/CGXGridHotSpotControl.h"

class CGXGridColorBox : public CGXGridHotSpotControl {
public:
    static constexpr unsigned controlId = 228;
    // The cell's colour for the square (user attribute 233), a QColor.
    static constexpr int colorRole = Qt::UserRole + 233;
    static constexpr int squareSize = 14;
    static constexpr int squareMargin = 3;

    using CGXGridHotSpotControl::CGXGridHotSpotControl;

    // The colour dialog on the text's colour; its choice as "R G B".
    QString ChooseText(QWidget* parent, const QString& text) const override;
    // The colour of an "R G B" text or colour name, as the model reads it.
    static QColor ParseColor(const QString& text);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The text and, from it, the square's colour.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
