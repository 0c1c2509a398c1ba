/*
 * Builds the label dialog for one document: an object class, an attribute of that class, an
 * optional custom text, and a font, size and colour that OnApply turns into one label command. The
 * class list is filled once at construction from the document's tree, and each class change
 * refills the attribute list from the first object of that class. The font, size and colour of the
 * last successful apply are kept in a function-local static and restored at the next construction.
 * OK applies and then closes; Cancel empties the lists first.
 */
#include "app/dialogs/CLabelDlg.h"

#include "app/dialogs/ChooseColor.h"
#include "app/shell/CViewerDoc.h"
#include "commands/CmdLabel.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/ObjectProperty.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/NumberText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Orlun_MolecularDataModel;

namespace {

// These texts serve both as list entries and as the values OnApply and the handlers compare
// against.
const char* const none = "None";
const char* const customText = "Custom Text";
const char* const annotation = "Annotation";
// The size list shows these values in order, and OnApply indexes this array by the list's
// position.
constexpr int sizes[] = {8, 12, 16, 24};

} // namespace

CLabelDlg::Settings& CLabelDlg::LastSettings()
{
    // One Settings shared by every label dialog, made on first use.
    static Settings settings;
    return settings;
}

CLabelDlg::CLabelDlg(CViewerDoc* document, QWidget* parent)
    : CSmartDialog(templateId, parent), m_document(document), m_classType(Atom3d::classType),
      m_classList(new QComboBox), m_attributeList(new QComboBox), m_customTextGroup(new QGroupBox(customText)),
      m_customText(new QLineEdit), m_fontList(new QComboBox), m_sizeList(new QComboBox),
      m_colorButton(new CColorButton)
{
    setWindowTitle("Label");
    m_classList->setObjectName("1027");
    m_attributeList->setObjectName("1028");
    m_customTextGroup->setObjectName("1088");
    m_customText->setObjectName("1089");
    m_customText->setMaxLength(maxCustomTextLength);
    m_fontList->setObjectName("1055");
    m_fontList->addItems({"Helvetica", "Times", "Courier"});
    m_sizeList->setObjectName("1056");
    for (int size : sizes)
        m_sizeList->addItem(QString::number(size));
    m_colorButton->setObjectName("1024");
    m_colorButton->setMinimumSize(40, 20);

    auto* customLayout = new QHBoxLayout(m_customTextGroup);
    customLayout->addWidget(m_customText);
    auto* fields = new QFormLayout;
    fields->addRow("Object:", m_classList);
    fields->addRow("Attribute:", m_attributeList);
    auto* font = new QHBoxLayout;
    font->addWidget(m_fontList, 1);
    font->addWidget(m_sizeList);
    font->addWidget(m_colorButton);
    fields->addRow("Font:", font);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* apply = buttons->addButton("Apply", QDialogButtonBox::ApplyRole);
    apply->setObjectName("1029");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_customTextGroup);
    layout->addWidget(buttons);

    if (document != nullptr)
        connect(document, &QObject::destroyed, this, &QDialog::reject);

    // Opening.
    m_customText->clear();
    m_customTextGroup->setEnabled(false);
    TreeRoot* root = m_document != nullptr ? m_document->GetChemDoc().GetTreeRoot() : nullptr;
    if (root != nullptr) {
        // The classes of the selected objects, else of all objects, in order of
        // first appearance: one walk for both, the tree may be large.
        std::vector<std::pair<unsigned, std::string>> all;
        std::vector<std::pair<unsigned, std::string>> selected;
        const auto add = [](std::vector<std::pair<unsigned, std::string>>& classes, const Object& object) {
            const unsigned type = object.GetClassType();
            // Classes are matched by type with a linear search, so each keeps the common name of
            // its first object.
            if (std::none_of(classes.begin(), classes.end(), [type](const auto& entry) { return entry.first == type; }))
                classes.emplace_back(type, object.GetCommonName());
        };
        root->VisitDescendents([&](const Object& object) {
            add(all, object);
            if (object.IsSelected())
                add(selected, object);
            return false;
        });
        // With no selected object the list shows the classes of all objects.
        for (const auto& [type, name] : selected.empty() ? all : selected) {
            m_classTypes.push_back(type);
            m_classList->addItem(QString::fromStdString(name));
        }
    }
    // Atom3d is preferred when listed, else the first class; with no classes the index is -1 and
    // m_classType keeps its Atom3d default.
    const auto atom = std::find(m_classTypes.begin(), m_classTypes.end(), Atom3d::classType);
    const int chosen = atom != m_classTypes.end() ? static_cast<int>(atom - m_classTypes.begin()) : 0;
    m_classList->setCurrentIndex(m_classTypes.empty() ? -1 : chosen);
    // Called directly because the signals are connected only below, so the attribute list is
    // filled once for the initial class.
    OnClassChanged(m_classList->currentIndex());

    const Settings& last = LastSettings();
    m_colorButton->SetColor(last.color);
    // findText gives -1 for a font or size not in its list, leaving no current item; OnApply then
    // falls back to Helvetica and size -1.
    m_fontList->setCurrentIndex(m_fontList->findText(QString::fromStdString(last.font)));
    m_sizeList->setCurrentIndex(m_sizeList->findText(QString::fromStdString(NumberText::Format("%d", last.size))));

    connect(m_classList, &QComboBox::currentIndexChanged, this, &CLabelDlg::OnClassChanged);
    connect(m_attributeList, &QComboBox::currentIndexChanged, this, &CLabelDlg::OnAttributeChanged);
    connect(m_colorButton, &QPushButton::clicked, this, &CLabelDlg::OnColorButton);
    connect(apply, &QPushButton::clicked, this, &CLabelDlg::OnApply);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLabelDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLabelDlg::reject);
}

