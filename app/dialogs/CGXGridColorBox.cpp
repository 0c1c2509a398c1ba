/*
 * Draws a colour cell as its text moved right of a framed square filled from the colorRole data,
 * and brings that data up to date whenever an edit is stored. Colours pass between text and QColor
 * through the model's Color type, both for the chooser and for the square.
 */
#include "app/dialogs/CGXGridColorBox.h"

#include "core/Color.h"

#include <QColorDialog>
#include <QPainter>

using Orlun_MolecularDataModel::Color;

QColor CGXGridColorBox::ParseColor(const QString& text)
{
    Color color;
    color.SetRGB(text.toStdString());
    // The result is always opaque, since only red, green and blue are passed.
    return QColor(color.GetR(), color.GetG(), color.GetB());
}

QString CGXGridColorBox::ChooseText(QWidget* parent, const QString& text) const
{
    const QColor chosen =
        QColorDialog::getColor(ParseColor(text), parent, QString(), QColorDialog::DontUseNativeDialog);
    // A cancelled dialog gives an invalid colour, answered with a null text so the cell keeps its
    // text.
    if (!chosen.isValid())
        return QString();
    Color color;
    color.SetRGB(chosen.red(), chosen.green(), chosen.blue());
    return QString::fromStdString(color.GetRGBString());
}

void CGXGridColorBox::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant color = index.data(colorRole);
    // Cells without colorRole data draw as plain text.
    if (!color.isValid()) {
        CGXGridHotSpotControl::paint(painter, option, index);
        return;
    }
    // The text moves right of the square; the square goes over the cell's
    // background.
    QStyleOptionViewItem textOption(option);
    // With margin 3 and size 14 the text starts 20 pixels right of the cell's left edge.
    textOption.rect.setLeft(option.rect.left() + squareMargin + squareSize + squareMargin);
    painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
    CGXGridHotSpotControl::paint(painter, textOption, index);
    // For a cell centred at y 50 the square's top is 50 - 7 + 1 = 44, so it spans 44 to 57.
    const QRect square(option.rect.left() + squareMargin, option.rect.center().y() - squareSize / 2 + 1,
                       squareSize, squareSize);
    painter->save();
    painter->fillRect(square, color.value<QColor>());
    painter->setPen(Qt::black);
    painter->setBrush(Qt::NoBrush);
    // Shrunk by one so the one-pixel frame lies on the square's edge pixels.
    painter->drawRect(square.adjusted(0, 0, -1, -1));
    painter->restore();
}

void CGXGridColorBox::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    CGXGridHotSpotControl::setModelData(editor, model, index);
    // The text is read back after the base stores it, so the square follows what the model kept.
    model->setData(index, ParseColor(index.data(Qt::EditRole).toString()), colorRole);
}
