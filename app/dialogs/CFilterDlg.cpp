/*
 * Builds a six-row criteria grid in which each row has a check box, a value control and, except
 * for the group row, a negate button. Each Select or Unselect press turns the checked rows into
 * filters on one command. Each opening by the program refills the type, element and group lists
 * from the document's tree and resets the radius row. After each action the criteria are cleared,
 * and row enablement is recomputed from whether anything is selected. Subclasses supply the
 * command and the whole-document actions; the document sits in a QPointer, so it reads null once
 * destroyed, and its destruction also closes the dialog.
 */
#include "app/dialogs/CFilterDlg.h"

#include "app/dialogs/CNotButton.h"
#include "app/dialogs/CNumericEdit.h"
#include "app/shell/CViewerDoc.h"
#include "commands/CmdFiltered.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/ClassNameEnumerator.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/ElementEnumerator.h"
#include "datamodel/objects/FilterElement.h"
#include "datamodel/objects/FilterId.h"
#include "datamodel/objects/FilterLabel.h"
#include "datamodel/objects/FilterRadius.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

// Names each button with its control identifier, the same scheme the rows use for their check
// boxes, negate buttons and value controls.
QPushButton* MakeButton(const char* text, const char* id)
{
    auto* button = new QPushButton(text);
    button->setObjectName(id);
    return button;
}

} // namespace

// m_values is declared after every widget it lists, so they are already built when it is
// initialised here; its order must match Row, since rows index it.
CFilterDlg::CFilterDlg(QWidget* parent)
    : CSmartDialog(templateId, parent), m_typeList(new QComboBox), m_elementList(new QComboBox),
      m_groupList(new QComboBox), m_nameEdit(new QLineEdit), m_idEdit(new QLineEdit),
      m_radiusEdit(new CNumericEdit), m_apply(MakeButton("&Select", "1087")),
      m_remove(MakeButton("&Unselect", "1030")), m_applyToAll(MakeButton("Select &All", "1184")),
      m_removeFromAll(MakeButton("Unselect All", "1185")),
      m_values{m_typeList, m_elementList, m_nameEdit, m_idEdit, m_radiusEdit, m_groupList}
{
    setWindowTitle("Select");
    // These tables are indexed by Row; notIds has only groupRow entries because the group row gets
    // no negate button.
    static const char* const checkTexts[rowCount] = {"&Type     -->", "&Element ->", "&Name   -->",
                                                     "&ID         -->", "&Radius  -->", "&Group   -->"};
    static const char* const checkIds[rowCount] = {"1080", "1082", "1084", "1108", "1110", "1143"};
    static const char* const notIds[groupRow] = {"1171", "1172", "1173", "1174", "1176"};
    static const char* const valueIds[rowCount] = {"1081", "1083", "1038", "1109", "1112", "1111"};

    auto* criteria = new QGridLayout;
    for (int row = 0; row < rowCount; ++row) {
        m_checks[row] = new QCheckBox(checkTexts[row]);
        m_checks[row]->setObjectName(checkIds[row]);
        m_values[row]->setObjectName(valueIds[row]);
        criteria->addWidget(m_checks[row], row, 0);
        criteria->addWidget(m_values[row], row, 1);
        // The lambda captures row by value, so one handler serves all six check boxes, each
        // telling it which row was clicked.
        connect(m_checks[row], &QCheckBox::clicked, this, [this, row] { OnCheckClicked(Row(row)); });
        // The group row stops here: m_nots has only groupRow slots, so the group row never gets a
        // negate button or its handler.
        if (row == groupRow)
            continue;
        m_nots[row] = new CNotButton;
        m_nots[row]->setObjectName(notIds[row]);
        criteria->addWidget(m_nots[row], row, 2);
        connect(m_nots[row], &QPushButton::clicked, this, [this, row] { OnNotClicked(Row(row)); });
    }
    // Only the value column stretches, so check boxes and negate buttons keep their natural
    // widths.
    criteria->setColumnStretch(1, 1);
    m_typeList->setMinimumWidth(160);

    auto* close = MakeButton("&Close", "2");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_apply, m_remove, m_applyToAll, m_removeFromAll})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(criteria, 1);
    layout->addLayout(buttons);

    // activated fires only for a choice by the user, so filling or setting the lists in code
    // checks no row.
    connect(m_typeList, &QComboBox::activated, this, &CFilterDlg::OnTypeChosen);
    connect(m_elementList, &QComboBox::activated, this, &CFilterDlg::OnElementChosen);
    // Picking a group checks the group row and runs the same handler as a click, which unchecks
    // and disables the other rows.
    connect(m_groupList, &QComboBox::activated, this, [this] {
        m_checks[groupRow]->setChecked(true);
        OnCheckClicked(groupRow);
    });
    // Typing in an edit checks its row; textEdited is emitted only for user edits, so code that
    // sets the edits leaves the checks alone.
    const std::pair<QLineEdit*, Row> edits[] = {{m_nameEdit, nameRow}, {m_idEdit, idRow}, {m_radiusEdit, radiusRow}};
    for (const auto& [edit, editRow] : edits)
        connect(edit, &QLineEdit::textEdited, this, [this, row = editRow] {
            m_checks[row]->setChecked(true);
            UpdateButtons();
        });
    connect(m_apply, &QPushButton::clicked, this, &CFilterDlg::OnApply);
    connect(m_remove, &QPushButton::clicked, this, &CFilterDlg::OnRemove);
    connect(m_applyToAll, &QPushButton::clicked, this, &CFilterDlg::OnApplyToAll);
    connect(m_removeFromAll, &QPushButton::clicked, this, &CFilterDlg::OnRemoveFromAll);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The old document's destroyed connection is dropped first, so a replaced document no longer
