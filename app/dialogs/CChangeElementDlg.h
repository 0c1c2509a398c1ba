#pragma once
// The element picker of the property grid's element cells: a click chooses
// an element and enables OK, a double click chooses and closes, the second
// button cancels with none chosen.

#include "app/dialogs/CPeriodicTable.h"

class CChangeElementDlg : public CPeriodicTable {
public:
    explicit CChangeElementDlg(QWidget* parent);

    // Null when none was chosen.
    const Element* GetElement() const { return m_element; }

    void OnElementClicked(unsigned id) override;
    void OnElementDoubleClicked(unsigned id) override;
    void OnCancel();

private:
    const Element* m_element = nullptr;
};