bool CLabelDlg::IsAnnotationChosen() const
{
    return m_className == annotation;
}

void CLabelDlg::OnClassChanged(int index)
{
    // An out-of-range index such as -1 keeps the previous class type and name, but the attributes
    // are still refilled.
    if (index >= 0 && index < static_cast<int>(m_classTypes.size())) {
        m_className = m_classList->itemText(index).toStdString();
        m_classType = m_classTypes[static_cast<size_t>(index)];
    }
    FillAttributes();
    // Signals are blocked so this choice made in code does not run OnAttributeChanged; the custom
    // text is cleared and enabled below instead. If Name is missing, no attribute is current.
    const QSignalBlocker blocker(m_attributeList);
    m_attributeList->setCurrentIndex(m_attributeList->findText(IsAnnotationChosen() ? customText : "Name"));
    m_customText->clear();
    m_customTextGroup->setEnabled(IsAnnotationChosen());
}

void CLabelDlg::FillAttributes()
{
    // Blocked so that emptying and refilling the list do not run OnAttributeChanged.
    const QSignalBlocker blocker(m_attributeList);
    m_attributeList->clear();
    m_attributeList->addItems({none, customText});
    TreeRoot* root = m_document != nullptr ? m_document->GetChemDoc().GetTreeRoot() : nullptr;
    if (root == nullptr)
        return;
    // The properties come from the first object of the chosen class only, so a class with no
    // object offers just None and Custom Text.
    DescendentIterator objects(root, m_classType, false);
    const Object* first = objects.GetNext();
    if (first == nullptr)
        return;
    ObjectProperty::Array properties;
    first->GetProperties(properties);
    first->GetUserProperties(properties);
    for (const ObjectProperty& property : properties)
        m_attributeList->addItem(QString::fromStdString(property.GetName()));
}

void CLabelDlg::OnAttributeChanged()
{
    m_customText->clear();
    m_customTextGroup->setEnabled(m_attributeList->currentText() == customText);
}

void CLabelDlg::OnColorButton()
{
    // An empty answer from ChooseColor leaves the button's colour unchanged.
    if (const auto chosen = ChooseColor(m_colorButton->GetColor(), this))
        m_colorButton->SetColor(*chosen);
}

bool CLabelDlg::OnApply()
{
    if (m_document == nullptr)
        return false;
    // None gives an empty property, and the custom text is passed only when Custom Text is chosen.
    const std::string attribute = m_attributeList->currentText().toStdString();
    const std::string property = attribute == none ? std::string() : attribute;
    const std::string text = attribute == customText ? m_customText->text().toStdString() : std::string();
    const std::string font = m_fontList->currentIndex() < 0 ? "Helvetica" : m_fontList->currentText().toStdString();
    const int sizeIndex = m_sizeList->currentIndex();
    // Size index 2 gives 16 from sizes; no current size gives -1.
    const int size = sizeIndex < 0 ? -1 : sizes[sizeIndex];
    const COLORREF color = m_colorButton->GetColor();
    CmdLabel command(property, m_classType, text, font, size, Color(color));
    // On a failed run, or with no document above, nothing is marked modified and the remembered
    // settings stay as they were.
    if (!m_document->ExecuteCommand(&command, false, true))
        return false;
    m_document->SetModifiedFlag(true);
    LastSettings() = {font, size, color};
    return true;
}

void CLabelDlg::accept()
{
    // The dialog closes whatever OnApply returns.
    OnApply();
    CSmartDialog::accept();
}

void CLabelDlg::reject()
{
    // The class list's signals are blocked so that emptying it does not run OnClassChanged and
    // refill the attributes while the dialog closes.
    const QSignalBlocker blocker(m_classList);
    m_classList->clear();
    m_attributeList->clear();
    CSmartDialog::reject();
}
