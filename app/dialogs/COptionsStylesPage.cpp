/*
 * Maps the record's import display styles to and from three drop-down lists. Each style table
 * pairs an item's text with its stored number, in list order, so a stored number is not the item's
 * index. Lookups go by text in both directions and fall back for unknown values. A selection
 * change writes all three styles together and notifies the sheet, and a flag keeps reloading from
 * writing anything. Validation refuses the choice where all three are Off.
 */
#include "app/dialogs/COptionsStylesPage.h"

#include "app/dialogs/DialogStrings.h"
#include "app/shell/CViewerOptions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

struct Style {
    const char* text;
    int value;
};

// In list order.
const std::vector<Style> atomStyles = {{"Off", 0}, {"Line", 1}, {"Stick", 2}, {"Ball and Stick", 3},
                                       {"Scaled Ball and Stick", 9}, {"CPK", 4}};
// Stored numbers do not follow list order. Among atom styles, CPK (4) is listed after Scaled Ball
// and Stick (9); here Ca Wire (7) comes before Ca Stick (4).
const std::vector<Style> proteinStyles = {{"Off", 0},         {"Ca Wire", 7},     {"Ca Stick", 4},
                                          {"Line Ribbon", 1}, {"Flat Ribbon", 2}, {"Solid Ribbon", 3},
                                          {"Tube", 5},        {"Schematic", 6}};
const std::vector<Style> dnaRnaStyles = {{"Off", 0}, {"Ladder", 1}, {"Rings", 2}, {"Arrows", 3}};

bool SameWithoutCase(const std::string& a, const char* b)
{
    const std::string other(b);
    // The four-iterator form also compares lengths, so "line" matches "Line" but "Lin" matches
    // nothing.
    return std::equal(a.begin(), a.end(), other.begin(), other.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

int FromText(const std::vector<Style>& styles, const std::string& text, int fallback)
{
    for (const Style& style : styles)
        if (SameWithoutCase(text, style.text))
            return style.value;
    // Example: "cpk" in the atom table gives 4, while "Sphere" gives the caller's fallback.
    return fallback;
}

std::string ToText(const std::vector<Style>& styles, int value, const char* fallback)
{
    // The first entry with the value wins; no table repeats a value.
    for (const Style& style : styles)
        if (style.value == value)
            return style.text;
    return fallback;
}

QComboBox* MakeList(const std::vector<Style>& styles, const char* id)
{
    auto* list = new QComboBox;
    list->setObjectName(id);
    for (const Style& style : styles)
        list->addItem(style.text);
    return list;
}

void Show(QComboBox* list, const std::string& text)
{
    // findText is exact and returns -1 for a missing text, and setCurrentIndex(-1) clears the
    // list. Every text from ToText is a listed item, including the fallbacks.
    list->setCurrentIndex(list->findText(QString::fromStdString(text)));
}

} // namespace

int COptionsStylesPage::AtomStyleFromText(const std::string& text)
{
    return FromText(atomStyles, text, 1);
}

std::string COptionsStylesPage::AtomStyleText(int style)
{
    return ToText(atomStyles, style, "Line");
}

int COptionsStylesPage::ProteinStyleFromText(const std::string& text)
{
    return FromText(proteinStyles, text, 0);
}

std::string COptionsStylesPage::ProteinStyleText(int style)
{
    return ToText(proteinStyles, style, "Off");
}

int COptionsStylesPage::DnaRnaStyleFromText(const std::string& text)
{
    return FromText(dnaRnaStyles, text, 0);
}

std::string COptionsStylesPage::DnaRnaStyleText(int style)
{
    return ToText(dnaRnaStyles, style, "Off");
}

COptionsStylesPage::COptionsStylesPage(CViewerDoc* document, CViewerOptions* record)
    : COptionsPage(templateId, document, record), m_atom(MakeList(atomStyles, "1234")),
      m_protein(MakeList(proteinStyles, "1232")), m_dnaRna(MakeList(dnaRnaStyles, "1233"))
{
    auto* layout = new QFormLayout(this);
    layout->addRow("Atom Display Style:", m_atom);
    layout->addRow("Protein Display Style:", m_protein);
    layout->addRow("DNA / RNA Display Style:", m_dnaRna);
    auto* note = new QLabel("Note: These default display styles are not applied to QRV files on import.");
    note->setWordWrap(true);
    layout->addRow(note);

    UpdateFromRecord();
    for (QComboBox* list : {m_atom, m_protein, m_dnaRna})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { OnSelectionChanged(); });
}

void COptionsStylesPage::UpdateFromRecord()
{
    m_loading = true;
    // A stored value missing from a table is shown as that list's fallback item, but the fallback
    // is not written back into the record.
    Show(m_atom, AtomStyleText(m_importOptions->GetAtomDisplayStyle()));
    Show(m_protein, ProteinStyleText(m_importOptions->GetProteinDisplayStyle()));
    Show(m_dnaRna, DnaRnaStyleText(m_importOptions->GetDnaRnaDisplayStyle()));
    m_loading = false;
}

void COptionsStylesPage::OnSelectionChanged()
{
    if (m_loading)
        return;
    // Read by text rather than by index, because the stored numbers do not follow list order.
    const int atom = AtomStyleFromText(m_atom->currentText().toStdString());
    const int protein = ProteinStyleFromText(m_protein->currentText().toStdString());
    const int dnaRna = DnaRnaStyleFromText(m_dnaRna->currentText().toStdString());
    if (atom == m_importOptions->GetAtomDisplayStyle() && protein == m_importOptions->GetProteinDisplayStyle() &&
        dnaRna == m_importOptions->GetDnaRnaDisplayStyle())
        return;
    // All three are written even when only one changed.
    m_importOptions->SetAtomDisplayStyle(atom);
    m_importOptions->SetProteinDisplayStyle(protein);
    m_importOptions->SetDnaRnaDisplayStyle(dnaRna);
    NotifyChanged();
}

std::string COptionsStylesPage::ValidateControls()
{
    // Checks the lists, not the record. OnSelectionChanged has already stored an all-Off choice,
    // and only this check refuses it.
    if (AtomStyleFromText(m_atom->currentText().toStdString()) == 0 &&
        ProteinStyleFromText(m_protein->currentText().toStdString()) == 0 &&
        DnaRnaStyleFromText(m_dnaRna->currentText().toStdString()) == 0)
        return LoadResourceString(DialogStringIds::cannotTurnOffAllDisplayTypes);
    return {};
}
