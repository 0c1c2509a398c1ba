/*
 * Holds the machinery that all display-style pages share. Factory helpers build radios, checks,
 * lists and ranged edits, each of which marks the page modified only when the user acts on it.
 * ValidateControls checks the ranged edits in the order they were added. The swatch opens a colour
 * chooser kept in one function-local static, which tests may swap. Radio ids follow insertion
 * order, and CheckRadio and the pages' enums depend on that order.
 */
#include "app/dialogs/CDisplayStylePage.h"

#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/DialogStrings.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace {

// Packs the chosen colour back into 0x00BBGGRR, the reverse of CColorButton::ToQColor. An invalid
// QColor means the dialog was cancelled.
std::optional<COLORREF> AskSystemDialog(COLORREF current, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(CColorButton::ToQColor(current), parent);
    if (!chosen.isValid())
        return std::nullopt;
    return static_cast<COLORREF>(chosen.red() | chosen.green() << 8 | chosen.blue() << 16);
}

// Being a function-local static, the chooser is set to the system dialog on first use and shared
// by every page; SetColorChooser writes through this reference.
CDisplayStylePage::ColorChooser& Chooser()
{
    static CDisplayStylePage::ColorChooser chooser = AskSystemDialog;
    return chooser;
}

} // namespace

CDisplayStylePage::CDisplayStylePage(unsigned templateId) : CSmartPropPage(templateId), m_swatch(new CColorButton)
{
    m_swatch->setObjectName("1024");
    m_swatch->setMinimumSize(40, 20);
}

std::string CDisplayStylePage::ValidateControls()
{
    // Stops at the first out-of-range edit, in the order the edits were added, and focuses it. An
    // empty string means every value is in range.
    for (const RangedEdit& ranged : m_rangedEdits) {
        const double value = ranged.edit->GetValue();
        if (value < ranged.minimum || value > ranged.maximum) {
            ranged.edit->setFocus();
            return NumberRangeRefusal(ranged.minimum, ranged.maximum);
        }
    }
    return {};
}

CDisplayStylePage::ColorChooser CDisplayStylePage::SetColorChooser(ColorChooser chooser)
{
    ColorChooser previous = Chooser();
    // An empty function would be called on the next swatch click, so null falls back to the system
    // dialog instead.
    Chooser() = chooser ? std::move(chooser) : AskSystemDialog;
    return previous;
}

QButtonGroup* CDisplayStylePage::AddRadioGroup()
{
    auto* group = new QButtonGroup(this);
    // idClicked is not emitted for setChecked, so CheckRadio in PreparePage leaves the page
    // unmodified.
    connect(group, &QButtonGroup::idClicked, this, [this] { SetModified(true); });
    return group;
}

QRadioButton* CDisplayStylePage::AddRadio(QButtonGroup* group, int id, const char* text)
{
    auto* radio = new QRadioButton(text);
    radio->setObjectName(QString::number(id));
    // The object name carries the control id, while the group id is the number of buttons already
    // in the group. The first radio is therefore 0 and the second 1, matching the pages' Style
    // enums.
    group->addButton(radio, static_cast<int>(group->buttons().size()));
    return radio;
}

QButtonGroup* CDisplayStylePage::AddRadios(QBoxLayout* layout, const std::vector<Radio>& radios)
{
    QButtonGroup* group = AddRadioGroup();
    for (const Radio& radio : radios)
        layout->addWidget(AddRadio(group, radio.id, radio.text));
    return group;
}

QGroupBox* CDisplayStylePage::AddColoringBox(QButtonGroup** coloring, QComboBox** schemes)
{
    auto* box = new QGroupBox("Color");
    auto* rows = new QGridLayout(box);
    *coloring = AddRadioGroup();
    *schemes = AddList(1022);
    // Added first, so "Color By:" gets group id 0 and "Custom" gets 1.
    rows->addWidget(AddRadio(*coloring, 1023, "Color By:"), 0, 0);
    rows->addWidget(*schemes, 0, 1);
    rows->addWidget(AddRadio(*coloring, 1017, "Custom"), 1, 0);
    rows->addWidget(GetSwatch(), 1, 1, Qt::AlignLeft);
    return box;
}

QCheckBox* CDisplayStylePage::AddCheck(int id, const char* text)
{
    auto* check = new QCheckBox(text);
    check->setObjectName(QString::number(id));
    // clicked is emitted on user action, not on setChecked, so filling the page does not mark it.
    connect(check, &QCheckBox::clicked, this, [this] { SetModified(true); });
    return check;
}

QComboBox* CDisplayStylePage::AddList(int id)
{
    auto* list = new QComboBox;
    list->setObjectName(QString::number(id));
    // activated is emitted only for a user's choice, so SelectScheme's setCurrentIndex does not
    // mark the page.
    connect(list, &QComboBox::activated, this, [this] { SetModified(true); });
    return list;
}

CNumericEdit* CDisplayStylePage::AddRangedEdit(int id, double value, double minimum, double maximum)
{
    auto* edit = new CNumericEdit(value, 2, false);
    edit->setObjectName(QString::number(id));
    connect(edit, &CNumericEdit::textEdited, this, [this] { SetModified(true); });
    m_rangedEdits.push_back({edit, minimum, maximum});
    return edit;
}

void CDisplayStylePage::OnSwatchColorChosen(std::function<void()> chosen)
{
    connect(m_swatch, &QPushButton::clicked, this, [this, chosen = std::move(chosen)] {
        // A cancel leaves the colouring as it was: marking the page would
        // apply a choice the user never made.
        const std::optional<COLORREF> color = Chooser()(m_swatch->GetColor(), this);
        if (!color)
            return;
        m_swatch->SetColor(*color);
        chosen();
        SetModified(true);
    });
}

void CDisplayStylePage::CheckRadio(QButtonGroup* group, int index)
{
    // An exclusive group refuses to uncheck its checked button.
    group->setExclusive(false);
    // With exclusivity off, each button can be set explicitly. Index -1 matches no id, so it
    // leaves every button unchecked.
    for (QAbstractButton* button : group->buttons())
        button->setChecked(group->id(button) == index);
    group->setExclusive(true);
}

void CDisplayStylePage::Uncheck(QAbstractButton* button)
{
    // Uses the same exclusivity workaround for a single button; a button with no group is simply
    // unchecked.
    QButtonGroup* group = button->group();
    if (group != nullptr)
        group->setExclusive(false);
    button->setChecked(false);
    if (group != nullptr)
        group->setExclusive(true);
}

void CDisplayStylePage::Enable(const std::vector<QWidget*>& controls, bool enable)
{
    for (QWidget* control : controls)
        control->setEnabled(enable);
}

void CDisplayStylePage::FillSchemeList(QComboBox* list, const std::vector<std::string>& schemes)
{
    list->clear();
    for (const std::string& scheme : schemes)
        if (!scheme.empty())
            list->addItem(QString::fromStdString(scheme));
}

bool CDisplayStylePage::SelectScheme(QComboBox* list, const std::string& text)
{
    // MatchFixedString compares without regard to case, so "residue" would select "Residue".
    const int index = list->findText(QString::fromStdString(text), Qt::MatchFixedString);
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

std::string CDisplayStylePage::SchemeText(const QComboBox* list)
{
    return list->currentText().toStdString();
}