// closes the dialog; a null document is allowed, and each later use of m_document checks it.
void CFilterDlg::SetDocument(CViewerDoc* document)
{
    if (m_document != nullptr)
        disconnect(m_document, &QObject::destroyed, this, nullptr);
    m_document = document;
    if (document != nullptr)
        connect(document, &QObject::destroyed, this, &QDialog::reject);
}

// Spontaneous shows come from the window system and keep the user's criteria; only a show by the
// program refills the lists and resets the radius row.
void CFilterDlg::showEvent(QShowEvent* event)
{
    CSmartDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FillLists();
    // The radius value and its check never carry over between openings, while the other rows keep
    // their checks.
    m_radiusEdit->Clear(0.0);
    m_checks[radiusRow]->setChecked(false);
    UpdateButtons();
    UpdateCriteria();
}

// All three lists and the element array are cleared before the null check, so with no document the
// lists end up empty rather than stale.
void CFilterDlg::FillLists()
{
    m_typeList->clear();
    m_elementList->clear();
    m_groupList->clear();
    m_elements.RemoveAll();
    TreeRoot* root = m_document != nullptr ? m_document->GetChemDoc().GetTreeRoot() : nullptr;
    if (root == nullptr)
        return;

    ClassNameArray names;
    // Each type entry carries the class type as its data, or 0 when no instance of the class is
    // found; RunFilter reads this back for the type filter.
    root->GetClassNames(names, false);
    for (const std::string& name : names) {
        const Base* instance = Base::FindClassInstance(name.c_str());
        m_typeList->addItem(QString::fromStdString(Base::GetCommonName(name.c_str())),
                            instance != nullptr ? instance->GetClassType() : 0u);
    }
    m_typeList->setCurrentIndex(0);

    // The elements of the atoms and the groups, in one walk of the tree.
    ElementEnumerator enumerator(&m_elements, nullptr);
    // The enumerator is started, fed each atom with a running count that numbers only atoms 0, 1,
    // 2 in tree order, and finished before m_elements is read.
    enumerator.Initialize();
    DescendentIterator objects(root, false);
    int index = 0;
    while (Object* object = objects.GetNext()) {
        // Because of the else, an object that is an atom is never also tested as a group.
        if (object->IsA(Atom::classType))
            enumerator.Enumerate(object, index++);
        else if (object->IsA(NamedCollection::classType))
            m_groupList->addItem(QString::fromStdString(object->GetLabel()));
    }
    enumerator.Finalize();
    for (int i = 0; i < m_elements.GetSize(); ++i)
        m_elementList->addItem(QString::fromStdString(m_elements[i]->GetSymbol()));
    // Carbon first when there is any: the search for "C" starts at the
    // third entry and wraps round.
    const int count = m_elementList->count();
    // With symbols C, H, N, O the search looks at indices 2, 3, then 0 and stops there; with an
    // empty list the loop never runs, so no modulo by zero, and carbon stays 0, as it does when no
    // entry starts with C.
    int carbon = 0;
    for (int k = 0; k < count; ++k) {
        const int index = (2 + k) % count;
        if (m_elementList->itemText(index).startsWith("C", Qt::CaseInsensitive)) {
            carbon = index;
            break;
        }
    }
    m_elementList->setCurrentIndex(carbon);
}

