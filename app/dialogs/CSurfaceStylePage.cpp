/*
 * Builds the surface page of the display-style sheet: style radios, a coloring choice between a
 * scheme list and a custom swatch, a probe radius edit and two checks. The page is offered only
 * when the current document holds a solid surface. PreparePage loads the command's initial values
 * from the tree and from the first surface found, and CreateCommand writes the controls back into
 * the command and returns a copy. The style and coloring handlers switch controls so that probe
 * radius is editable only for solvent and the other options only while the style is not off.
 */
#include "app/dialogs/CSurfaceStylePage.h"

#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/CSmartPropSheet.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Orlun_MolecularDataModel;

CSurfaceStylePage::CSurfaceStylePage() : CDisplayStylePage(templateId)
{
    auto* styleBox = new QGroupBox("Style");
    m_style = AddRadios(new QVBoxLayout(styleBox), {{1009, "Off"}, {1122, "Solvent"}, {1125, "Soft"}, {1126, "VDW"}});
    connect(m_style, &QButtonGroup::idClicked, this, &CSurfaceStylePage::OnStyleClicked);

    QGroupBox* colorBox = AddColoringBox(&m_coloring, &m_schemes);
    connect(m_coloring, &QButtonGroup::idClicked, this, &CSurfaceStylePage::OnColoringClicked);
    // Picking a scheme checks color-by and choosing a swatch color checks custom, so the coloring
    // radio follows the control last used.
    connect(m_schemes, &QComboBox::activated, this, [this] { CheckRadio(m_coloring, colorBy); });
    OnSwatchColorChosen([this] { CheckRadio(m_coloring, custom); });

    m_probeRadius = AddRangedEdit(1124, 1.4, m_command.GetProbeRadiusMinimum(), m_command.GetProbeRadiusMaximum());
    m_probeRadiusLabel = new QLabel("Probe Radius:");
    m_probeRadiusLabel->setObjectName("1127");
    m_transparent = AddCheck(1123, "Transparent");
    m_wireMesh = AddCheck(1128, "Display as Wire Mesh");
    auto* radiusRow = new QHBoxLayout;
    radiusRow->addWidget(m_probeRadiusLabel);
    radiusRow->addWidget(m_probeRadius);

    auto* right = new QVBoxLayout;
    right->addWidget(colorBox);
    right->addLayout(radiusRow);
    right->addWidget(m_transparent);
    right->addWidget(m_wireMesh);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(styleBox, 0, Qt::AlignTop);
    layout->addLayout(right);
}

bool CSurfaceStylePage::IsApplicable()
{
    TreeRoot* root = CSmartPropSheet::GetCurrentTreeRoot();
    // Without a document, or with no solid surface in its tree, the page is not added at all.
    return root != nullptr && root->CheckForObjects(FilterType(SolidSurface::classType, Filter::include));
}

void CSurfaceStylePage::PreparePage()
{
    TreeRoot* root = CSmartPropSheet::GetCurrentTreeRoot();
    m_command.SetInitialValues(root);
    CheckRadio(m_style, m_command.IsStyleDefined() ? static_cast<int>(m_command.GetStyle()) : -1);
    // An undefined color shows green, and the mask keeps only the low 24 bits of GetRGB's value.
    GetSwatch()->SetColor((m_command.IsColorDefined() ? m_command.GetColor() : Color(0, 255, 0)).GetRGB() & 0xFFFFFF);
    // Controls whose value is not defined keep what they showed before.
    if (m_command.IsProbeRadiusDefined())
        m_probeRadius->SetValue(m_command.GetProbeRadius());
    if (m_command.IsTransparentDefined())
        m_transparent->setChecked(m_command.GetTransparent());
    if (m_command.IsWireMeshDefined())
        m_wireMesh->setChecked(m_command.GetWireMesh());

    FillSchemeList(m_schemes, m_command.GetSchemeList());
    if (m_schemes->count() > 1)
        m_schemes->setCurrentIndex(2);
    const auto* surface =
        root != nullptr ? static_cast<const SolidSurface*>(root->FindDescendent(FilterType(SolidSurface::classType, Filter::include)))
                        : nullptr;
    // Without a surface, the enabling and coloring below are skipped and the controls keep their
    // constructed states.
    if (surface == nullptr)
        return;
    // Only the first surface found decides the enabling and the coloring choice.
    Enable({m_probeRadius, m_probeRadiusLabel}, surface->GetDisplayStyle() == solvent);
    Enable({m_schemes, m_coloring->button(colorBy)}, true);
    // Any scheme name other than "Custom" is selected in the list under color-by; "Custom" checks
    // the custom radio and keeps the swatch color set above.
    if (surface->GetColorScheme() != "Custom") {
        CheckRadio(m_coloring, colorBy);
        SelectScheme(m_schemes, surface->GetColorScheme());
    } else {
        CheckRadio(m_coloring, custom);
    }
}

CmdDisplayStyle* CSurfaceStylePage::CreateCommand()
{
    // An unchanged page, or one whose controls fail validation, gives null, so no command is
    // built.
    if (!IsModified() || !ValidateControls().empty())
        return nullptr;
    // With no style checked, the command falls back to solvent.
    m_command.SetStyle(m_style->checkedId() >= 0 ? m_style->checkedId() : solvent);
    const std::string scheme = SchemeText(m_schemes);
    // Color-by with an empty scheme text falls back to the swatch color, so the command always
    // gets either a scheme or a color.
    if (m_coloring->checkedId() == colorBy && !scheme.empty())
        m_command.SetScheme(scheme);
    else
        m_command.SetColor(Color(GetSwatch()->GetColor()));
    m_command.SetProbeRadius(m_probeRadius->GetValue());
    m_command.SetTransparent(m_transparent->isChecked());
    m_command.SetWireMesh(m_wireMesh->isChecked());
    // A copy is handed out, and m_command keeps the values for the next call.
    return static_cast<CmdDisplayStyle*>(m_command.Copy());
}

std::vector<QWidget*> CSurfaceStylePage::ColoringControls() const
{
    return {m_schemes, GetSwatch(), m_coloring->button(colorBy), m_coloring->button(custom)};
}

void CSurfaceStylePage::OnStyleClicked(int radio)
{
    // Off disables the coloring and option controls, and the radius follows solvent only: VDW
    // enables the coloring and the checks but not the radius.
    Enable(ColoringControls(), radio != off);
    Enable({m_transparent, m_wireMesh}, radio != off);
    Enable({m_probeRadius, m_probeRadiusLabel}, radio == solvent);
}

void CSurfaceStylePage::OnColoringClicked(int radio)
{
    // Only color-by re-enables the coloring controls; clicking custom leaves them as they are.
    if (radio == colorBy)
        Enable(ColoringControls(), true);
}
