/*
 * Edits the graphics options held by m_options. Instead of signal blockers it sets m_loading while
 * UpdateFromRecord fills the controls, so handlers still run but skip writing and NotifyChanged,
 * while the angle box still follows the projection. Clicks on radio buttons, check boxes and the
 * colour button write to the options at once; typed numbers only call NotifyChanged and reach the
 * options in OnApply, after ValidateControls checked their ranges. OnApply writes every control
 * except the background colour, which only OnBackgroundClicked writes.
 */
#include "app/dialogs/COptionsGraphicsPage.h"

#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/DialogStrings.h"
#include "app/shell/CViewerOptions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using Orlun_MolecularDataModel::Color;
using Orlun_MolecularDataModel::DataModelOptions;

COptionsGraphicsPage::COptionsGraphicsPage(CViewerDoc* document, CViewerOptions* record)
    : COptionsPage(templateId, document, record), m_orthographic(new QRadioButton("&Orthographic")),
      m_perspective(new QRadioButton("&Perspective")), m_angle(new CNumericEdit(0.0, 1, false)),
      m_qualities{new QRadioButton("&Low"), new QRadioButton("&Medium"), new QRadioButton("&High"),
                  new QRadioButton("&Ultra-high")},
      m_background(new CColorButton), m_depthCue(new QCheckBox("&Depth cue")),
      m_fastRender(new QCheckBox("&Fast render on move")), m_lineWidth(new CNumericEdit(1.0, 1, false))
{
    m_orthographic->setObjectName("1044");
    m_perspective->setObjectName("1045");
    m_angle->setObjectName("1186");
    // Names in the same order as m_qualities: Low, Medium, High, Ultra-high.
    const char* qualityIds[] = {"1046", "1047", "1048", "1051"};
    for (int i = 0; i < 4; ++i)
        m_qualities[i]->setObjectName(qualityIds[i]);
    m_background->setObjectName("1024");
    m_depthCue->setObjectName("1049");
    m_fastRender->setObjectName("1050");
    m_lineWidth->setObjectName("1200");

    auto* projection = new QGroupBox("Projection");
    auto* projectionLayout = new QFormLayout(projection);
    projectionLayout->addRow(m_orthographic);
    projectionLayout->addRow(m_perspective);
    projectionLayout->addRow("A&ngle:", m_angle);
    auto* quality = new QGroupBox("Quality");
    auto* qualityLayout = new QHBoxLayout(quality);
    for (QRadioButton* button : m_qualities)
        qualityLayout->addWidget(button);
    auto* other = new QFormLayout;
    m_background->setMinimumSize(48, 24);
    other->addRow("Background:", m_background);
    other->addRow(m_depthCue);
    other->addRow(m_fastRender);
    other->addRow("Line &Width:", m_lineWidth);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(projection);
    layout->addWidget(quality);
    layout->addLayout(other);
    layout->addStretch();

    UpdateFromRecord();
    // Checking orthographic unchecks perspective inside the same group box, so this one signal
    // covers both buttons.
    connect(m_perspective, &QRadioButton::toggled, this, [this] { OnProjectionClicked(); });
    for (QRadioButton* button : m_qualities)
        connect(button, &QRadioButton::toggled, this, [this] { OnQualityClicked(); });
    connect(m_background, &QPushButton::clicked, this, [this] { OnBackgroundClicked(); });
    connect(m_depthCue, &QCheckBox::toggled, this, [this] { OnCheckClicked(); });
    connect(m_fastRender, &QCheckBox::toggled, this, [this] { OnCheckClicked(); });
    connect(m_angle, &QLineEdit::textChanged, this, [this] { OnNumberTyped(); });
    connect(m_lineWidth, &QLineEdit::textChanged, this, [this] { OnNumberTyped(); });
}

