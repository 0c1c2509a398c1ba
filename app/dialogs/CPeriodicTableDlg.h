#pragma once
// "Change Element Properties": a click on an element edits its colour and
// van der Waals radius, Reset restores every element. The changes go into
// the program's element table at once, are not undone, and are kept for the
// next run in the settings section "Periodic Table".

#include "app/dialogs/CPeriodicTable.h"

class CViewerDoc;
class QSettings;

class CPeriodicTableDlg : public CPeriodicTable {
public:
    explicit CPeriodicTableDlg(QWidget* parent);

    // Whether an element changed or the elements were reset.
    bool IsChanged() const { return m_changed; }

    void OnElementClicked(unsigned id) override;
    // Asks first.
    void OnReset();

    // Recolours the document's atoms to their elements' colours and redraws
    // its views, also when only a radius changed.
    static void ApplyElementChanges(CViewerDoc& document);

    // "Element Count" and "Element #n": red, green and blue as fractions,
    // the covalent and the van der Waals radius.
    static void SaveElementData(QSettings& settings);
    // Values of the table's element types only, each whole and in range
    // (fractions 0 to 1, radii 0 to 100); others are skipped.
    static void LoadElementData(QSettings& settings);

private:
    bool m_changed = false;
};
