#include "app/shell/CViewerPrintDialog.h"

#include <QGroupBox>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

CViewerPrintDialog::CViewerPrintDialog(int quality, QPrinter* printer, QWidget* parent)
    : QPrintDialog(printer, parent), m_quality(quality)
{
    setWindowTitle("Viewer Print");
    auto* group = new QGroupBox("Quality");
    group->setWindowTitle("Quality");
    auto* layout = new QVBoxLayout(group);
    const char* labels[] = {"Low", "Medium", "High"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QRadioButton(labels[i]);
        // Checked by hand: a quality out of range checks none.
        m_buttons[i]->setAutoExclusive(false);
        m_buttons[i]->setChecked(i == quality);
        connect(m_buttons[i], &QRadioButton::clicked, this, [this, i] { Choose(i); });
        layout->addWidget(m_buttons[i]);
    }
    layout->addStretch();
    setOptionTabs({group});
}

void CViewerPrintDialog::Choose(int quality)
{
    m_quality = quality;
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->setChecked(i == quality);
}

QPrinter& CViewerPrintDialog::GetPrinter()
{
    // Kept for the whole run: its print plug-in may be gone when statics are
    // destroyed.
    static QPrinter* const printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}
