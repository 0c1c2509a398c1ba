#pragma once
// A grid cell edited as text with a button at its right end (the hot spot)
// that opens a chooser; what the chooser gives replaces the text and is
// stored at once.

#include <QStyledItemDelegate>
#include <QWidget>

class QLineEdit;
class QToolButton;

class CGXGridHotSpotEdit : public QWidget {
public:
    explicit CGXGridHotSpotEdit(QWidget* parent);

    QLineEdit* GetEdit() const { return m_edit; }
    QToolButton* GetHotSpot() const { return m_hotSpot; }

private:
    QLineEdit* m_edit;
    QToolButton* m_hotSpot;
};

class CGXGridHotSpotControl : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The chooser opened on text: the new text, or a null text when cancelled.
    virtual QString ChooseText(QWidget* parent, const QString& text) const = 0;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
