/*
 * Edits one element's colour and VDW radius. The colour button opens a chooser, and a chosen
 * colour accepts the dialog at once. accept parses the radius and refuses text that is not a
 * number, or a value outside minRadius .. maxRadius, keeping the dialog open with focus on the
 * edit. The radius is stored only once it passes.
 */
#include "app/dialogs/CElementPropertiesDlg.h"

#include "app/dialogs/ChooseColor.h"
#include "app/dialogs/DialogStrings.h"
#include "app/shell/MessageBox.h"
#include "platform/NumberText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

CElementPropertiesDlg::CElementPropertiesDlg(const std::string& elementName, COLORREF color, float radius,
                                             QWidget* parent)
    : QDialog(parent), m_color(new CColorButton), m_radiusEdit(new QLineEdit), m_radius(radius)
{
    setWindowTitle(QString::fromStdString(elementName));
    m_color->setObjectName("1108");
    m_color->SetColor(color);
    m_color->setMinimumSize(60, 24);
    m_radiusEdit->setObjectName("1109");
    m_radiusEdit->setText(QString::fromStdString(NumberText::Format("%g", static_cast<double>(radius))));
    auto* fields = new QFormLayout;
    fields->addRow("Color:", m_color);
    fields->addRow("VDW Radius:", m_radiusEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    connect(m_color, &QPushButton::clicked, this, &CElementPropertiesDlg::OnColorButton);
    connect(buttons, &QDialogButtonBox::accepted, this, &CElementPropertiesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CElementPropertiesDlg::OnColorButton()
{
    // A cancelled chooser leaves the colour and the dialog as they were. A chosen colour goes
    // through accept, so an invalid radius still keeps the dialog open.
    if (const auto chosen = ChooseColor(m_color->GetColor(), this)) {
        m_color->SetColor(*chosen);
        accept();
    }
}

void CElementPropertiesDlg::accept()
{
    const std::string text = m_radiusEdit->text().trimmed().toStdString();
    char* end = nullptr;
    const double value = NumberText::ToDouble(text.c_str(), &end);
    // end must reach the terminator, so "1.5x" is refused: it parses 1.5 but leaves end on 'x'.
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        ShowMessage("Please enter a number.");
        m_radiusEdit->setFocus();
        return;
    }
    const float radius = static_cast<float>(value);
    // The range is checked on the float that will be stored, not on the parsed double.
    if (!(minRadius <= radius && radius <= maxRadius)) {
        ShowMessage(NumberRangeRefusal(minRadius, maxRadius));
        m_radiusEdit->setFocus();
        return;
    }
    m_radius = radius;
    QDialog::accept();
}
