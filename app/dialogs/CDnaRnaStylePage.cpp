/*
 * Builds the DNA/RNA page and moves values between its controls and a nucleic-acid display
 * command. PreparePage fills the command from the current tree, then sets the radios, swatch and
 * scheme list from what the command defines. CreateCommand writes back the checked style and
 * either the scheme or the custom colour, then returns a copy. The colouring controls follow the
 * style: all are disabled under Off, and only the swatch is enabled under Arrows.
 */
#include "app/dialogs/CDnaRnaStylePage.h"

#include "app/dialogs/CSmartPropSheet.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace Orlun_MolecularDataModel;

CDnaRnaStylePage::CDnaRnaStylePage() : CDisplayStylePage(templateId)
{
    auto* styleBox = new QGroupBox("Style");
    m_style = AddRadios(new QVBoxLayout(styleBox), {{1009, "Off"}, {1058, "Ladder"}, {1112, "Rings"}, {1113, "Arrows"}});
    connect(m_style, &QButtonGroup::idClicked, this, &CDnaRnaStylePage::OnStyleClicked);

    QGroupBox* colorBox = AddColoringBox(&m_coloring, &m_schemes);
    connect(m_coloring, &QButtonGroup::idClicked, this, [this](int radio) {
        if (radio == colorBy)
            Enable({m_schemes, GetSwatch(), m_coloring->button(colorBy), m_coloring->button(custom)}, true);
    });
    OnSwatchColorChosen([this] { CheckRadio(m_coloring, custom); });

    auto* right = new QVBoxLayout;
    right->addWidget(colorBox);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(styleBox, 0, Qt::AlignTop);
    layout->addLayout(right);
}

bool CDnaRnaStylePage::IsApplicable()
{
    TreeRoot* root = CSmartPropSheet::GetCurrentTreeRoot();
    return root != nullptr && root->CheckForObjects(FilterType(NucleicAcidChain::classType, Filter::include));
}

void CDnaRnaStylePage::PreparePage()
{
    m_command.SetInitialValues(CSmartPropSheet::GetCurrentTreeRoot());
    // The style is -1 when the command defines none, which leaves every style radio unchecked.
    const int style = m_command.IsStyleDefined() ? static_cast<int>(m_command.GetStyle()) : -1;
    CheckRadio(m_style, style);
    const std::string scheme = m_command.IsSchemeDefined() ? m_command.GetScheme() : "Residue";
    // The mask keeps the low three bytes, the 0x00BBGGRR colour the swatch expects.
    GetSwatch()->SetColor(m_command.GetColor().GetRGB() & 0xFFFFFF);

    FillSchemeList(m_schemes, m_command.GetSchemeList());
    CheckRadio(m_coloring, colorBy);
    // A defined colour checks Custom unless the style is Off, and the list shows Residue.
    // Otherwise the command's scheme is selected, or Residue when it has none.
    if (m_command.IsColorDefined()) {
        SelectScheme(m_schemes, "Residue");
        if (style != off)
            CheckRadio(m_coloring, custom);
    } else {
        SelectScheme(m_schemes, scheme);
    }
    const std::vector<QWidget*> coloring = {m_schemes, GetSwatch(), m_coloring->button(colorBy),
                                            m_coloring->button(custom)};
    // A style of -1 enables these controls too, since it is neither off nor arrows.
    Enable(coloring, style != off && style != arrows);
    if (style == arrows)
        Enable({GetSwatch(), m_coloring->button(custom)}, true);
}

CmdDisplayStyle* CDnaRnaStylePage::CreateCommand()
{
    if (!IsModified() || !ValidateControls().empty())
        return nullptr;
    // With no style checked, checkedId gives -1, which is written as 0, the same as off.
    m_command.SetStyle(std::max(m_style->checkedId(), 0));
    const std::string scheme = SchemeText(m_schemes);
    // An empty scheme list has no current text, so Color By then writes no scheme.
    if (m_coloring->checkedId() == colorBy && !scheme.empty())
        m_command.SetScheme(scheme);
    else if (m_coloring->checkedId() == custom)
        m_command.SetColor(Color(GetSwatch()->GetColor()));
    return static_cast<CmdDisplayStyle*>(m_command.Copy());
}

void CDnaRnaStylePage::OnStyleClicked(int radio)
{
    Enable({m_schemes, GetSwatch(), m_coloring->button(colorBy), m_coloring->button(custom)}, radio != off);
    if (radio == arrows) {
        Enable({m_schemes, m_coloring->button(colorBy), m_coloring->button(custom)}, false);
        GetSwatch()->setEnabled(true);
    }
}
