/*
 * Edits the stereo settings in the shared record. Two radio buttons choose the sign of the stereo
 * angle and a numeric field its size. The separation and skew fields are built, kept in step and
 * checked, but hidden. Each edit writes straight into the record when the value is valid and
 * differs from it, then notifies the sheet. UpdateFromRecord fills the controls under a loading
 * flag, so the slots it triggers write nothing. ValidateControls reports the first value out of
 * range, and OnApply writes all three values again.
 */
#include "app/dialogs/COptionsStereoPage.h"

#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/DialogStrings.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerOptions.h"
#include "app/shell/CViewerView.h"
#include "renderer/CRenderWGL.h"

#include <QFormLayout>
#include <QRadioButton>

#include <cmath>

using Orlun_MolecularDataModel::DataModelOptions;

COptionsStereoPage::COptionsStereoPage(CViewerDoc* document, CViewerOptions* record)
    : COptionsPage(templateId, document, record), m_relaxed(new QRadioButton("&Relaxed eyes")),
      m_crossed(new QRadioButton("&Crossed eyes")), m_angle(new CNumericEdit(0.0, 1, false)),
      m_separation(new CNumericEdit(1.0, 2, false)), m_skew(new CNumericEdit(1.0, 2, false))
{
    m_relaxed->setObjectName("1010");
    m_crossed->setObjectName("1011");
    m_angle->setObjectName("1188");
    m_separation->setObjectName("1189");
    m_skew->setObjectName("1190");
    auto* layout = new QFormLayout(this);
    layout->addRow(m_relaxed);
    layout->addRow(m_crossed);
    layout->addRow("A&ngle:", m_angle);
    layout->addRow("&Separation:", m_separation);
    layout->addRow("S&kew:", m_skew);
    // Separation and skew are not offered.
    layout->setRowVisible(m_separation, false);
    layout->setRowVisible(m_skew, false);
    // Enabled on the defaults sheet, or when a view of the document reports hardware stereo.
    const bool hardwareStereo = document == nullptr || HasHardwareStereo();
    m_separation->setEnabled(hardwareStereo);
    m_skew->setEnabled(hardwareStereo);

    // Filled before the slots are connected, so the first load raises no change.
    UpdateFromRecord();
    // Only crossed is watched, because the two buttons are exclusive and toggling either one
    // changes crossed's state.
    connect(m_crossed, &QRadioButton::toggled, this, [this] { OnAngleChanged(); });
    connect(m_angle, &QLineEdit::textChanged, this, [this] { OnAngleChanged(); });
    connect(m_separation, &QLineEdit::textChanged, this, [this] { OnFactorChanged(); });
    connect(m_skew, &QLineEdit::textChanged, this, [this] { OnFactorChanged(); });
}

bool COptionsStereoPage::HasHardwareStereo() const
{
    if (m_document == nullptr)
        return false;
    // The first CViewerView found decides; a null renderer counts as no hardware stereo.
    for (CViewerDoc::View* view : m_document->GetViews())
        if (auto* window = dynamic_cast<CViewerView*>(view))
            return window->GetRenderer() != nullptr && window->GetRenderer()->IsHardwareStereoAvailable() != 0;
    return false;
}

void COptionsStereoPage::UpdateFromRecord()
{
    m_loading = true;
    // Zero counts as relaxed. Example: an angle of -4.5 checks crossed and shows 4.5.
    const double angle = m_options->GetStereoAngle();
    (angle >= 0 ? m_relaxed : m_crossed)->setChecked(true);
    m_angle->SetValue(std::fabs(angle));
    m_separation->SetValue(m_options->GetStereoSeparationFactor());
    m_skew->SetValue(m_options->GetStereoSkewFactor());
    m_loading = false;
}

double COptionsStereoPage::GetSignedAngle() const
{
    return m_crossed->isChecked() ? -m_angle->GetValue() : m_angle->GetValue();
}

void COptionsStereoPage::OnAngleChanged()
{
    const double angle = GetSignedAngle();
    // An invalid or unchanged angle writes nothing and sends no notification, so Restore Defaults
    // is not re-enabled without a real change.
    if (m_loading || !DataModelOptions::ValidateStereoAngle(angle) || angle == m_options->GetStereoAngle())
        return;
    m_options->SetStereoAngle(angle);
    NotifyChanged();
}

void COptionsStereoPage::OnFactorChanged()
{
    if (m_loading)
        return;
    // Each factor is checked on its own, so a valid separation is stored while the skew is
    // invalid; one notification covers both.
    bool changed = false;
    const double separation = m_separation->GetValue();
    if (DataModelOptions::ValidateStereoSeparationFactor(separation) &&
        separation != m_options->GetStereoSeparationFactor()) {
        m_options->SetStereoSeparationFactor(separation);
        changed = true;
    }
    const double skew = m_skew->GetValue();
    if (DataModelOptions::ValidateStereoSkewFactor(skew) && skew != m_options->GetStereoSkewFactor()) {
        m_options->SetStereoSkewFactor(skew);
        changed = true;
    }
    if (changed)
        NotifyChanged();
}

std::string COptionsStereoPage::ValidateControls()
{
    // Only the first failing field's range is reported.
    if (!DataModelOptions::ValidateStereoAngle(GetSignedAngle()))
        return NumberRangeRefusal(DataModelOptions::GetMinimumStereoAngle(), DataModelOptions::GetMaximumStereoAngle());
    if (!DataModelOptions::ValidateStereoSeparationFactor(m_separation->GetValue()))
        return NumberRangeRefusal(DataModelOptions::GetMinimumStereoSeparationFactor(),
                                  DataModelOptions::GetMaximumStereoSeparationFactor());
    if (!DataModelOptions::ValidateStereoSkewFactor(m_skew->GetValue()))
        return NumberRangeRefusal(DataModelOptions::GetMinimumStereoSkewFactor(),
                                  DataModelOptions::GetMaximumStereoSkewFactor());
    return {};
}

bool COptionsStereoPage::OnApply()
{
    // All three values are written, including unchanged ones.
    m_options->SetStereoAngle(GetSignedAngle());
    m_options->SetStereoSeparationFactor(m_separation->GetValue());
    m_options->SetStereoSkewFactor(m_skew->GetValue());
    return true;
}
