/*
 * Builds the Cell page of the display-style sheet: Off, Line and Stick radios, an axis-label
 * check, a colour swatch and a ranged stick-radius edit. PreparePage loads the member command from
 * the sheet's current tree and sets each control it defines. EnableForStyle then enables only the
 * controls the checked style uses. CreateCommand writes every control back into the command and
 * returns its copy.
 */
#include "app/dialogs/CCellStylePage.h"

#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/CSmartPropSheet.h"
#include "datamodel/crystal/Cell.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Orlun_MolecularDataModel;

CCellStylePage::CCellStylePage() : CDisplayStylePage(templateId)
{
    auto* styleBox = new QGroupBox("Style");
    // The checked radio's id later goes unchanged into the command as its style code.
    m_style = AddRadios(new QVBoxLayout(styleBox), {{1009, "Off"}, {1010, "Line"}, {1020, "Stick"}});
    connect(m_style, &QButtonGroup::idClicked, this, &CCellStylePage::EnableForStyle);

    m_labelAxes = AddCheck(1011, "Label Axes");
    m_labelAxes->setChecked(true);
    m_colorLabel = new QLabel("Color:");
    m_colorLabel->setObjectName("1066");
    m_stickRadius = AddRangedEdit(1021, 0.5, m_command.GetStickRadiusMinimum(), m_command.GetStickRadiusMaximum());
    m_stickRadiusLabel = new QLabel("Stick Radius:");
    m_stickRadiusLabel->setObjectName("1059");
    // Registers the swatch's colour choice with no extra action; no radio follows the colour on
    // this page.
    OnSwatchColorChosen([] {});
    // Stick stays checked until PreparePage reads a defined style.
    CheckRadio(m_style, stick);

    auto* fields = new QGridLayout;
    fields->addWidget(m_labelAxes, 0, 0, 1, 2);
    fields->addWidget(m_colorLabel, 1, 0);
    fields->addWidget(GetSwatch(), 1, 1, Qt::AlignLeft);
    fields->addWidget(m_stickRadiusLabel, 2, 0);
    fields->addWidget(m_stickRadius, 2, 1);
    fields->setRowStretch(3, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(styleBox, 0, Qt::AlignTop);
    layout->addLayout(fields);
}

bool CCellStylePage::IsApplicable()
{
    TreeRoot* root = CSmartPropSheet::GetCurrentTreeRoot();
    return root != nullptr && root->CheckForObjects(FilterType(Cell::classType, Filter::include));
}

void CCellStylePage::PreparePage()
{
    m_command.SetInitialValues(CSmartPropSheet::GetCurrentTreeRoot());
    if (m_command.IsStyleDefined()) {
        const long style = m_command.GetStyle();
        // Codes other than line and stick check Off, so a style this page cannot show appears as
        // Off.
        CheckRadio(m_style, style == line || style == stick ? static_cast<int>(style) : off);
    }
    if (m_command.IsStickRadiusDefined())
        m_stickRadius->SetValue(m_command.GetStickRadius());
    if (m_command.IsAxisFlagDefined())
        m_labelAxes->setChecked(m_command.GetAxisFlag());
    GetSwatch()->SetColor(m_command.GetColor().GetRGB() & 0xFFFFFF);
    // idClicked covers only clicks, so the enabling for the style just loaded is set here.
    EnableForStyle(m_style->checkedId());
}

CmdDisplayStyle* CCellStylePage::CreateCommand()
{
    if (!IsModified() || !ValidateControls().empty())
        return nullptr;
    m_command.SetStyle(m_style->checkedId());
    m_command.SetStickRadius(static_cast<float>(m_stickRadius->GetValue()));
    m_command.SetAxisFlag(m_labelAxes->isChecked());
    m_command.SetColor(Color(GetSwatch()->GetColor()));
    return static_cast<CmdDisplayStyle*>(m_command.Copy());
}

void CCellStylePage::EnableForStyle(int radio)
{
    // The axis labels and colour apply to Line and Stick, the radius to Stick only. Off also
    // clears the axis check, so CreateCommand sends it unchecked.
    Enable({m_labelAxes, GetSwatch(), m_colorLabel}, radio != off);
    Enable({m_stickRadius, m_stickRadiusLabel}, radio == stick);
    if (radio == off)
        m_labelAxes->setChecked(false);
}
