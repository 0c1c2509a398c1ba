/*
 * Shows one object's properties in a two-column grid and writes edits back through the document.
 * The dialog keeps the object's identifier and looks the object up again through GetObject each
 * time, so a deleted object or closed document yields null. FillGrid rebuilds the rows from the
 * object's own and user property lists, which PropertyAt indexes. ApplyChanges gathers the
 * editable rows whose text differs from the object's value, runs them as one modify command and
 * refills the grid. User edits set the pending flag; a fill does not, because it blocks the grid's
 * signals.
 */
#include "app/dialogs/CPropertiesDlg.h"

#include "app/dialogs/CGXGridColorBox.h"
#include "app/dialogs/CGXGridEditControl.h"
#include "app/dialogs/CGXGridElementBox.h"
#include "app/dialogs/CGXGridPoint3DBox.h"
#include "app/dialogs/CPropertyGrid.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "commands/CmdModifyProperty.h"
#include "datamodel/objects/Object.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <vector>

using namespace Orlun_MolecularDataModel;

// The object must not be null, since its identifier and name are read here; the Apply button's
// object name 1029 is the id the header refers to.
CPropertiesDlg::CPropertiesDlg(CViewerDoc* document, Object* object, QWidget* parent)
    : CSmartDialog(templateId, parent), m_document(document), m_objectId(object->GetOID()), m_grid(new CPropertyGrid)
{
    setWindowTitle(QString::fromStdString(object->GetCommonName() + " Properties"));
    resize(420, 360);
    m_grid->setObjectName("1222");
    auto* ok = new QPushButton("OK");
    ok->setObjectName("1");
    ok->setDefault(true);
    auto* apply = new QPushButton("&Apply");
    apply->setObjectName("1029");
    auto* close = new QPushButton("Close");
    close->setObjectName("2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(apply);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CPropertiesDlg::OnOK);
    connect(apply, &QPushButton::clicked, this, &CPropertiesDlg::OnApply);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Only user edits reach this; FillGrid blocks the grid's signals, so refilling never marks
    // changes pending.
    connect(m_grid, &QTableWidget::itemChanged, this, [this] { m_pending = true; });
    // The document is held through a QPointer, and its destruction closes the dialog.
    if (document != nullptr)
        connect(document, &QObject::destroyed, this, &QDialog::reject);
    // The dialog passes itself as the event data, which OnObjectDestroyed casts back to reject the
    // dialog.
    object->RegisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &CPropertiesDlg::OnObjectDestroyed, false,
                          this);
    FillGrid();
}

CPropertiesDlg::~CPropertiesDlg()
{
    // Looked up again by identifier: once the object is gone there is nothing left to unregister
    // from.
    if (Object* object = GetObject())
        object->UnregisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &CPropertiesDlg::OnObjectDestroyed,
                                false, this);
}

Object* CPropertiesDlg::GetObject() const
{
    // Null when the QPointer has cleared because the document closed, or when the identifier finds
    // nothing; the IsA check keeps any other kind of Base from being returned.
    Base* object = m_document != nullptr ? Base::GetObject(m_objectId) : nullptr;
    return object != nullptr && object->IsA(Object::classType) ? static_cast<Object*>(object) : nullptr;
}

void CPropertiesDlg::OnObjectDestroyed(Event& event)
{
    static_cast<CPropertiesDlg*>(event.GetData())->reject();
}

// Own properties come first, then user properties: with 5 own and 2 user properties, row 6 maps to
// user property 1. The row must be below the sum of both counts, which is not checked.
const ObjectProperty& CPropertiesDlg::PropertyAt(int row) const
{
    const size_t index = static_cast<size_t>(row);
    return index < m_properties.size() ? m_properties[index] : m_userProperties[index - m_properties.size()];
}

void CPropertiesDlg::FillGrid()
{
    // Blocks itemChanged while the items are replaced, so a refill leaves the pending flag as it
    // was.
    const QSignalBlocker quiet(m_grid);
    m_properties.clear();
    m_userProperties.clear();
    // Both lists stay empty when the object is gone, which leaves an empty grid.
    if (const Object* object = GetObject()) {
        object->GetProperties(m_properties);
        object->GetUserProperties(m_userProperties);
    }
    const int rows = static_cast<int>(m_properties.size() + m_userProperties.size());
    m_grid->clearContents();
    m_grid->setRowCount(rows);
    // Wide enough for the longest name: measured, since the font is
    // proportional.
    int nameWidth = 0;
    for (int row = 0; row < rows; ++row) {
        const ObjectProperty& property = PropertyAt(row);
        m_grid->SetCell(row, 0, QString::fromStdString(property.GetName()), CGXGridEditControl::controlId);
        m_grid->SetReadOnly(row, 0, true);
        SetValueCell(&property, row, 1);
        const QString name = QString::fromStdString(property.GetName());
        nameWidth = std::max(nameWidth, m_grid->fontMetrics().horizontalAdvance(name));
    }
    // The widest name plus four average characters of padding: a 90-pixel name with 7-pixel
    // characters gives a 118-pixel column.
    m_grid->setColumnWidth(0, nameWidth + 4 * m_grid->fontMetrics().averageCharWidth());
}

