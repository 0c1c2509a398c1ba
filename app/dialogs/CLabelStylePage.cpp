/*
 * Edits how annotations are labelled: whether they show, and their font, size and colour.
 * PreparePage reads the current values from the current tree root into the member label command
 * and shows them in the radios, lists and swatch. CreateCommand writes back into that same command
 * only the controls that hold a choice, and returns a copy of it. IsApplicable offers the page
 * only when the tree holds an annotation. The font list's order follows the command's font numbers
 * 1 to 3, and the size list's order follows fontSizes, so a list index converts straight to a
 * command value.
 */
#include "app/dialogs/CLabelStylePage.h"

#include "app/dialogs/CSmartPropSheet.h"
#include "datamodel/graphics/Annotation.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/NumberText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Orlun_MolecularDataModel;

namespace {

// The list order sets the font numbers: index 0 is font 1, so Helvetica is 1 and Courier is 3.
constexpr const char* fontNames[] = {"Helvetica", "Times", "Courier"};
// CreateCommand maps the size list's index back through this array, so the list must be filled
// from it in this same order.
constexpr long fontSizes[] = {8, 12, 16, 24};

} // namespace

CLabelStylePage::CLabelStylePage() : CDisplayStylePage(templateId)
{
    auto* styleBox = new QGroupBox("Style");
    m_style = AddRadios(new QVBoxLayout(styleBox), {{1009, "Off"}, {1123, "On"}});

    auto* colorBox = new QGroupBox("Color");
    auto* colorRows = new QGridLayout(colorBox);
    m_coloring = AddRadioGroup();
    colorRows->addWidget(AddRadio(m_coloring, 1062, "Default"), 0, 0);
    colorRows->addWidget(AddRadio(m_coloring, 1063, "Custom"), 1, 0);
    colorRows->addWidget(GetSwatch(), 1, 1, Qt::AlignLeft);
    // Picking a colour in the swatch checks Custom, so the picked colour is the one CreateCommand
    // sends.
    OnSwatchColorChosen([this] { CheckRadio(m_coloring, custom); });

    auto* fontBox = new QGroupBox("Font");
    auto* fontRows = new QFormLayout(fontBox);
    m_fonts = AddList(1055);
    for (const char* name : fontNames)
        m_fonts->addItem(name);
    m_sizes = AddList(1056);
    for (long size : fontSizes)
        m_sizes->addItem(QString::number(size));
    fontRows->addRow("Font:", m_fonts);
    fontRows->addRow("Size:", m_sizes);

    auto* left = new QVBoxLayout;
    left->addWidget(styleBox);
    left->addWidget(colorBox);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(fontBox, 0, Qt::AlignTop);
}

bool CLabelStylePage::IsApplicable()
{
    TreeRoot* root = CSmartPropSheet::GetCurrentTreeRoot();
    return root != nullptr && root->CheckForObjects(FilterType(Annotation::classType, Filter::include));
}

void CLabelStylePage::PreparePage()
{
    m_command.SetInitialValues(CSmartPropSheet::GetCurrentTreeRoot());
    // Any other style, or none, leaves the style radios as they were.
    if (m_command.IsStyleDefined() && (m_command.GetStyle() == off || m_command.GetStyle() == on))
        CheckRadio(m_style, static_cast<int>(m_command.GetStyle()));
    const long font = m_command.IsFontDefined() ? m_command.GetFont() : 0;
    // A font outside the three selects nothing.
    m_fonts->setCurrentIndex(font >= 1 && font <= 3 ? static_cast<int>(font - 1) : -1);
    // The size is found by its text: size 12 formats as "12" and selects index 1, while a size not
    // in the list, such as 10, gives -1 and selects nothing.
    m_sizes->setCurrentIndex(
        m_command.IsFontSizeDefined()
            ? m_sizes->findText(QString::fromStdString(NumberText::Format("%ld", m_command.GetFontSize())))
            : -1);
    if (m_command.IsColorDefined()) {
        // Only the low 24 bits, the RGB part, go to the swatch.
        GetSwatch()->SetColor(m_command.GetColor().GetRGB() & 0xFFFFFF);
        CheckRadio(m_coloring, custom);
    } else {
        // With no colour defined, the swatch shows green and Default is checked.
        GetSwatch()->SetColor(Color(0, 255, 0).GetRGB() & 0xFFFFFF);
        CheckRadio(m_coloring, defaultColor);
    }
}

CmdDisplayStyle* CLabelStylePage::CreateCommand()
{
    // An unchanged page, or one whose controls fail validation, makes no command, and the caller
    // gets null.
    if (!IsModified() || !ValidateControls().empty())
        return nullptr;
    // Each field is set only when its control holds a choice, so an unchosen field keeps the value
    // that SetInitialValues read.
    if (m_style->checkedId() >= 0)
        m_command.SetStyle(m_style->checkedId());
    // Index 0 becomes font 1, the inverse of PreparePage's mapping.
    if (m_fonts->currentIndex() >= 0)
        m_command.SetFont(static_cast<long>(m_fonts->currentIndex() + 1));
    if (m_sizes->currentIndex() >= 0)
        m_command.SetFontSize(fontSizes[m_sizes->currentIndex()]);
    if (m_coloring->checkedId() == defaultColor) {
        m_command.SetDefaultColor(true);
    } else if (m_coloring->checkedId() == custom) {
        m_command.SetDefaultColor(false);
        m_command.SetColor(Color(GetSwatch()->GetColor()));
    }
    // A copy is returned, so the page keeps its own command for the next call.
    return static_cast<CmdDisplayStyle*>(m_command.Copy());
}