// With no document the command is not run.
void CFilterDlg::Execute(Command& command)
{
    if (m_document != nullptr)
        m_document->ExecuteCommand(&command, false, true);
}

void CFilterDlg::OnApply()
{
    // Select and Unselect differ only in the flag handed to the subclass's command.
    RunFilter(true);
}

void CFilterDlg::OnRemove()
{
    RunFilter(false);
}

void CFilterDlg::OnApplyToAll()
{
    // The whole-document actions bypass the criteria, then refresh row enablement because the
    // selection they change governs the radius row.
    ApplyToAll();
    UpdateCriteria();
}

void CFilterDlg::OnRemoveFromAll()
{
    RemoveFromAll();
    UpdateCriteria();
}

// One command gets a filter for each checked row with a usable value; a checked row whose value is
// empty or unknown adds nothing, and the command is run even with no filters. The unique_ptr owns
// the command and frees it on return, after Execute.
void CFilterDlg::RunFilter(bool on)
{
    const std::unique_ptr<CmdFiltered> command(CreateFilterCommand(on));
    // A negate button in any non-zero state makes its row's filter an exclusion.
    const auto mode = [this](Row row) { return m_nots[row]->GetState() != 0 ? Filter::exclude : Filter::include; };
    if (m_checks[typeRow]->isChecked())
        command->AddFilter(FilterType(m_typeList->currentData().toUInt(), mode(typeRow)));
    if (m_checks[elementRow]->isChecked()) {
        // The factory answers the unknown element for a text that names none.
        const std::string symbol = m_elementList->currentText().left(maxListText).toStdString();
        const Element* element = ElementFactory::GetElementFactory()->FindElement(symbol);
        // A null result or an element of type 0 adds no element filter.
        if (element != nullptr && element->GetType() != 0)
            command->AddFilter(FilterElement(element->GetType(), mode(elementRow)));
    }
    if (m_checks[nameRow]->isChecked() && !m_nameEdit->text().isEmpty())
        command->AddFilter(FilterLabel(m_nameEdit->text().toStdString(), mode(nameRow)));
    if (m_checks[idRow]->isChecked() && !m_idEdit->text().isEmpty())
        command->AddFilter(FilterId(m_idEdit->text().toStdString(), mode(idRow)));
    TreeRoot* root = m_document != nullptr ? m_document->GetChemDoc().GetTreeRoot() : nullptr;
    // The centres are the current selection, so this row also needs a tree.
    if (m_checks[radiusRow]->isChecked() && !m_radiusEdit->text().isEmpty() && root != nullptr) {
        // Around the current selection.
        OrdCollection centres;
        root->GetSelectionSet(centres, TreeRoot::allObjects);
        command->AddFilter(FilterRadius(centres, m_radiusEdit->GetValue(), mode(radiusRow)));
    }
    // The group row reuses the label filter with the group's label, always as an inclusion,
    // because it has no negate button.
    const std::string group = m_groupList->currentText().left(maxListText).toStdString();
    if (m_checks[groupRow]->isChecked() && !group.empty())
        command->AddFilter(FilterLabel(group, Filter::include));
    Execute(*command);
    // Each action leaves the criteria empty; UpdateCriteria then re-enables rows that a group
    // check had disabled and sets the radius row from the new selection.
    ClearCriteria();
    UpdateCriteria();
}

