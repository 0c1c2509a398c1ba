/*
 * Edits the first cell's three lengths and three angles and applies them with CmdCellParameters
 * through RunCommand. ReadFromTree fills the six edits, records whether a cell exists and whether
 * special positions are possible, and sets which edits are enabled. User edits and the preserve
 * check then mark the page modified. ValidateControls bounds lengths to 0.01–10000 and angles to
 * 0–180 before OnApply builds the command.
 */
#include "app/dialogs/CCellParametersDlg.h"

#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/DialogStrings.h"
#include "commands/CmdCellParameters.h"
#include "datamodel/crystal/Cell3d.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Orlun_MolecularDataModel;

namespace {

// Inclusive bounds for ValidateControls: a length of 0.01 passes, 0.009 is refused.
constexpr double minimumLength = 0.01;
constexpr double maximumLength = 10000.0;
constexpr double minimumAngle = 0.0;
constexpr double maximumAngle = 180.0;

// Starts false and is overwritten by the fix-fractional flag of each cell read, so a tree with no
// cell keeps the value of the last cell seen.
bool& PreserveDefault()
{
    static bool preserve = false;
    return preserve;
}

CNumericEdit* MakeEdit(double value, const char* id)
{
    // Every cell value is shown with three decimals.
    auto* edit = new CNumericEdit(value, 3, false);
    edit->setObjectName(id);
    return edit;
}

} // namespace

CCellParametersDlg::CCellParametersDlg()
    : CCellBaseDlg(templateId), m_a(MakeEdit(10.0, "1013")), m_b(MakeEdit(10.0, "1014")), m_c(MakeEdit(10.0, "1015")),
      m_alpha(MakeEdit(90.0, "1006")), m_beta(MakeEdit(90.0, "1008")), m_gamma(MakeEdit(90.0, "1007")),
      m_preserve(new QCheckBox("Preserve Fractional Positions"))
{
    m_preserve->setObjectName("1009");
    auto* grid = new QGridLayout;
    const struct {
        const char* length;
        CNumericEdit* lengthEdit;
        const char* angle;
        CNumericEdit* angleEdit;
    } rows[] = {{"a:", m_a, "alpha:", m_alpha}, {"b:", m_b, "beta:", m_beta}, {"c:", m_c, "gamma:", m_gamma}};
    int row = 0;
    for (const auto& [length, lengthEdit, angle, angleEdit] : rows) {
        grid->addWidget(new QLabel(length), row, 0);
        grid->addWidget(lengthEdit, row, 1);
        grid->addWidget(new QLabel(angle), row, 2);
        grid->addWidget(angleEdit, row, 3);
        // textEdited is emitted for user typing, not for setText, so only the user's changes reach
        // OnValueEdited.
        connect(lengthEdit, &QLineEdit::textEdited, this, &CCellParametersDlg::OnValueEdited);
        connect(angleEdit, &QLineEdit::textEdited, this, &CCellParametersDlg::OnValueEdited);
        ++row;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_preserve);
    layout->addStretch();
    connect(m_preserve, &QCheckBox::clicked, this, &CCellParametersDlg::OnPreserveClicked);
}

bool CCellParametersDlg::GetPreserveDefault()
{
    return PreserveDefault();
}

void CCellParametersDlg::ReadFromTree(TreeRoot* root)
{
    Point3d lengths(10.0, 10.0, 10.0);
    Point3d angles(90.0, 90.0, 90.0);
    const Cell3d* cell = FirstCell(root);
    // Both flags feed ValuesMayChangeFreely, which holds without a cell or without possible
    // special positions.
    m_cellExists = cell != nullptr;
    m_specialPositionPossible = cell != nullptr && cell->IsSpecialPositionPossible();
    if (cell != nullptr) {
        cell->GetGeometry(lengths, angles);
        // Recorded before the check is set from it below.
        PreserveDefault() = cell->GetFixFractional();
    }
    m_a->SetValue(lengths.GetX());
    m_b->SetValue(lengths.GetY());
    m_c->SetValue(lengths.GetZ());
    m_alpha->SetValue(angles.GetX());
    m_beta->SetValue(angles.GetY());
    m_gamma->SetValue(angles.GetZ());
    m_preserve->setChecked(PreserveDefault());
    ApplyEnablingRule();
    // Without a cell the page starts modified, so applying creates a cell from the defaults.
    SetModified(!m_cellExists);
}

void CCellParametersDlg::showEvent(QShowEvent* event)
{
    CCellBaseDlg::showEvent(event);
    // Only a show the program triggers moves focus to c; a spontaneous show from the window system
    // leaves focus where it was.
    if (!event->spontaneous())
        m_c->setFocus();
}

void CCellParametersDlg::ApplyEnablingRule()
{
    // A cell with possible special positions and preserve unchecked disables all six edits;
    // checking preserve enables them again.
    const bool enable = m_preserve->isChecked() || ValuesMayChangeFreely();
    for (CNumericEdit* edit : {m_a, m_b, m_c, m_alpha, m_beta, m_gamma})
        edit->setEnabled(enable);
}

void CCellParametersDlg::OnValueEdited()
{
    // The check is re-enabled only when the values may change freely; otherwise its state is left
    // alone.
    if (ValuesMayChangeFreely())
        m_preserve->setEnabled(true);
    SetModified(true);
}

void CCellParametersDlg::OnPreserveClicked()
{
    ApplyEnablingRule();
    SetModified(true);
}

std::string CCellParametersDlg::ValidateControls()
{
    // Lengths are checked before angles, and the first value out of range gets focus and its
    // message; b = 0 focuses b and returns the length refusal. An empty string means every value
    // passed.
    for (CNumericEdit* edit : {m_a, m_b, m_c})
        if (edit->GetValue() < minimumLength || edit->GetValue() > maximumLength) {
            edit->setFocus();
            return NumberRangeRefusal(minimumLength, maximumLength);
        }
    for (CNumericEdit* edit : {m_alpha, m_beta, m_gamma})
        if (edit->GetValue() < minimumAngle || edit->GetValue() > maximumAngle) {
            edit->setFocus();
            return NumberRangeRefusal(minimumAngle, maximumAngle);
        }
    return {};
}

bool CCellParametersDlg::OnApply()
{
    if (!IsModified())
        return true;
    m_preserve->setEnabled(true);
    // The command takes the angles first.
    CmdCellParameters command(Point3d(m_alpha->GetValue(), m_beta->GetValue(), m_gamma->GetValue()),
                              Point3d(m_a->GetValue(), m_b->GetValue(), m_c->GetValue()), m_preserve->isChecked());
    // RunCommand clears modified on success and keeps it on failure.
    return RunCommand(command);
}