// The text is the object's own string form of the property, or empty once the object is gone.
void CPropertiesDlg::SetValueCell(const ObjectProperty* property, int row, int col)
{
    const Object* object = GetObject();
    const QString text =
        QString::fromStdString(object != nullptr ? object->GetPropertyAsString(property->GetName()) : std::string());
    // Each property kind picks a registered cell control; the grid installs controls per row, so
    // the choice also covers the row's read-only name cell.
    switch (property->GetPropertyType()) {
    case ObjectProperty::ChoiceProperty: {
        std::vector<std::string> values;
        property->GetAllValues(values);
        QStringList choices;
        for (const std::string& value : values)
            choices << QString::fromStdString(value);
        m_grid->SetCell(row, col, text, CPropertyGrid::dropDownListId);
        m_grid->SetChoices(row, col, choices);
        break;
    }
    case ObjectProperty::BooleanProperty:
        m_grid->SetCell(row, col, text, CPropertyGrid::dropDownListId);
        m_grid->SetChoices(row, col, {"True", "False"});
        break;
    case ObjectProperty::ColorProperty:
        m_grid->SetCell(row, col, text, CGXGridColorBox::controlId);
        // The colour control also gets the parsed colour under its own role.
        m_grid->item(row, col)->setData(CGXGridColorBox::colorRole, CGXGridColorBox::ParseColor(text));
        break;
    case ObjectProperty::ElementProperty:
        m_grid->SetCell(row, col, text, CGXGridElementBox::controlId);
        break;
    case ObjectProperty::Point3dProperty:
        m_grid->SetCell(row, col, text, CGXGridPoint3DBox::controlId);
        break;
    default:
        m_grid->SetCell(row, col, text, CGXGridEditControl::controlId);
        break;
    }
    // Set after SetCell, because SetCell creates a fresh item with default flags.
    m_grid->SetReadOnly(row, col, !property->IsWritable());
}

// Copies the case pattern of current onto choice. Current TRUE turns True into TRUE and current
// false turns it into true. A mixed current such as False, or one with no letters such as 1,
// leaves choice unchanged.
std::string CPropertiesDlg::MatchSpelling(const std::string& choice, const std::string& current)
{
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    const auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    const auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    if (std::none_of(current.begin(), current.end(), letter))
        return choice;
    std::string spelled = choice;
    if (std::none_of(current.begin(), current.end(), lower))
        std::transform(spelled.begin(), spelled.end(), spelled.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    else if (std::none_of(current.begin(), current.end(), upper))
        std::transform(spelled.begin(), spelled.end(), spelled.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return spelled;
}

// The names, values and rows vectors run in parallel, so result i of the command belongs to grid
// row rows[i].
bool CPropertiesDlg::ApplyChanges()
{
    Object* object = GetObject();
    // With the object gone, the dialog closes instead of writing.
    if (object == nullptr) {
        reject();
        return false;
    }
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::vector<int> rows;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        if (m_grid->IsReadOnly(row, 1))
            continue;
        const std::string name = m_grid->GetValue(row, 0).toStdString();
        const std::string text = m_grid->GetValue(row, 1).toStdString();
        const std::string current = object->GetPropertyAsString(name);
        // Values match without regard to case; true and false are offered in
        // one spelling and written in the object's own.
        if (Object::EqualsNoCase(text, current.c_str()))
            continue;
        const bool boolean = PropertyAt(row).GetPropertyType() == ObjectProperty::BooleanProperty;
        names.push_back(name);
        values.push_back(boolean ? MatchSpelling(text, current) : text);
        rows.push_back(row);
    }
    bool applied = true;
    int refusedRow = -1;
    std::string refusal;
    // With nothing changed, no command runs and the result is true.
    if (!rows.empty()) {
        CmdModifyProperty command(object, names, values);
        // m_document is not null here: GetObject returns null without a document, and that case
        // returned above.
        const bool ran = m_document->ExecuteCommand(&command, false, true);
        std::vector<bool> results;
        command.GetResults(results);
        refusal = command.GetErrorMessage();
        // A run that took some values succeeds: the refused ones are still
        // shown.
        for (size_t i = 0; i < results.size() && refusedRow < 0; ++i)
            if (!results[i])
                refusedRow = rows[i];
        // Succeeds only when the command ran and no value was refused; a failed run that names no
        // refused value makes the first changed row current.
        applied = ran && refusedRow < 0;
        if (applied)
            m_pending = false;
        else if (refusedRow < 0)
            refusedRow = rows.front();
    }
    // The grid is refilled from the object in every case, so each cell shows the object's value
    // after the command.
    FillGrid();
    if (!applied) {
        m_grid->setCurrentCell(refusedRow, 1);
        // The command's own error text is preferred; failedMessage is shown only when the command
        // gave none.
        ShowMessage(refusal.empty() ? std::string(failedMessage) : refusal);
    }
    return applied;
}

void CPropertiesDlg::OnApply()
{
    ApplyChanges();
}

void CPropertiesDlg::OnOK()
{
    // The dialog stays open when a value was refused, with that row current.
    if (ApplyChanges())
        accept();
}
