/*
 * Picks the cell's space group from an editable list filled from the symmetry index, and its
 * setting from a second list refilled for each group. After any change of group or setting, a
 * Symmetry is loaded from the two texts and its information and operators fill two read-only
 * panes. ReadFromTree shows the cell's symmetry, or group 1 without one. OnApply sends both texts
 * in CmdCellSpacegroup through RunCommand. m_qualifier keeps the setting read from the tree, so
 * that refilling the settings list reselects it when the group offers it.
 */
#include "app/dialogs/CCellSpaceGroupDlg.h"

#include "commands/CmdCellSpacegroup.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/Symmetry.h"
#include "platform/NumberText.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <algorithm>

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Most characters that can be typed into the group field.
constexpr int entryLimit = 20;
// Cap on the text taken from the group field when it loses focus.
constexpr int leavingTextLimit = 1024;

QPlainTextEdit* MakeText(const char* id)
{
    auto* text = new QPlainTextEdit;
    text->setObjectName(id);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    return text;
}

} // namespace

CCellSpaceGroupDlg::CCellSpaceGroupDlg()
    : CCellBaseDlg(templateId), m_group(new QComboBox), m_qualifiers(new QComboBox), m_information(MakeText("1020")),
      m_positions(MakeText("1022"))
{
    m_group->setObjectName("1136");
    m_group->setEditable(true);
    // NoInsert keeps typed text out of the list; it remains only as the current text.
    m_group->setInsertPolicy(QComboBox::NoInsert);
    m_group->lineEdit()->setMaxLength(entryLimit);
    m_qualifiers->setObjectName("1135");
    std::vector<std::string> entries;
    Symmetry::GetSymmetryIndex(entries, Symmetry::SpaceGroups);
    for (const std::string& entry : entries)
        m_group->addItem(QString::fromStdString(entry));

    auto* layout = new QFormLayout(this);
    layout->addRow("Space Group:", m_group);
    layout->addRow("Setting:", m_qualifiers);
    layout->addRow(new QLabel("Additional Information"));
    layout->addRow(m_information);
    layout->addRow(new QLabel("Positions"));
    layout->addRow(m_positions);

    connect(m_group, &QComboBox::activated, this, &CCellSpaceGroupDlg::OnGroupChosen);
    connect(m_group->lineEdit(), &QLineEdit::textEdited, this, [this] { SetModified(true); });
    connect(m_group->lineEdit(), &QLineEdit::returnPressed, this, [this] { SetModified(true); });
    connect(m_qualifiers, &QComboBox::activated, this, [this] {
        RefreshTexts();
        SetModified(true);
    });
    // The filter sees the group field lose focus, so a typed group refreshes its settings and
    // panes just as choosing from the list does.
    m_group->installEventFilter(this);
}

std::string CCellSpaceGroupDlg::EntryText(int number, const std::string& name)
{
    // The number is left-aligned in three columns and followed by two blanks: 12 and "X" give "12
    // X". ReadFromTree looks list items up in this form.
    return NumberText::Format("%-3d  %s", number, name.c_str());
}

void CCellSpaceGroupDlg::ReadFromTree(TreeRoot* root)
{
    const Cell3d* cell = FirstCell(root);
    const Symmetry* cellSymmetry = cell != nullptr ? cell->GetSymmetry() : nullptr;
    Symmetry groupOne;
    const Symmetry* shown = cellSymmetry;
    if (shown == nullptr) {
        // Without a cell symmetry, group 1 is loaded into the local object and shown.
        groupOne.LoadSpaceGroup(1, "", 0);
        shown = &groupOne;
    }
    const int number = shown->GetTableNumber();
    const QString entry = QString::fromStdString(EntryText(number, shown->GetName()));
    m_qualifier = shown->QualifierString(true);
    m_information->setPlainText(QString::fromStdString(shown->InfoText(false)));
    m_positions->setPlainText(QString::fromStdString(shown->OperatorText()));

    // Keeps the group list's signals quiet while its index is set from code.
    const QSignalBlocker quiet(m_group);
    int index = m_group->findText(entry);
    if (index < 0)
        index = number - 1;
    m_group->setCurrentIndex(index);
    FillQualifiers(m_group->currentText().toStdString());
    // Modified only without a cell symmetry, so applying gives the cell group 1.
    SetModified(cellSymmetry == nullptr);
}

void CCellSpaceGroupDlg::FillQualifiers(const std::string& entry)
{
    // An empty entry leaves the settings list as it is.
    if (entry.empty())
        return;
    std::vector<std::string> settings;
    Symmetry::GetSymmetryQualifiers(entry, settings);
    const QSignalBlocker quiet(m_qualifiers);
    m_qualifiers->clear();
    for (const std::string& setting : settings)
        m_qualifiers->addItem(QString::fromStdString(setting));
    // Selects the setting read from the tree when this group offers it, else row 0, because
    // findText's -1 becomes 0.
    m_qualifiers->setCurrentIndex(std::max(0, m_qualifiers->findText(QString::fromStdString(m_qualifier))));
}

void CCellSpaceGroupDlg::RefreshTexts()
{
    Symmetry chosen;
    chosen.LoadSpaceGroup(m_group->currentText().toStdString(), m_qualifiers->currentText().toStdString());
    m_information->setPlainText(QString::fromStdString(chosen.InfoText(false)));
    m_positions->setPlainText(QString::fromStdString(chosen.OperatorText()));
}

void CCellSpaceGroupDlg::OnGroupChosen()
{
    FillQualifiers(m_group->currentText().toStdString());
    RefreshTexts();
    SetModified(true);
}

bool CCellSpaceGroupDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus leaving the group field triggers the refresh; modified is not set here because
    // typing already set it.
    if (watched == m_group && event->type() == QEvent::FocusOut) {
        FillQualifiers(m_group->currentText().left(leavingTextLimit).toStdString());
        RefreshTexts();
    }
    // Every event, focus-out included, still goes on to the base filter.
    return CCellBaseDlg::eventFilter(watched, event);
}

bool CCellSpaceGroupDlg::OnApply()
{
    if (!IsModified())
        return true;
    CmdCellSpacegroup command(m_group->currentText().toStdString(), m_qualifiers->currentText().toStdString());
    return RunCommand(command);
}
