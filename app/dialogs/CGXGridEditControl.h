#pragma once
// The grid's text cell: a plain one-line edit.

#include <QStyledItemDelegate>

class CGXGridEditControl : public QStyledItemDelegate {
public:
    static constexpr unsigned controlId = 232;

    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
