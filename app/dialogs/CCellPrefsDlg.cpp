/*
 * Edits how the first cell is built (symmetry style, special-position tolerance, proximity
 * bonding) and how many cells show along A, B and C, then applies them with CmdCellPreferences.
 * Each count is a line edit paired with a narrow spin box whose arrows step it between 1 and 9,
 * and signals keep the two in step. ReadFromTree fills the controls from the cell's build info and
 * clears modified; user changes set it again, and ValidateControls bounds the tolerance and the
 * counts before OnApply.
 */
#include "app/dialogs/CCellPrefsDlg.h"

#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/DialogStrings.h"
#include "commands/CmdCellPreferences.h"
#include "datamodel/crystal/Cell3d.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <charconv>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr double minimumTolerance = 0.0001;
constexpr double maximumTolerance = 0.5;
constexpr int minimumCount = 1;
constexpr int maximumCount = 9;
// Most characters of a style text put into the list.
constexpr int styleLimit = 15;

// Maps each list text to its symmetry build hint; the list shows the rows in this order.
const struct {
    const char* style;
    int hint;
} styles[] = {{"Default", 1}, {"One Cell", 2}, {"Original", 4}, {"Positions", 0}};

// A count as typed; -1 when it is not a number.
int CountOf(const QLineEdit& edit)
{
    const std::string text = edit.text().trimmed().toStdString();
    int count = -1;
    // The whole trimmed text must parse: "3" gives 3, while "", "3a" and "x" give -1.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    return error == std::errc() && end == text.data() + text.size() ? count : -1;
}

} // namespace

CCellPrefsDlg::CCellPrefsDlg()
    : CCellBaseDlg(templateId), m_style(new QComboBox), m_tolerance(new CNumericEdit(0.05, 4, false)),
      m_proximityBonding(new QCheckBox("Proximity Bonding"))
{
    m_style->setObjectName("1131");
    for (const auto& row : styles)
        m_style->addItem(row.style);
    m_tolerance->setObjectName("1136");
    m_proximityBonding->setObjectName("1133");
    auto* range = new QGroupBox("View Range");
    auto* rangeLayout = new QHBoxLayout(range);
    const char* const names[] = {"A", "B", "C"};
    const char* const countIds[] = {"1013", "1014", "1015"};
    const char* const upDownIds[] = {"1068", "1069", "1070"};
    for (size_t i = 0; i < m_counts.size(); ++i) {
        m_counts[i] = new QLineEdit("1");
        m_counts[i]->setObjectName(countIds[i]);
        // The validator lets 0 to 99 through while typing; ValidateControls narrows the count to
        // 1–9.
        m_counts[i]->setValidator(new QIntValidator(0, 99, m_counts[i]));
        m_counts[i]->setMaximumWidth(40);
        // The up-down shows only its arrows; its value is the edit's count.
        m_upDowns[i] = new QSpinBox;
        m_upDowns[i]->setObjectName(upDownIds[i]);
        m_upDowns[i]->setFixedWidth(18);
        m_upDowns[i]->setRange(minimumCount, maximumCount);
        rangeLayout->addWidget(new QLabel(names[i]));
        rangeLayout->addWidget(m_counts[i]);
        rangeLayout->addWidget(m_upDowns[i]);
        QLineEdit* count = m_counts[i];
        QSpinBox* upDown = m_upDowns[i];
        // An arrow step writes the spin's value into the edit, whose textChanged then marks the
        // page modified.
        connect(upDown, &QSpinBox::valueChanged, count, [count](int value) { count->setText(QString::number(value)); });
        connect(count, &QLineEdit::textChanged, upDown, [count, upDown] {
            const int value = CountOf(*count);
            // Counts outside 1–9 or not numeric leave the spin as it is. The blocker keeps the
            // spin's valueChanged from writing the number back into the edit, which would replace
            // the user's text, turning "03" into "3".
            if (value >= minimumCount && value <= maximumCount) {
                const QSignalBlocker quiet(upDown);
                upDown->setValue(value);
            }
        });
        // textChanged also fires on setText, so ReadFromTree's filling marks the page modified;
        // that is why ReadFromTree clears modified at its end.
        connect(count, &QLineEdit::textChanged, this, [this] { SetModified(true); });
    }
    auto* layout = new QFormLayout(this);
    layout->addRow("Symmetry Style:", m_style);
    layout->addRow("Special Position Tolerance:", m_tolerance);
    layout->addRow(m_proximityBonding);
    layout->addRow(range);

    // activated, textEdited and clicked fire only on user action, so filling these controls from
    // code leaves modified alone.
    connect(m_style, &QComboBox::activated, this, [this] { SetModified(true); });
    connect(m_tolerance, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    connect(m_proximityBonding, &QCheckBox::clicked, this, [this] { SetModified(true); });
}

int CCellPrefsDlg::HintOfStyle(const std::string& style)
{
    // Exact, case-sensitive match: "positions" gives -1.
    for (const auto& row : styles)
        if (style == row.style)
            return row.hint;
    return -1;
}

std::string CCellPrefsDlg::StyleOfHint(int hint)
{
    for (const auto& row : styles)
        if (hint == row.hint)
            return row.style;
    return {};
}

void CCellPrefsDlg::ReadFromTree(TreeRoot* root)
{
    // Without a cell the controls keep their current values and only modified is cleared.
    if (const Cell3d* cell = FirstCell(root)) {
        const Cell3d::BuildInfo info = cell->GetBuildInfo();
        const std::string style = StyleOfHint(info.GetSymMethod());
        // An unknown hint leaves the list's current item selected.
        if (!style.empty())
            m_style->setCurrentText(QString::fromStdString(style).left(styleLimit));
        m_tolerance->SetValue(info.GetSameTol());
        m_proximityBonding->setChecked(info.GetProximityBonding());
        // Tile entries 0, 1 and 2 fill the A, B and C counts.
        for (size_t i = 0; i < m_counts.size(); ++i)
            m_counts[i]->setText(QString::number(info.GetTile().GetAt(static_cast<int>(i))));
    }
    SetModified(false);
}

std::string CCellPrefsDlg::ValidateControls()
{
    // The tolerance is checked first, then the counts in A, B, C order; the first failure gets
    // focus and its message, so a tolerance of 0.6 is refused before any count is looked at.
    if (m_tolerance->GetValue() < minimumTolerance || m_tolerance->GetValue() > maximumTolerance) {
        m_tolerance->setFocus();
        return NumberRangeRefusal(minimumTolerance, maximumTolerance);
    }
    for (QLineEdit* count : m_counts) {
        const int value = CountOf(*count);
        if (value < minimumCount || value > maximumCount) {
            count->setFocus();
            return IntegerRangeRefusal(minimumCount, maximumCount);
        }
    }
    return {};
}

bool CCellPrefsDlg::OnApply()
{
    if (!IsModified())
        return true;
    // Built from the hint of the list text, the tolerance, the bonding check and the three parsed
    // counts.
    const Cell3d::BuildInfo info(static_cast<Cell::SymBuildHint>(HintOfStyle(m_style->currentText().toStdString())),
                                 m_tolerance->GetValue(), m_proximityBonding->isChecked(),
                                 LatticeOffset(CountOf(*m_counts[0]), CountOf(*m_counts[1]), CountOf(*m_counts[2])));
    CmdCellPreferences command(info);
    // RunCommand clears modified on success and keeps it on failure.
    return RunCommand(command);
}
