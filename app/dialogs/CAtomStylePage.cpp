/*
 * Builds the atom page of the display-style sheet: seven style radios with a bond-order check,
 * colouring by scheme or by a custom swatch colour, and three ranged size edits. PreparePage loads
 * the member command from the sheet's current tree and sets each control the command defines.
 * CreateCommand writes the controls back into that same command and hands out its copy. The style
 * radio and the bond-order check together stand for one command style code through the codes
 * table, and the bond-order choice outlives the page in a flag shared by the whole run.
 */
#include "app/dialogs/CAtomStylePage.h"

#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/CSmartPropSheet.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <iterator>

using namespace Orlun_MolecularDataModel;

namespace {

// Per radio: the code with bond orders shown, and without.
constexpr long codes[][2] = {{0, 0}, {1, 6}, {2, 7}, {3, 8}, {9, 10}, {4, 4}, {5, 5}};

// A function-local static, starting true; every page reads and writes this one flag.
bool& DisplayBondOrder()
{
    static bool display = true;
    return display;
}

} // namespace

CAtomStylePage::CAtomStylePage() : CDisplayStylePage(templateId)
{
    auto* styleBox = new QGroupBox("Style");
    auto* styleLayout = new QVBoxLayout(styleBox);
    // Listed in the order of the Style enum and of the rows of codes, which RadioOfCode and
    // CodeOfRadio rely on.
    m_style = AddRadios(styleLayout, {{1009, "Off"},
                                      {1010, "Line"},
                                      {1020, "Stick"},
                                      {1011, "Ball and Stick"},
                                      {1219, "Scaled Ball and Stick"},
                                      {1012, "CPK"},
                                      {1013, "Polyhedron"}});
    m_bondOrder = AddCheck(1192, "Display Bond Order");
    styleLayout->addWidget(m_bondOrder);

    QGroupBox* colorBox = AddColoringBox(&m_coloring, &m_schemes);
    // Picking a scheme checks the colorBy radio and picking a swatch colour checks custom, so the
    // colouring radio follows the user's last colour choice.
    connect(m_schemes, &QComboBox::activated, this, [this] { CheckRadio(m_coloring, colorBy); });
    OnSwatchColorChosen([this] { CheckRadio(m_coloring, custom); });

    auto* sizeBox = new QGroupBox("Size");
    auto* sizes = new QFormLayout(sizeBox);
    // The edits take what the command takes.
    m_stickSize = AddRangedEdit(1021, 0.2, m_command.GetStickSizeMinimum(), m_command.GetStickSizeMaximum());
    m_ballSize = AddRangedEdit(1019, 0.4, m_command.GetBallSizeMinimum(), m_command.GetBallSizeMaximum());
    m_cpkScale = AddRangedEdit(1018, 1.0, m_command.GetCPKScaleMinimum(), m_command.GetCPKScaleMaximum());
    sizes->addRow("Stick Size:", m_stickSize);
    sizes->addRow("Ball Size:", m_ballSize);
    sizes->addRow("CPK Scale:", m_cpkScale);

    auto* right = new QVBoxLayout;
    right->addWidget(colorBox);
    right->addWidget(sizeBox);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(styleBox);
    layout->addLayout(right);
}

bool CAtomStylePage::IsApplicable()
{
    TreeRoot* root = CSmartPropSheet::GetCurrentTreeRoot();
    return root != nullptr && root->CheckForObjects(FilterType(Atom::classType, Filter::include));
}

void CAtomStylePage::PreparePage()
{
    m_command.SetInitialValues(CSmartPropSheet::GetCurrentTreeRoot());
    // The check starts from the stored choice; a defined style can only turn it off here, never
    // on.
    m_bondOrder->setChecked(DisplayBondOrder());
    if (m_command.IsStyleDefined()) {
        bool bondOrders = true;
        // bondOrders stays true when RadioOfCode finds no match, so an unknown code leaves the
        // check as stored.
        CheckRadio(m_style, RadioOfCode(m_command.GetStyle(), &bondOrders));
        if (!bondOrders)
            m_bondOrder->setChecked(false);
    }
    if (m_command.IsBallSizeDefined())
        m_ballSize->SetValue(m_command.GetBallSize());
    if (m_command.IsStickSizeDefined())
        m_stickSize->SetValue(m_command.GetStickSize());
    if (m_command.IsCPKScaleDefined())
        m_cpkScale->SetValue(m_command.GetCPKScale());
    // Only the low 24 bits of the command's colour go to the swatch.
    GetSwatch()->SetColor(m_command.GetColor().GetRGB() & 0xFFFFFF);

    FillSchemeList(m_schemes, m_command.GetSchemeList());
    // "Element" is preferred; the command's own scheme is selected only when selecting "Element"
    // fails and the command defines no colour.
    if (!SelectScheme(m_schemes, "Element") && !m_command.IsColorDefined())
        SelectScheme(m_schemes, m_command.GetScheme());
}

CmdDisplayStyle* CAtomStylePage::CreateCommand()
{
    // Returns null both when nothing changed and when validation reports a message; a caller tells
    // the two apart with IsModified.
    if (!IsModified() || !ValidateControls().empty())
        return nullptr;
    const bool bondOrders = m_bondOrder->isChecked();
    // Stored before the command is built, so the next page prepared starts from this check.
    SetDisplayBondOrder(bondOrders);
    // checkedId is -1 while no style radio is checked, and the command's style is then left as
    // loaded.
    if (m_style->checkedId() >= 0)
        m_command.SetStyle(CodeOfRadio(m_style->checkedId(), bondOrders));
    m_command.SetBallSize(static_cast<float>(m_ballSize->GetValue()));
    m_command.SetStickSize(static_cast<float>(m_stickSize->GetValue()));
    m_command.SetCPKScale(static_cast<float>(m_cpkScale->GetValue()));
    const std::string scheme = SchemeText(m_schemes);
    // A scheme is set only when colorBy is checked and the list has text; custom sets the swatch
    // colour; with neither checked, the command's colouring stays as PreparePage loaded it.
    if (m_coloring->checkedId() == colorBy && !scheme.empty())
        m_command.SetScheme(scheme);
    else if (m_coloring->checkedId() == custom)
        m_command.SetColor(Color(GetSwatch()->GetColor()));
    return static_cast<CmdDisplayStyle*>(m_command.Copy());
}

int CAtomStylePage::RadioOfCode(long code, bool* bondOrders)
{
    // Rows are scanned in order and, within a row, the bond-order column first: code 7 gives radio
    // 2 with bondOrders false, and code 4 gives radio 5 with bondOrders true because both columns
    // hold 4. bondOrders is written only on a match.
    for (int radio = 0; radio < static_cast<int>(std::size(codes)); ++radio)
        for (int shown = 0; shown < 2; ++shown)
            if (codes[radio][shown] == code) {
                *bondOrders = shown == 0;
                return radio;
            }
    return -1;
}

long CAtomStylePage::CodeOfRadio(int radio, bool bondOrders)
{
    // Column 0 is the code with bond orders, column 1 without; radio 4 gives 9 or 10.
    return codes[radio][bondOrders ? 0 : 1];
}

bool CAtomStylePage::GetDisplayBondOrder()
{
    return DisplayBondOrder();
}

void CAtomStylePage::SetDisplayBondOrder(bool display)
{
    DisplayBondOrder() = display;
}
