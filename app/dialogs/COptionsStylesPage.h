#pragma once
// The "Display Styles" options page: the atom, protein and DNA/RNA styles
// that reading a file applies. At least one must stay on.

#include "app/dialogs/COptionsPage.h"

#include <string>

class QComboBox;

class COptionsStylesPage : public COptionsPage {
public:
    static constexpr unsigned templateId = 251;

    COptionsStylesPage(CViewerDoc* document, CViewerOptions* record);

    void UpdateFromRecord() override;
    // All three Off is refused.
    std::string ValidateControls() override;

    // A list item's text (any case) as a style, and a style as the item
    // shown; unknown texts and styles fall back to Line, Off and Off.
    static int AtomStyleFromText(const std::string& text);
    static std::string AtomStyleText(int style);
    static int ProteinStyleFromText(const std::string& text);
    static std::string ProteinStyleText(int style);
    static int DnaRnaStyleFromText(const std::string& text);
    static std::string DnaRnaStyleText(int style);

private:
    void OnSelectionChanged();

    QComboBox* m_atom;
    QComboBox* m_protein;
    QComboBox* m_dnaRna;
    bool m_loading = false;
};
