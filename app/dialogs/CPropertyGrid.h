#pragma once
// The two-column grid of the properties dialog ("PROPERTY", "VALUE"). Each
// row's cells are edited by the cell control registered under an id; a
// read-only cell keeps its text and shows the read-only background. The last
// column takes the rest of the width. Ctrl+C, Ctrl+X and Ctrl+V copy, cut and
// paste the current cell's text.

#include <QStringList>
#include <QTableWidget>

#include <map>

class QStyledItemDelegate;

class CPropertyGrid : public QTableWidget {
public:
    // The drop-down list of a row's choices (the grid's own control).
    static constexpr unsigned dropDownListId = 1;
    // A cell's choices for the drop-down list, a QStringList.
    static constexpr int choicesRole = Qt::UserRole + 1;

    explicit CPropertyGrid(QWidget* parent = nullptr);

    // Creates the cell controls; done once by the constructor.
    void RegisterControls();
    // The control registered under id; null when none is.
    QStyledItemDelegate* GetControl(unsigned id) const;

    // Sets the text of a cell, edited with the control (every cell of the row
    // shares it).
    void SetCell(int row, int col, const QString& text, unsigned controlId);
    void SetChoices(int row, int col, const QStringList& choices);
    void SetReadOnly(int row, int col, bool readOnly);
    bool IsReadOnly(int row, int col) const;
    QString GetValue(int row, int col) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::map<unsigned, QStyledItemDelegate*> m_controls;
};
