/*
 * A display-style page for amino-acid chains that reads and builds an amino-acid-chain display
 * command. PreparePage loads the command's current values from the sheet's tree root and disables
 * the styles that the command's hints rule out. The checked style radio then decides which
 * colouring and size controls are enabled. CreateCommand clears the command's settings, sets only
 * what the page shows and returns a copy. Radio indexes and command style codes differ and are
 * mapped through the codes table.
 */
#include "app/dialogs/CProteinStylePage.h"

#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/CSmartPropSheet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>

using namespace Orlun_MolecularDataModel;

namespace {

// The command's style code of each radio.
constexpr long codes[] = {0, 7, 4, 1, 2, 3, 5, 6};

} // namespace

CProteinStylePage::CProteinStylePage() : CDisplayStylePage(templateId)
{
    auto* styleBox = new QGroupBox("Style");
    m_style = AddRadios(new QVBoxLayout(styleBox), {{1009, "Off"},
                                                    {1133, "Ca Wire"},
                                                    {1030, "Ca Stick"},
                                                    {1031, "Line Ribbon"},
                                                    {1032, "Flat Ribbon"},
                                                    {1033, "Solid Ribbon"},
                                                    {1110, "Tube"},
                                                    {1111, "Schematic"}});
    connect(m_style, &QButtonGroup::idClicked, this, &CProteinStylePage::OnStyleClicked);

    QGroupBox* colorBox = AddColoringBox(&m_coloring, &m_schemes);
    // Picking a scheme selects colour by scheme, and picking a swatch colour selects the custom
    // radio.
    connect(m_schemes, &QComboBox::activated, this, [this] { CheckRadio(m_coloring, colorBy); });
    OnSwatchColorChosen([this] { CheckRadio(m_coloring, custom); });

    // Starts at 1.0 and is bounded by the command's own minimum and maximum display size.
    m_displaySize = AddRangedEdit(1138, 1.0, m_command.GetDisplaySizeMinimum(), m_command.GetDisplaySizeMaximum());
    m_displaySizeLabel = new QLabel("Display Size:");
    m_displaySizeLabel->setObjectName("1139");
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_displaySizeLabel);
    sizeRow->addWidget(m_displaySize);

    auto* right = new QVBoxLayout;
    right->addWidget(colorBox);
    right->addLayout(sizeRow);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(styleBox);
    layout->addLayout(right);
}

bool CProteinStylePage::IsApplicable()
{
    return m_command.IsSuitable(CSmartPropSheet::GetCurrentChemDoc());
}

void CProteinStylePage::PreparePage()
{
    m_command.SetInitialValues(CSmartPropSheet::GetCurrentTreeRoot());
    // An undefined style passes -1 and checks no style radio.
    CheckRadio(m_style, m_command.IsStyleDefined() ? RadioOfCode(m_command.GetStyle()) : -1);
    // Only the low 24 bits of the command's colour go to the swatch.
    GetSwatch()->SetColor(m_command.GetColor().GetRGB() & 0xFFFFFF);
    m_displaySize->SetValue(m_command.GetDisplaySize());

    using Hint = CmdDisplayStyleAminoAcidChain::Hint;
    // The C-alpha styles need the C-alpha hint, and the ribbons need the oxygen hint as well. Each
    // ruled-out radio is unchecked before it is disabled, so no disabled style stays selected.
    const bool hasCAlpha = m_command.CheckHint(Hint::hasCAlpha);
    for (int radio : {caWire, caStick, tube})
        if (!hasCAlpha) {
            Uncheck(m_style->button(radio));
            m_style->button(radio)->setEnabled(false);
        }
    for (int radio : {lineRibbon, flatRibbon, solidRibbon})
        if (!hasCAlpha || !m_command.CheckHint(Hint::hasOxygen)) {
            Uncheck(m_style->button(radio));
            m_style->button(radio)->setEnabled(false);
        }
    // 6 is the schematic radio's code in the codes table.
    if (!m_command.IsDisplayStyleSuitable(CSmartPropSheet::GetCurrentChemDoc(), 6)) {
        Uncheck(m_style->button(schematic));
        m_style->button(schematic)->setEnabled(false);
    }
    // With no radio checked, -1 enables the colouring controls and disables the display size.
    EnableForStyle(m_style->checkedId());

    FillSchemeList(m_schemes, m_command.GetSchemeList());
    const std::string scheme = m_command.GetScheme();
    // An empty or Custom scheme shows Residue in the list; the colour-by radio is checked only
    // when the scheme text is empty but the scheme is defined.
    SelectScheme(m_schemes, scheme.empty() || scheme == "Custom" ? "Residue" : scheme);
    CheckRadio(m_coloring, scheme.empty() && m_command.IsSchemeDefined() ? colorBy : -1);
}

CmdDisplayStyle* CProteinStylePage::CreateCommand()
{
    // Null means this page contributes nothing: either nothing was modified or a control failed
    // validation.
    if (!IsModified() || !ValidateControls().empty())
        return nullptr;
    // All four settings are undefined first, so the copy carries nothing that the page leaves
    // unset.
    m_command.UndefineColor();
    m_command.UndefineDisplaySize();
    m_command.UndefineScheme();
    m_command.UndefineStyle();
    if (m_style->checkedId() >= 0)
        m_command.SetStyle(CodeOfRadio(m_style->checkedId()));
    const std::string scheme = SchemeText(m_schemes);
    // Colour applies only with the custom radio, and a scheme only with colour-by and a non-empty
    // scheme; the display size is always set.
    if (m_coloring->checkedId() == custom)
        m_command.SetColor(Color(GetSwatch()->GetColor()));
    else if (m_coloring->checkedId() == colorBy && !scheme.empty())
        m_command.SetScheme(scheme);
    m_command.SetDisplaySize(m_displaySize->GetValue());
    return static_cast<CmdDisplayStyle*>(m_command.Copy());
}

// codes maps a radio index to a style code: Ca Stick is radio 2 with code 4, so code 4 returns 2.
// A code that is not in the table gives -1.
int CProteinStylePage::RadioOfCode(long code)
{
    for (int radio = 0; radio < static_cast<int>(std::size(codes)); ++radio)
        if (codes[radio] == code)
            return radio;
    return -1;
}

// radio must be 0 to 7; it indexes the table without a check.
long CProteinStylePage::CodeOfRadio(int radio)
{
    return codes[radio];
}

void CProteinStylePage::OnStyleClicked(int radio)
{
    EnableForStyle(radio);
    // Schematic also switches the colouring to the Secondary Type scheme.
    if (radio == schematic) {
        CheckRadio(m_coloring, colorBy);
        SelectScheme(m_schemes, "Secondary Type");
    }
}

void CProteinStylePage::EnableForStyle(int radio)
{
    Enable({m_schemes, GetSwatch(), m_coloring->button(colorBy), m_coloring->button(custom)}, radio != off);
    // Only Ca Stick, the three ribbons and Tube take a display size; Off, Ca Wire and Schematic
    // disable it.
    const bool sized = radio == caStick || radio == lineRibbon || radio == flatRibbon || radio == solidRibbon ||
                       radio == tube;
    Enable({m_displaySize, m_displaySizeLabel}, sized);
}