void COptionsGraphicsPage::UpdateFromRecord()
{
    m_loading = true;
    // Mode 1 means perspective; any other value checks orthographic and disables the angle.
    const bool perspective = m_options->GetProjectionMode() == 1;
    (perspective ? m_perspective : m_orthographic)->setChecked(true);
    m_angle->SetValue(m_options->GetPerspectiveAngle());
    m_angle->setEnabled(perspective);
    const int quality = m_options->GetGraphicsQuality();
    // A stored quality outside 0 to 3 checks no button here.
    if (quality >= 0 && quality < 4)
        m_qualities[quality]->setChecked(true);
    m_background->SetColor(static_cast<uint32_t>(m_options->GetBackgroundColor()));
    m_depthCue->setChecked(m_options->GetDepthCue());
    m_fastRender->setChecked(m_options->GetFastRenderOnMove());
    m_lineWidth->SetValue(m_options->GetLineWidth());
    m_loading = false;
}

int COptionsGraphicsPage::GetCheckedQuality() const
{
    for (int i = 0; i < 4; ++i)
        if (m_qualities[i]->isChecked())
            return i;
    // With no button checked, for example after an out-of-range stored quality, the stored value
    // is kept, so OnApply writes it back unchanged.
    return m_options->GetGraphicsQuality();
}

void COptionsGraphicsPage::OnProjectionClicked()
{
    const int mode = m_perspective->isChecked() ? 1 : 0;
    m_angle->setEnabled(mode == 1);
    if (!m_loading && mode != m_options->GetProjectionMode()) {
        m_options->SetProjectionMode(mode);
        NotifyChanged();
    }
}

void COptionsGraphicsPage::OnQualityClicked()
{
    const int quality = GetCheckedQuality();
    if (!m_loading && quality != m_options->GetGraphicsQuality()) {
        m_options->SetGraphicsQuality(quality);
        NotifyChanged();
    }
}

void COptionsGraphicsPage::OnBackgroundClicked()
{
    COLORREF color = m_background->GetColor();
    // ChooseColor updates color in place; on false, Cancel in the picker, nothing changes.
    if (!ChooseColor(this, color))
        return;
    m_background->SetColor(color);
    if (color != static_cast<uint32_t>(m_options->GetBackgroundColor())) {
        m_options->SetBackgroundColor(Color(color));
        NotifyChanged();
    }
}

void COptionsGraphicsPage::OnCheckClicked()
{
    if (m_loading)
        return;
    // Both flags are written together when either differs, with a single NotifyChanged.
    if (m_depthCue->isChecked() != m_options->GetDepthCue() ||
        m_fastRender->isChecked() != m_options->GetFastRenderOnMove()) {
        m_options->SetDepthCue(m_depthCue->isChecked());
        m_options->SetFastRenderOnMove(m_fastRender->isChecked());
        NotifyChanged();
    }
}

void COptionsGraphicsPage::OnNumberTyped()
{
    // Typed numbers are not stored here; OnApply reads them after validation.
    if (!m_loading)
        NotifyChanged();
}

std::string COptionsGraphicsPage::ValidateControls()
{
    // The angle is checked even when orthographic is chosen; only the first failing control's
    // range is reported.
    if (!DataModelOptions::ValidatePerspectiveAngle(m_angle->GetValue()))
        return NumberRangeRefusal(DataModelOptions::GetMinimumPerspectiveAngle(),
                                  DataModelOptions::GetMaximumPerspectiveAngle());
    if (!DataModelOptions::ValidateLineWidth(m_lineWidth->GetValue()))
        return NumberRangeRefusal(DataModelOptions::GetMinimumLineWidth(), DataModelOptions::GetMaximumLineWidth());
    return {};
}

bool COptionsGraphicsPage::OnApply()
{
    // The background colour is not written here, since OnBackgroundClicked already stored it.
    m_options->SetProjectionMode(m_perspective->isChecked() ? 1 : 0);
    m_options->SetPerspectiveAngle(m_angle->GetValue());
    m_options->SetGraphicsQuality(GetCheckedQuality());
    m_options->SetDepthCue(m_depthCue->isChecked());
    m_options->SetLineWidth(m_lineWidth->GetValue());
    m_options->SetFastRenderOnMove(m_fastRender->isChecked());
    return true;
}