// Unchecks every row and resets every negate button, leaving the typed values in place;
// UpdateButtons then disables Select and Unselect.
void CFilterDlg::ClearCriteria()
{
    for (QCheckBox* check : m_checks)
        check->setChecked(false);
    for (CNotButton* toggle : m_nots)
        toggle->Reset();
    UpdateButtons();
}

// Select and Unselect are enabled while at least one row is checked; the whole-document buttons
// are not touched here.
void CFilterDlg::UpdateButtons()
{
    bool anyChecked = false;
    for (const QCheckBox* check : m_checks)
        anyChecked = anyChecked || check->isChecked();
    m_apply->setEnabled(anyChecked);
    m_remove->setEnabled(anyChecked);
}

// The four plain rows are always enabled, radius only with a selection and group only with groups
// listed; m_anySelected is cached here for OnCheckClicked. Disabling a row does not uncheck it.
void CFilterDlg::UpdateCriteria()
{
    TreeRoot* root = m_document != nullptr ? m_document->GetChemDoc().GetTreeRoot() : nullptr;
    m_anySelected = root != nullptr && root->IsAnySelected();
    for (Row row : {typeRow, elementRow, nameRow, idRow})
        EnableRow(row, true);
    EnableRow(radiusRow, m_anySelected);
    // The actions change no group: the list filled on opening holds them all.
    EnableRow(groupRow, m_groupList->count() > 0);
}

// The group row has no negate button to enable.
void CFilterDlg::EnableRow(Row row, bool enable)
{
    m_checks[row]->setEnabled(enable);
    m_values[row]->setEnabled(enable);
    if (row != groupRow)
        m_nots[row]->setEnabled(enable);
}

// Checking the group row unchecks every other row, resets its negate and disables it; unchecking
// it re-enables them, radius only with a selection. Unchecking another row resets its negate
// button. Checking the element row also picks Atom in the type list and checks the type row.
void CFilterDlg::OnCheckClicked(Row row)
{
    const bool checked = m_checks[row]->isChecked();
    if (row == groupRow) {
        for (Row other : {typeRow, elementRow, nameRow, idRow, radiusRow}) {
            if (checked) {
                m_checks[other]->setChecked(false);
                m_nots[other]->Reset();
            }
            // The radius row keeps needing a selection.
            EnableRow(other, !checked && (other != radiusRow || m_anySelected));
        }
    } else if (!checked) {
        m_nots[row]->Reset();
    } else if (row == elementRow) {
        // findText gives -1 when no type is named Atom, and then the type row is left as it was.
        const int atom = m_typeList->findText("Atom");
        if (atom >= 0) {
            m_typeList->setCurrentIndex(atom);
            m_checks[typeRow]->setChecked(true);
        }
    }
    UpdateButtons();
}

void CFilterDlg::OnNotClicked(Row row)
{
    // Pressing a negate button checks its row, so a negation set this way is always part of the
    // next action.
    m_checks[row]->setChecked(true);
    UpdateButtons();
}

void CFilterDlg::OnTypeChosen()
{
    m_checks[typeRow]->setChecked(true);
    // Only the Atom type keeps the element row checked; any other type unchecks it and resets its
    // negate button.
    if (m_typeList->currentText() != "Atom") {
        m_checks[elementRow]->setChecked(false);
        m_nots[elementRow]->Reset();
    }
    UpdateButtons();
}

void CFilterDlg::OnElementChosen()
{
    m_checks[elementRow]->setChecked(true);
    // Reusing the check handler means choosing an element also picks the Atom type, just as
    // checking the box does.
    OnCheckClicked(elementRow);
}
