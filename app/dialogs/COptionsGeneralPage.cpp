/*
 * Edits the general options: select mode, tolerance and acceleration live in m_record, view
 * synchronisation in m_options. Each handler compares its control with the stored value and writes
 * and calls NotifyChanged only when they differ. UpdateFromRecord fills the controls under signal
 * blockers, and the constructor connects the handlers only after it, so loading never marks a
 * change. The typed tolerance is parsed by ReadTolerance while typing, in ValidateControls and in
 * OnApply. OnApply also shows the acceleration notice once per applied change, tracked by
 * m_shownAcceleration.
 */
#include "app/dialogs/COptionsGeneralPage.h"

#include "app/dialogs/DialogStrings.h"
#include "app/shell/CViewerOptions.h"
#include "app/shell/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <charconv>

using Orlun_MolecularDataModel::DataModelOptions;

COptionsGeneralPage::COptionsGeneralPage(CViewerDoc* document, CViewerOptions* record)
    : COptionsPage(templateId, document, record), m_lasso(new QRadioButton("&Lasso")),
      m_box(new QRadioButton("&Rubber band box")), m_tolerance(new QLineEdit),
      m_trackBall(new QRadioButton("Track &ball")), m_trackSurface(new QRadioButton("Track &surface")),
      m_synchronize(new QCheckBox("Synchronize all &views")),
      m_disableAcceleration(new QCheckBox("&Disable graphics hardware acceleration")),
      m_shownAcceleration(record->disableAcceleration)
{
    m_lasso->setObjectName("1039");
    m_box->setObjectName("1040");
    m_tolerance->setObjectName("1041");
    m_trackBall->setObjectName("1042");
    m_trackSurface->setObjectName("1043");
    m_synchronize->setObjectName("1199");
    m_disableAcceleration->setObjectName("1052");

    auto* select = new QGroupBox("Selection");
    auto* selectLayout = new QFormLayout(select);
    selectLayout->addRow(m_lasso);
    selectLayout->addRow(m_box);
    selectLayout->addRow("Pick &tolerance (pixels):", m_tolerance);
    auto* rotate = new QGroupBox("Rotation");
    auto* rotateLayout = new QVBoxLayout(rotate);
    rotateLayout->addWidget(m_trackBall);
    rotateLayout->addWidget(m_trackSurface);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(select);
    layout->addWidget(rotate);
    layout->addWidget(m_synchronize);
    layout->addWidget(m_disableAcceleration);
    layout->addStretch();

    UpdateFromRecord();
    // Checking m_box unchecks m_lasso inside the same group box, so m_lasso's toggled signal
    // covers both buttons; the rotation pair works the same way.
    connect(m_lasso, &QRadioButton::toggled, this, [this] { OnSelectModeClicked(); });
    connect(m_tolerance, &QLineEdit::textChanged, this, [this] { OnToleranceChanged(); });
    connect(m_trackBall, &QRadioButton::toggled, this, [this] { OnRotateModeClicked(); });
    connect(m_synchronize, &QCheckBox::toggled, this, [this] { OnSynchronizeClicked(); });
    connect(m_disableAcceleration, &QCheckBox::toggled, this, [this] { OnAccelerationClicked(); });
}

void COptionsGeneralPage::UpdateFromRecord()
{
    // The blockers last to the end of this function, so none of the setters below reach a handler.
    const QSignalBlocker a(m_lasso), b(m_box), c(m_tolerance), d(m_trackBall), e(m_trackSurface), f(m_synchronize),
        g(m_disableAcceleration);
    (m_record->selectMode == 1 ? m_lasso : m_box)->setChecked(true);
    m_tolerance->setText(QString::number(m_record->pickingTolerance));
    (m_record->rotateMode == 1 ? m_trackBall : m_trackSurface)->setChecked(true);
    m_synchronize->setChecked(m_options->GetSyncronizeViews());
    m_disableAcceleration->setChecked(m_record->disableAcceleration != 0);
}

void COptionsGeneralPage::OnSelectModeClicked()
{
    const int mode = m_lasso->isChecked() ? 1 : 0;
    if (mode != m_record->selectMode) {
        m_record->selectMode = mode;
        NotifyChanged();
    }
}

// Example: " 5 " trims to "5" and is then range-checked; "5px" stops at 'p' and fails; empty text
// fails; a value too big for int fails with result_out_of_range. On failure pixels is left
// untouched.
bool COptionsGeneralPage::ReadTolerance(int& pixels) const
{
    const std::string text = m_tolerance->text().trimmed().toStdString();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !DataModelOptions::ValidatePickingTolerance(value))
        return false;
    pixels = value;
    return true;
}

void COptionsGeneralPage::OnToleranceChanged()
{
    int pixels = 0;
    // Text that is not a valid tolerance leaves the record as it was, so half-typed numbers change
    // nothing.
    if (ReadTolerance(pixels) && pixels != m_record->pickingTolerance) {
        m_record->pickingTolerance = pixels;
        NotifyChanged();
    }
}

void COptionsGeneralPage::OnRotateModeClicked()
{
    const int mode = m_trackBall->isChecked() ? 1 : 0;
    if (mode != m_record->rotateMode) {
        m_record->rotateMode = mode;
        NotifyChanged();
    }
}

void COptionsGeneralPage::OnSynchronizeClicked()
{
    // This setting is read from and written to the options object, not the record.
    if (m_synchronize->isChecked() != m_options->GetSyncronizeViews()) {
        m_options->SetSyncronizeViews(m_synchronize->isChecked());
        NotifyChanged();
    }
}

void COptionsGeneralPage::OnAccelerationClicked()
{
    const int disable = m_disableAcceleration->isChecked() ? 1 : 0;
    if (disable != m_record->disableAcceleration) {
        m_record->disableAcceleration = disable;
        NotifyChanged();
    }
}

// An empty string means the page is valid; otherwise the refusal names the allowed range.
std::string COptionsGeneralPage::ValidateControls()
{
    int pixels = 0;
    if (!ReadTolerance(pixels))
        return IntegerRangeRefusal(DataModelOptions::GetMinimumPickingTolerance(),
                                   DataModelOptions::GetMaximumPickingTolerance());
    return {};
}

bool COptionsGeneralPage::OnApply()
{
    // Writes only a valid tolerance; an invalid one leaves the record's value.
    ReadTolerance(m_record->pickingTolerance);
    if (m_record->disableAcceleration != m_shownAcceleration) {
        ShowMessage(LoadResourceString(DialogStringIds::disableAcceleratorNotice));
        // Updated after the notice, so applying again without a change shows nothing, while
        // switching back and applying shows it once more.
        m_shownAcceleration = m_record->disableAcceleration;
    }
    return true;
}
